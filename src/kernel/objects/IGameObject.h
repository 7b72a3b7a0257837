#pragma once

#include "base/Handle.h"
#include "kernel/data/IRecord.h"
#include "kernel/data/PropKey.h"
#include "kernel/values/VarList.h"

#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {

class ILocalGameObject;

// One kernel object, as game code sees it.
//
// Keep its id, or a Base::Handle where it matters that the id has not been given to a new object since; never keep the
// pointer. A destroyed object is emptied at once, but the pointer is safe to use until the end of that frame.
class IGameObject : public Base::Tracked {
public:
    virtual ~IGameObject() = default;

    virtual ObjectID objectID() const = 0;
    virtual IGameObject* parent() const = 0;
    virtual ILocalGameObject* localObject() const = 0;
    // The name of the logic class.
    virtual const std::string& script() const = 0;
    // False for an object pushed by a server.
    virtual bool isLocalCreated() const = 0;

    // Children sit in slots numbered from 1. A capacity above 0 makes the object a container of at most that many.
    virtual int capacity() const = 0;
    virtual int childCount() const = 0;
    // This object's slot in its parent; 0 without a parent.
    virtual int containerPos() const = 0;
    // Null for a free slot, and for any slot of an object that is no container.
    virtual IGameObject* GetChildInContainer(int pos) const = 0;
    // The first child whose "Name" property is `name`.
    virtual IGameObject* GetChild(std::string_view name) const = 0;
    // Replaces the contents of `result` by the children's ids in slot order, and returns their number.
    virtual int GetChildList(VarList& result) const = 0;
    // Walk the children with the object's one cursor; zero after the last.
    virtual ObjectID GetFirstChild() = 0;
    virtual ObjectID GetNextChild() = 0;

    // Properties, by name or by bound index. The two lists replace the contents of `result` by names.
    virtual bool HasProp(PropKey prop) const = 0;
    virtual VarType GetType(std::string_view prop) const = 0;
    virtual VarType GetPropTypeAsServerData(std::string_view prop) const = 0;
    virtual bool GetPropList(VarList& result) const = 0;
    virtual bool GetRecordList(VarList& result) const = 0;

    // A property that is missing or of another kind reads as false, 0, "", zero or null.
    virtual bool GetBool(PropKey prop) const = 0;
    virtual std::int32_t GetInt(PropKey prop) const = 0;
    virtual std::int64_t GetInt64(PropKey prop) const = 0;
    virtual float GetFloat(PropKey prop) const = 0;
    virtual double GetDouble(PropKey prop) const = 0;
    virtual std::string GetString(PropKey prop) const = 0;
    virtual ObjectID GetObjectID(PropKey prop) const = 0;
    virtual BinaryPtr GetBinary(PropKey prop) const = 0;
    virtual UserDataPtr GetUserData(PropKey prop) const = 0;

    // A write adds a missing property. One that changes the value runs the property's hooks before it returns.
    virtual bool SetProp(PropKey prop, const Var& value) = 0;
    virtual bool SetBool(PropKey prop, bool value) = 0;
    virtual bool SetInt(PropKey prop, std::int32_t value) = 0;
    virtual bool SetInt64(PropKey prop, std::int64_t value) = 0;
    virtual bool SetFloat(PropKey prop, float value) = 0;
    virtual bool SetDouble(PropKey prop, double value) = 0;
    virtual bool SetString(PropKey prop, std::string_view value) = 0;
    virtual bool SetObjectID(PropKey prop, ObjectID value) = 0;
    virtual bool SetBinary(PropKey prop, BinaryPtr value) = 0;
    virtual bool SetUserData(PropKey prop, UserDataPtr value) = 0;

    // A record that already exists is returned as it is, whatever its columns.
    virtual RecordPtr AddRecord(std::string_view name, std::vector<VarType> colTypes) = 0;
    virtual RecordPtr FindRecord(std::string_view name) const = 0;
};

} // namespace DruneEngine
