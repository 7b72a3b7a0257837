#pragma once

#include "base/Text.h"
#include "kernel/data/DataOwner.h"
#include "kernel/data/IArchiveReader.h"
#include "kernel/data/PropKey.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/values/StringContainer.h"
#include "kernel/values/VarList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {

class PropListener;

// The named values of one kernel object, and the hooks that watch them. A property exists from its first write or
// hook until Clear.
//
// A write is a change only when the property, read as the kind being written, differs from the new value. So writing
// 0, false or "" to a new property leaves it of kind None, and leaves a value of another kind in place.
class PropertyTable {
public:
    explicit PropertyTable(const DataOwner& owner);
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;
    ~PropertyTable();

    bool HasProp(PropKey prop) const { return FindPropIndex(prop) >= 0; }
    VarType GetType(PropKey prop) const { return GetProp(prop).type(); }
    // The kind that the server's property table declares for the name.
    VarType GetPropTypeAsServerData(std::string_view prop) const;
    // Replaces `result` with the names, in the order the properties were made.
    bool GetPropList(VarList& result) const;

    // The property's slot, or -1. The second form makes a missing property, but not for an unbound index.
    int FindPropIndex(PropKey prop) const;
    int FindPropIndexWithAdd(PropKey prop);

    // Valid until the next write. Var::zero for a missing property.
    const Var& GetProp(PropKey prop) const;
    // A missing property, or one of another kind, reads as the neutral value.
    bool GetBool(PropKey prop) const { return GetProp(prop).boolValue(); }
    std::int32_t GetInt(PropKey prop) const { return GetProp(prop).intValue(); }
    std::int64_t GetInt64(PropKey prop) const { return GetProp(prop).longValue(); }
    float GetFloat(PropKey prop) const { return GetProp(prop).floatValue(); }
    double GetDouble(PropKey prop) const { return GetProp(prop).doubleValue(); }
    std::string GetString(PropKey prop) const { return GetProp(prop).stringValue(); }
    ObjectID GetObjectID(PropKey prop) const { return GetProp(prop).objectValue(); }
    BinaryPtr GetBinary(PropKey prop) const { return GetProp(prop).binaryValue(); }
    UserDataPtr GetUserData(PropKey prop) const { return GetProp(prop).userDataValue(); }

    // A change runs the property's hooks before the call returns; they may clear or even destroy this table.
    // False for an unbound index, and for a value of kind None.
    bool SetProp(PropKey prop, Var value);
    bool SetBool(PropKey prop, bool value) { return SetProp(prop, value); }
    bool SetInt(PropKey prop, std::int32_t value) { return SetProp(prop, value); }
    bool SetInt64(PropKey prop, std::int64_t value) { return SetProp(prop, value); }
    bool SetFloat(PropKey prop, float value) { return SetProp(prop, value); }
    bool SetDouble(PropKey prop, double value) { return SetProp(prop, value); }
    bool SetString(PropKey prop, std::string_view value);
    bool SetObjectID(PropKey prop, ObjectID value) { return SetProp(prop, value); }
    bool SetBinary(PropKey prop, BinaryPtr value) { return SetProp(prop, std::move(value)); }
    bool SetUserData(PropKey prop, UserDataPtr value) { return SetProp(prop, std::move(value)); }

    // Hooks run in the order they were attached. Adding one makes the property; adding it twice is refused.
    bool AddPropHook(std::string_view prop, const PerfPropChangedCallBack& hook);
    bool RemovePropHook(std::string_view prop, const PerfPropChangedCallBack& hook);
    bool FindPropHook(std::string_view prop, const PerfPropChangedCallBack& hook) const;

    // Applies the properties in a server message. Stops at the first fault, or when a hook clears the table (which
    // the caller keeps alive); those read before stay set.
    bool LoadPropFromArchive(IArchiveReader& archive);
    // Splits a property header of a server message into its encoding and its index in the server's table.
    static void GetNetworkDataAndSubIndex(int index, NetworkDataType& type, int& subIndex);
    // Where strings received from the server are kept.
    const std::shared_ptr<StringContainer>& stringContainer() const;

    // Forgets every property and hook, and ends the hook runs in progress.
    void Clear();
    // Changes with every Clear: tells code that has run hooks whether it still works on the same object.
    std::uint32_t generation() const { return m_Generation; }

    // Total length of the strings received for each property, counted while deep statistics are on.
    static const Base::StringMap<int>& propTotalSize();
    static int cachedListenerCount();

private:
    struct Slot {
        const std::string* name; // The key in m_PropIndeies.
        Var value;
        std::shared_ptr<PropListener> listener;
    };

    int FindBoundSlot(int index) const;
    std::string_view BoundName(int index) const;
    PropListener* FindListener(std::string_view prop) const;
    bool LoadOneProp(IArchiveReader& archive);

    const DataOwner& m_Owner;
    Base::StringMap<int> m_PropIndeies;
    std::vector<Slot> m_Slots;
    mutable std::vector<int> m_BindPropIndeies;                 // Slots by bound index, -1 until found.
    mutable std::shared_ptr<StringContainer> m_StringContainer; // Made on first use: local play never needs it.
    std::uint32_t m_Generation = 0;
};

} // namespace DruneEngine
