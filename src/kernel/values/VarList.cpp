/*
 * Builds lists of values and lends out temporary ones from a pool. AllocAutoVarList hands out a
 * list that the pool goes on owning, and AutoRelease takes them all back, emptying small ones for
 * reuse and destroying the rest. The append operators end in AddVar, with a logged error on the
 * way for a null string or null bytes.
 */
#include "kernel/values/VarList.h"

#include "base/Statics.h"
#include "kernel/log/Debugger.h"

#include <stdexcept>

namespace DruneEngine {
namespace {

// The temporary lists of the current frame, and the ones waiting for the next.
class FramePool {
public:
    FramePool()
    {
        m_UsingList.reserve(InitialCapacity);
        m_FreeList.reserve(InitialCapacity);
    }

    VarList& Alloc()
    {
        // Lists are held by pointer, so references already handed out survive when the vector
        // grows.
        if (m_FreeList.empty())
            return *m_UsingList.emplace_back(std::make_unique<VarList>());
        m_UsingList.push_back(std::move(m_FreeList.back()));
        m_FreeList.pop_back();
        return *m_UsingList.back();
    }

    // Walks by index: dropping the last reference to user data runs a destructor, which may ask for another list.
    void ReleaseAll()
    {
        // NOLINTNEXTLINE(modernize-loop-convert): by index, as said above
        for (std::size_t i = 0; i < m_UsingList.size(); ++i) {
            // Taken out of the vector first, because a destructor that asks for a list may make
            // m_UsingList reallocate. A list added that way lands at the end, and this same walk
            // releases it too.
            std::unique_ptr<VarList> list = std::move(m_UsingList[i]);
            // Clear keeps a list's memory, so one with 21 values is destroyed instead of pooled.
            // So is any list once 20 are waiting.
            if (list->count() <= MaxValuesInFreeList && m_FreeList.size() < MaxFreeLists) {
                list->Clear();
                m_FreeList.push_back(std::move(list));
            }
        }
        // By now the entries are null; this only resets the length.
        m_UsingList.clear();
    }

private:
    static constexpr std::size_t InitialCapacity = 100;
    static constexpr std::size_t MaxFreeLists = 20;
    static constexpr int MaxValuesInFreeList = 20;

    std::vector<std::unique_ptr<VarList>> m_UsingList;
    std::vector<std::unique_ptr<VarList>> m_FreeList;
};

constinit Base::Static<FramePool> s_Pool;

} // namespace

VarList IVarList::Clone() const
{
    VarList copy;
    copy.AddVarList(*this);
    return copy;
}

std::string IVarList::ToString() const
{
    std::string text;
    // "Board" and 2 give "Board;2;". A None adds a bare ";", and a ";" inside a text is not
    // escaped.
    for (const Var& value : values())
        text.append(value.ToString()).push_back(';');
    return text;
}

const IVarList& VarList::empty()
{
    static const VarList list;
    return list;
}

VarList& VarList::AllocAutoVarList()
{
    return s_Pool->Alloc();
}

void VarList::AutoRelease()
{
    s_Pool->ReleaseAll();
}

void VarList::AddString(const char* value)
{
    if (!value)
        Debugger::LogError("[VarList:AddString]string is null.");
    // A null is still appended, as an empty String, so the values after it keep their positions.
    AddVar(value);
}

void VarList::AddBinary(BinaryPtr value)
{
    if (!value)
        Debugger::LogError("[VarList:AddBinary]binary is null.");
    // A null still takes its place in the list, as a Binary without bytes.
    AddVar(std::move(value));
}

void VarList::AddVarList(const IVarList& other)
{
    if (&other == this)
        Debugger::LogError("[VarList:AddVarList]VarList want to add self, please check it.");
    // The count is read once, so a list added to itself doubles instead of growing without end.
    // GetVar returns a copy, which stays valid when AddVar reallocates.
    for (int i = 0, count = other.count(); i < count; ++i)
        AddVar(other.GetVar(i));
}

VarList& VarList::operator<<(Var value)
{
    AddVar(std::move(value));
    return *this;
}

VarList& VarList::operator<<(const char* value)
{
    AddString(value);
    return *this;
}

VarList& VarList::operator<<(BinaryPtr value)
{
    AddBinary(std::move(value));
    return *this;
}

VarList& VarList::operator<<(const IVarList& other)
{
    // Appends the values one by one; the list does not become a nested value.
    AddVarList(other);
    return *this;
}

bool VarList::Insert(int index, Var value)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > count())
        return false;
    m_Values.insert(m_Values.begin() + index, std::move(value));
    return true;
}

void VarList::RemoveAt(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("[VarList:RemoveAt]index out of range.");
    m_Values.erase(m_Values.begin() + index);
}

} // namespace DruneEngine
