/*
 * Decodes the bodies of server messages from a reader into the fields of the message objects. A
 * Load takes its fields in wire order and stops at the first read that fails, returning false with
 * the earlier fields already changed. Small helpers widen signed 8-, 16- and 32-bit numbers into
 * int fields. Messages with property or record data store the reader's address and leave it
 * standing behind the fixed fields, so the exact number of bytes a Load takes matters to whoever
 * reads on.
 */
#include "net/ServerMessages.h"

#include "net/Archive.h"

#include <array>

namespace DruneEngine {

namespace {

// Reads a signed little-endian number into an int field.
template <class Wire>
bool ReadInto(CLoadArchive& ar, int& field)
{
    // Only the call that fits the width of Wire is compiled in. `field` is written after a
    // successful read alone, and the sign is kept: the byte FF gives -1.
    Wire value{};
    if constexpr (sizeof(Wire) == 1)
        if (!ar.ReadInt8(value))
            return false;
    if constexpr (sizeof(Wire) == 2)
        if (!ar.ReadInt16(value))
            return false;
    if constexpr (sizeof(Wire) == 4)
        if (!ar.ReadInt32(value))
            return false;
    field = value; // NOLINT(bugprone-signed-char-misuse): a signed 8-bit number on the wire, not a character
    return true;
}

bool I8(CLoadArchive& ar, int& field)
{
    return ReadInto<std::int8_t>(ar, field);
}
bool I16(CLoadArchive& ar, int& field)
{
    return ReadInto<std::int16_t>(ar, field);
}
bool I32(CLoadArchive& ar, int& field)
{
    return ReadInto<std::int32_t>(ar, field);
}

bool LoadDest(CLoadArchive& ar, OuterDest& dest)
{
    return dest.LoadHalf(ar);
}

// The value lists of several messages are read into a scratch list, then moved into the message.
bool ReadFreshList(CLoadArchive& ar, VarList& list)
{
    // Emptied first, so that a scratch list used in a loop holds the values of one entry at a
    // time.
    list.Clear();
    return ar.ReadVarList(list);
}

// Indexed by the number of the id, so the order must follow the enum. Slot 0 is null because no id
// is 0, and 62 slots reach up to the highest id, 61.
constexpr std::array<const char*, 62> IdNames{
    nullptr,         "ServerInfo",     "SetVerify",       "SetEncode",        "ErrorCode",     "LoginSucceed",
    "WorldInfo",     "Idle",           "Queue",           "Terminate",        "PropertyTable", "RecordTable",
    "EntryScene",    "ExitScene",      "AddObject",       "RemoveObject",     "SceneProperty", "ObjectProperty",
    "RecordAddRow",  "RecordDelRow",   "RecordGrid",      "RecordClear",      "CreateView",    "DeleteView",
    "AdjustView",    "ViewProperty",   "ViewAdd",         "ViewRemove",       "Speech",        "SystemInfo",
    "Menu",          "ClearMenu",      "Custom",          "Location",         "Moving",        "AllDest",
    "Warning",       "FromGMCC",       "LinkTo",          "Unlink",           "LinkMove",      "CPCustom",
    "CPAddObject",   "CPRecordAddRow", "CPViewAdd",       "ViewChange",       "CPAllDest",     "AllProp",
    "CPAllProp",     "AddMoreObject",  "CPAddMoreObject", "RemoveMoreObject", "NameList",      "CollideAdd",
    "CollideRemove", "BattleStart",    "BattleOver",      "RandomName",       "Heartbeat",     "ReName",
    "Logged",        "AccountInfo"};

} // namespace

// The range test comes before the lookup, so an id of 200 does not index the table and gives
// "200"; 0 finds the null slot and gives "0".
std::string ToString(MessageServerID id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < IdNames.size() && IdNames[index] ? IdNames[index] : std::to_string(index);
}

bool MessageServerInfo::Load(CLoadArchive& ar)
{
    return I32(ar, ConnectFlag);
}

bool MessageServerSetVerify::Load(CLoadArchive& ar)
{
    return I32(ar, Width) && I32(ar, Height);
}

// The sizes of Info and Cond, 32 and 16 bytes, come from the constants of the class and not from
// the frame. The three numbers lie between them.
bool MessageServerSetEncode::Load(CLoadArchive& ar)
{
    return ar.ReadUserDataNoLen(Info, InfoBytes) && I32(ar, DynamicKey) && I32(ar, EncodeId) && I32(ar, Address) &&
           ar.ReadUserDataNoLen(Cond, CondBytes);
}

bool MessageServerErrorCode::Load(CLoadArchive& ar)
{
    // Cleared before the first read, so that old arguments are gone even when the error code
    // cannot be read.
    Args.Clear();
    return I32(ar, ErrorCode) && ReadFreshList(ar, Args);
}

// Adds one role for each value list. `count` only bounds the loop and reserves nothing: when it
// claims more lists than there are, the load ends at the first one that cannot be read. Zero or a
// negative count adds no role.
bool MessageServerLoginSucceed::Load(CLoadArchive& ar)
{
    int count = 0;
    if (!I32(ar, DynamicKey) || !I32(ar, count))
        return false;
    VarList values;
    for (int i = 0; i < count; ++i) {
        if (!ReadFreshList(ar, values))
            return false;
        Roles.emplace_back(values);
    }
    return true;
}

bool MessageServerWorldInfo::Load(CLoadArchive& ar)
{
    return I16(ar, InfoType) && ar.ReadWideStrNoLen(Info);
}

bool MessageServerIdle::Load(CLoadArchive& ar)
{
    return ar.ReadInt64(ServerTimeStamp);
}

bool MessageServerQueue::Load(CLoadArchive& ar)
{
    return I32(ar, QueueId) && I32(ar, Position) && I32(ar, QueueTime);
}

bool MessageServerTerminate::Load(CLoadArchive& ar)
{
    return I32(ar, Result);
}

// The count is unsigned here, so a table can have up to 65535 entries. An entry is added once its
// name and type are both read; those before a failed one stay in PropList.
bool MessageServerPropTable::Load(CLoadArchive& ar)
{
    std::uint16_t count = 0;
    if (!ar.ReadUInt16(count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::string name;
        std::int8_t type = 0;
        if (!ar.ReadStringNoLen(name) || !ar.ReadInt8(type))
            return false;
        PropList.push_back({std::move(name), static_cast<OuterVarType>(type)});
    }
    return true;
}

// A record is a name, a column count and one type byte for each column, so types[i] belongs to
// column i. A negative record count reads as an empty table, while a negative column count fails
// the load.
bool MessageServerRecordTable::Load(CLoadArchive& ar)
{
    int count = 0;
    if (!I16(ar, count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::string name;
        int columns = 0;
        if (!ar.ReadStringNoLen(name) || !I16(ar, columns) || columns < 0)
            return false;
        std::vector<OuterVarType> types;
        for (int col = 0; col < columns; ++col) {
            std::int8_t type = 0;
            if (!ar.ReadInt8(type))
                return false;
            types.push_back(static_cast<OuterVarType>(type));
        }
        RecList.emplace_back(std::move(name), std::move(types));
    }
    return true;
}

bool MessageServerEntryScene::Load(CLoadArchive& ar)
{
    // Set before any read, so it points at the reader even when Load returns false.
    PropAR = &ar;
    return I32(ar, DynamicKey) && ar.ReadObject(PlayerId);
}

// The fields are copied, but PropAR is aimed at the copy's own clone and not at the dispatcher's
// reader, which is gone once the dispatch ends. The clone lives as long as the copy holds it. If
// there is no reader here, the copy has none either.
std::unique_ptr<MessageServerEntryScene> MessageServerEntryScene::CloneHeld() const
{
    auto held = std::make_unique<MessageServerEntryScene>();
    held->DynamicKey = DynamicKey;
    held->PlayerId = PlayerId;
    if (PropAR) {
        held->m_OwnedAR = PropAR->Clone();
        held->PropAR = held->m_OwnedAR.get();
    }
    return held;
}

// There are no fields to take: the reader is not touched, and the load cannot fail.
bool MessageServerExitScene::Load(CLoadArchive&)
{
    return true;
}

bool MessageServerAddObject::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return ar.ReadObject(ObjID) && Pos.LoadHalf(ar) && LoadDest(ar, Dest);
}

bool MessageServerRemoveObject::Load(CLoadArchive& ar)
{
    return ar.ReadObject(ObjID);
}

// Reads nothing, so PropAR still stands where the dispatcher left it and the whole body is up to
// the handler.
bool MessageServerSceneProperty::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return true;
}

bool MessageServerObjectProperty::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I8(ar, ObjectType) && ar.ReadObject(ObjID);
}

bool MessageServerRecordAddRow::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I8(ar, ObjectType) && ar.ReadObject(ObjID) && I16(ar, Index) && I16(ar, RowIndex) && I16(ar, RowCount);
}

bool MessageServerRecordDelRow::Load(CLoadArchive& ar)
{
    return I8(ar, ObjectType) && ar.ReadObject(ObjID) && I16(ar, Index) && I16(ar, Row);
}

// Row is a look ahead into the cell data, so the load needs those two bytes even when Count is 0.
// The step back has to match the two bytes that I16 took, or the handler would read the cells out
// of line.
bool MessageServerRecordGrid::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    if (!I8(ar, ObjectType) || !ar.ReadObject(ObjID) || !I16(ar, Index) || !I16(ar, Count) || !I16(ar, Row))
        return false;
    // The first cell begins with the row just read.
    ar.IncPosi(-2);
    return true;
}

bool MessageServerRecordClear::Load(CLoadArchive& ar)
{
    return I8(ar, ObjectType) && ar.ReadObject(ObjID) && I16(ar, Index);
}

bool MessageServerCreateView::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I16(ar, ViewID) && I16(ar, Capacity);
}

bool MessageServerDelView::Load(CLoadArchive& ar)
{
    return I16(ar, ViewID);
}

bool MessageServerAdjustView::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I16(ar, ViewID) && I16(ar, Capacity);
}

bool MessageServerViewProperty::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I16(ar, ViewID);
}

bool MessageServerViewAddObject::Load(CLoadArchive& ar)
{
    PropAR = &ar;
    return I16(ar, ViewID) && I16(ar, Pos);
}

bool MessageServerViewRemoveObject::Load(CLoadArchive& ar)
{
    return I16(ar, ViewID) && I16(ar, Pos);
}

bool MessageServerSysInfo::Load(CLoadArchive& ar)
{
    return I16(ar, InfoType) && ar.ReadWideStrNoLen(Content);
}

// Splits the command id off the argument list. The list (5, t) gives CommandID 5 and Args (t). A
// first value that is not an Int32 gives CommandID 0 but is removed all the same; with an empty
// list the id is 0 as well, since it is reset before the read.
bool MessageServerCustom::Load(CLoadArchive& ar)
{
    CommandID = 0;
    if (!ReadFreshList(ar, Args))
        return false;
    if (Args.count() > 0) {
        CommandID = Args.GetVarType(0) == VarType::Int32 ? Args.GetInt32(0) : 0;
        Args.RemoveAt(0);
    }
    return true;
}

bool MessageServerLocation::Load(CLoadArchive& ar)
{
    return ar.ReadObject(ObjID) && Pos.LoadHalf(ar);
}

bool MessageServerMoving::Load(CLoadArchive& ar)
{
    return ar.ReadObject(ObjID) && Pos.LoadHalf(ar) && LoadDest(ar, Dest);
}

// Each entry is read into a new MovingInfo and added when complete, so a failure halfway leaves
// whole entries in MovingList. A negative count reads as no entries.
bool MessageServerMoreMoving::Load(CLoadArchive& ar)
{
    int count = 0;
    if (!I16(ar, count))
        return false;
    for (int i = 0; i < count; ++i) {
        MovingInfo info;
        if (!ar.ReadObject(info.ObjID) || !info.Pos.LoadHalf(ar) || !LoadDest(ar, info.Dest))
            return false;
        MovingList.push_back(info);
    }
    return true;
}

bool MessageServerWarning::Load(CLoadArchive& ar)
{
    return I16(ar, WarningType) && ar.ReadWideStrNoLen(WarningInfo);
}

bool MessageServerGMCC::Load(CLoadArchive& ar)
{
    return I32(ar, GMID) && ar.ReadUnicodeLen(Name, NameFieldBytes) && ar.ReadWideStrNoLen(Info);
}

bool MessageServerLinkTo::Load(CLoadArchive& ar)
{
    return ar.ReadObject(Self) && ar.ReadObject(Target) && Postion.LoadHalf(ar);
}

bool MessageServerUnlink::Load(CLoadArchive& ar)
{
    return ar.ReadObject(ObjID);
}

bool MessageServerLinMove::Load(CLoadArchive& ar)
{
    return ar.ReadObject(Self) && ar.ReadObject(Target) && Postion.LoadHalf(ar);
}

bool MessageServerViewObjectChangePos::Load(CLoadArchive& ar)
{
    return I16(ar, ViewID) && I16(ar, OldPos) && I16(ar, NewPos);
}

// Takes just the count. The entries stay unread, and LoadAr stands at the first of them.
bool MessageServerMoreObjectProp::Load(CLoadArchive& ar)
{
    LoadAr = &ar;
    return I16(ar, Count);
}

bool MessageServerAddMoreObject::Load(CLoadArchive& ar)
{
    LoadAr = &ar;
    return I16(ar, Count);
}

// Ids are added as they are read, so after a failure Removes holds those that came before it. A
// negative count adds none.
bool MessageServerRemoveMoreObject::Load(CLoadArchive& ar)
{
    int count = 0;
    if (!I16(ar, count))
        return false;
    for (int i = 0; i < count; ++i) {
        ObjectID id;
        if (!ar.ReadObject(id))
            return false;
        Removes.push_back(id);
    }
    return true;
}

bool MessageServerNameList::Load(CLoadArchive& ar)
{
    NameVarList.Clear();
    std::uint16_t count = 0;
    if (!ar.ReadUInt16(count))
        return false;
    // `count` is the number of values, not of pairs: 6 gives three pairs of uuid and name. With 7
    // there are three pairs too, and the last value is left unread.
    for (int pair = 0; pair < count / 2; ++pair) {
        std::int64_t uuid = 0;
        std::string name;
        if (!ar.ReadInt64(uuid) || !ar.ReadWideStr(name))
            return false;
        NameVarList << uuid << name;
    }
    return true;
}

bool MessageServerBattleStart::Load(CLoadArchive& ar)
{
    return ar.ReadInt64(RoleUUID) && ar.ReadString(AuthKey) && ar.ReadString(Address) && I32(ar, Port) &&
           I32(ar, BattleType) && I32(ar, ReConnect);
}

bool MessageServerBattleOver::Load(CLoadArchive&)
{
    return true;
}

// The body is a run of `count` tagged entries: kind 2 chooses a list, kind 6 adds a name to it.
// The five entries (2, 1), (6, A), (6, B), (2, 2), (6, C) put A and B in MaleNameList and C in
// FemaleNameList.
bool MessageServerRandomName::Load(CLoadArchive& ar)
{
    constexpr std::int8_t ListKind = 2;
    constexpr std::int8_t NameKind = 6;
    int count = 0;
    if (!I32(ar, Channel) || !I32(ar, Sex) || !I32(ar, count))
        return false;
    // Null until an entry chooses list 1 or 2, and null again after any other number. Names met
    // meanwhile are still read, to keep the reader in step, and then dropped.
    std::vector<std::string>* current = nullptr;
    for (int i = 0; i < count; ++i) {
        std::int8_t kind = 0;
        if (!ar.ReadInt8(kind))
            return false;
        if (kind == ListKind) {
            int which = 0;
            if (!I32(ar, which))
                return false;
            current = which == 1 ? &MaleNameList : which == 2 ? &FemaleNameList : nullptr;
        } else if (kind == NameKind) {
            std::string name;
            if (!ar.ReadString(name))
                return false;
            if (current)
                current->push_back(std::move(name));
        } else {
            // The size of an unknown kind's value is not known, so the entries behind it could not
            // be found.
            return false;
        }
    }
    return true;
}

bool MessageServerHeartbeat::Load(CLoadArchive& ar)
{
    return ar.ReadInt64(ServerTimeStamp);
}

bool MessageServerReName::Load(CLoadArchive& ar)
{
    return ar.ReadInt64(UID) && ar.ReadWideStr(Name);
}

bool MessageServerLogged::Load(CLoadArchive&)
{
    return true;
}

// The body is a single value list, and the fields are taken from it by position, 0 to 4. If the
// list cannot be read, the fields keep their former values.
bool MessageServerAccountInfo::Load(CLoadArchive& ar)
{
    VarList values;
    if (!ar.ReadVarList(values))
        return false;
    RoleNum = values.GetInt32(0);
    DailyTotalSec = values.GetInt32(1);
    ServerTimeStamp = values.GetInt64(2);
    SceneId = values.GetInt32(3);
    Params = values.GetString(4);
    return true;
}

} // namespace DruneEngine
