/*
 * Keeps an object's named values in m_Slots, with m_PropIndeies mapping each name to its slot and
 * m_BindPropIndeies caching the slot of a bound index. Slots are only appended until Clear, so a
 * slot number holds good until then. Local writes and server messages both end in SetProp, which
 * stores the value and then runs the hooks. As a hook may clear or destroy the table, SetProp
 * touches no member afterwards, and the archive loop compares m_Generation before it goes on.
 */
#include "kernel/data/PropertyTable.h"

#include "base/Numbers.h"
#include "base/Statics.h"
#include "kernel/containers/ObjectPool.h"
#include "kernel/data/HookList.h"
#include "kernel/data/ServerData.h"
#include "kernel/hooks/Performance.h"
#include "kernel/log/Debugger.h"

#include <utility>

namespace DruneEngine {

// The hooks on one property. It has its own copy of the name, so that a run needs nothing from a table that one of
// its hooks has cleared.
class PropListener final : public ICacheAble {
public:
    void Reset2Cache() override { hookList.Clear(); }

    std::string propName;
    HookList<PerfPropChangedCallBack> hookList;
};

namespace {

constexpr int MaxCachedListeners = 4096;
constexpr int StringStoreBytes = 2048;
constexpr int SubIndexBits = 12;

struct ListenerPool : ObjectPool<PropListener> {
    ListenerPool() : ObjectPool(MaxCachedListeners) {}
};

constinit Base::Static<ListenerPool> s_PropListenerPool;
constinit Base::Static<Base::StringMap<int>> s_PropTotalSize;

// Takes the listener by value: that keeps it out of other objects' hands until the run is over.
void ExecutePropHooks(std::shared_ptr<PropListener> listener, ObjectID self, const Var& old)
{
    listener->hookList.Run(self, listener->propName, old);
}

void CountReceivedString(const CPropData& prop, const Var& value)
{
    if (ToVarType(prop.PropType) != VarType::String || !Performance::statisticalDeeply())
        return;
    const int length = static_cast<int>(Base::ToUtf16(value.stringValue()).size());
    int& total = (*s_PropTotalSize)[prop.PropName];
    // The length is in UTF-16 units, doubled for WideStr: "abc" adds 6 as WideStr and 3 as another
    // string type.
    total = Base::SaturatingAdd(total, prop.PropType == OuterVarType::WideStr ? length * 2 : length);
}

} // namespace

PropertyTable::PropertyTable(const DataOwner& owner) : m_Owner(owner) {}

// A hook may destroy the table during its own run, while ExecutePropHooks still holds the
// listener. Emptying the list leaves that run nothing more to call.
PropertyTable::~PropertyTable()
{
    for (const Slot& slot : m_Slots) {
        if (slot.listener)
            slot.listener->hookList.Clear();
    }
}

VarType PropertyTable::GetPropTypeAsServerData(std::string_view prop) const
{
    const CPropData* declared = m_Owner.serverData ? m_Owner.serverData->GetPropData(prop) : nullptr;
    return declared ? ToVarType(declared->PropType) : VarType::None;
}

bool PropertyTable::GetPropList(VarList& result) const
{
    result.Clear();
    for (const Slot& slot : m_Slots)
        result.AddString(*slot.name);
    return true;
}

int PropertyTable::FindPropIndex(PropKey prop) const
{
    if (prop.isIndex())
        return FindBoundSlot(prop.index());
    const auto found = m_PropIndeies.find(prop.name());
    return found == m_PropIndeies.end() ? -1 : found->second;
}

int PropertyTable::FindPropIndexWithAdd(PropKey prop)
{
    if (const int slot = FindPropIndex(prop); slot >= 0)
        return slot;
    const std::string_view name = prop.isIndex() ? BoundName(prop.index()) : prop.name();
    if (prop.isIndex() && name.empty())
        return -1;
    // The slot number is the size before push_back: with 3 slots present, the new name maps to 3.
    // The slot keeps a pointer to the key inside the map, so map entry and slot must be dropped
    // together.
    const auto& [key, slot] = *m_PropIndeies.emplace(name, static_cast<int>(m_Slots.size())).first;
    m_Slots.push_back({.name = &key, .value = {}, .listener = nullptr});
    return slot;
}

const Var& PropertyTable::GetProp(PropKey prop) const
{
    const int slot = FindPropIndex(prop);
    return slot < 0 ? Var::zero : m_Slots[static_cast<std::size_t>(slot)].value;
}

bool PropertyTable::SetProp(PropKey prop, Var value)
{
    if (value.isZero()) {
        Debugger::LogErrorF("[GameObject:SetProp]invalid prop:{0} type:{1} ", prop, value.type());
        return false;
    }
    const int index = FindPropIndexWithAdd(prop);
    if (index < 0)
        return false;
    Slot& slot = m_Slots[static_cast<std::size_t>(index)];
    if (slot.value.ReadsAs(value))
        return true;

    // The new value is in place before a hook runs, so a hook reading the property sees it and
    // gets the former one as `old`. After the run `slot` must not be used: a hook can add
    // properties, which may move the slots.
    const Var old = std::exchange(slot.value, std::move(value));
    if (slot.listener && m_Owner.isDataLoaded)
        ExecutePropHooks(slot.listener, m_Owner.id, old);
    return true;
}

// An empty text skips the shortcut and goes to SetProp, because a missing property also reads as
// "" and would otherwise be reported as set without being made.
bool PropertyTable::SetString(PropKey prop, std::string_view value)
{
    // Game code rewrites unchanged texts every frame; that must not cost an allocation.
    if (!value.empty() && GetProp(prop).stringValue() == value)
        return true;
    return SetProp(prop, value);
}

bool PropertyTable::AddPropHook(std::string_view prop, const PerfPropChangedCallBack& hook)
{
    // A name always gets a slot; only an unbound index yields -1, so the result needs no check
    // here.
    Slot& slot = m_Slots[static_cast<std::size_t>(FindPropIndexWithAdd(prop))];
    if (!slot.listener) {
        slot.listener = s_PropListenerPool->Get();
        slot.listener->propName = prop;
    }
    return slot.listener->hookList.Add(hook);
}

bool PropertyTable::RemovePropHook(std::string_view prop, const PerfPropChangedCallBack& hook)
{
    PropListener* listener = FindListener(prop);
    return listener && listener->hookList.Remove(hook);
}

bool PropertyTable::FindPropHook(std::string_view prop, const PerfPropChangedCallBack& hook) const
{
    const PropListener* listener = FindListener(prop);
    return listener && listener->hookList.Contains(hook);
}

bool PropertyTable::LoadPropFromArchive(IArchiveReader& archive)
{
    std::int16_t count = 0;
    if (!archive.ReadInt16(count))
        return false;
    const std::uint32_t startedIn = m_Generation;
    for (; count > 0; --count) {
        // Checked before each read, since a hook run by the previous property may have cleared the
        // table. A count of zero or less reads nothing and succeeds.
        if (m_Generation != startedIn || !LoadOneProp(archive))
            return false;
    }
    return true;
}

// The low 12 bits are the index and the next 4 the encoding: 0x3005 gives encoding 3 and index 5.
// The mask also drops the sign bits of a negative header, so -4091 (0xF005) gives 15 and 5.
void PropertyTable::GetNetworkDataAndSubIndex(int index, NetworkDataType& type, int& subIndex)
{
    type = static_cast<NetworkDataType>(index >> SubIndexBits & 0xF);
    subIndex = index & ((1 << SubIndexBits) - 1);
}

const std::shared_ptr<StringContainer>& PropertyTable::stringContainer() const
{
    if (!m_StringContainer)
        m_StringContainer = std::make_shared<StringContainer>(StringStoreBytes);
    return m_StringContainer;
}

void PropertyTable::Clear()
{
    ++m_Generation;
    // The values die last, when the table is whole again: the destructor of user data may call back into it.
    const std::vector<Slot> slots = std::exchange(m_Slots, {});
    // From here on the name pointers in `slots` dangle, so the loop below must use only the
    // listeners.
    m_PropIndeies.clear();
    m_BindPropIndeies.clear();
    // Values that were copied out still read from the store, so it is let go instead of emptied.
    m_StringContainer.reset();
    for (const Slot& slot : slots) {
        if (slot.listener && !s_PropListenerPool->Release(slot.listener))
            slot.listener->Reset2Cache();
    }
}

const Base::StringMap<int>& PropertyTable::propTotalSize()
{
    return *s_PropTotalSize;
}

int PropertyTable::cachedListenerCount()
{
    return s_PropListenerPool->cachedCount();
}

int PropertyTable::FindBoundSlot(int index) const
{
    // A negative index becomes a huge position here and fails the size test; BoundName then
    // returns an empty name, so the resize is reached only with a valid index. A property not made
    // yet is stored as -1 and is searched for by name again next time.
    const auto position = static_cast<std::size_t>(index);
    if (position < m_BindPropIndeies.size() && m_BindPropIndeies[position] >= 0)
        return m_BindPropIndeies[position];

    const std::string_view name = BoundName(index);
    if (name.empty())
        return -1;
    m_BindPropIndeies.resize(static_cast<std::size_t>(m_Owner.serverData->bindedProps().count()), -1);
    return m_BindPropIndeies[position] = FindPropIndex(name);
}

std::string_view PropertyTable::BoundName(int index) const
{
    if (!m_Owner.serverData || index < 0 || index >= m_Owner.serverData->bindedProps().count())
        return {};
    return m_Owner.serverData->bindedProps()[index];
}

PropListener* PropertyTable::FindListener(std::string_view prop) const
{
    const int slot = FindPropIndex(prop);
    return slot < 0 ? nullptr : m_Slots[static_cast<std::size_t>(slot)].listener.get();
}

bool PropertyTable::LoadOneProp(IArchiveReader& archive)
{
    std::int16_t header = 0;
    if (!archive.ReadInt16(header) || !m_Owner.serverData)
        return false;
    NetworkDataType encoding{};
    int index = 0;
    GetNetworkDataAndSubIndex(header, encoding, index);

    const CPropData* prop = m_Owner.serverData->GetPropData(index);
    Var value;
    if (!prop || !archive.ReadVar(prop->PropType, stringContainer(), value, encoding))
        return false;
    // Must come before the write, which moves the value away.
    CountReceivedString(*prop, value);
    return SetProp(prop->PropName, std::move(value));
}

} // namespace DruneEngine
