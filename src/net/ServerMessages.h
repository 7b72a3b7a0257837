/*
 * Defines the messages that the game server sends, the ids that tell them apart and the fields
 * each one brings. MessageServerOf ties a class to its id and name at compile time; the class adds
 * its fields and a Load that fills them from a CLoadArchive. Load overwrites plain fields but
 * appends to vectors, so an object that is to be loaded again needs Reset2Cache first. Property
 * and record data is not decoded here: the message passes on the reader instead.
 */
#pragma once

#include "kernel/data/RoleData.h"
#include "kernel/data/ServerData.h"
#include "kernel/motion/MotionTypes.h"
#include "kernel/values/VarList.h"
#include "net/IMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {

// The forward declaration is enough, as the classes hold the reader by pointer, reference or
// shared_ptr, none of which needs the full type here.
class CLoadArchive;

// The first byte of every server frame. The CP ids carry the message of another id, compressed.
enum class MessageServerID : std::uint8_t {
    // The values are the wire numbers and also index the name table behind ToString. A new id
    // needs its name at the same index there, or it is shown as a number.
    ServerInfo = 1,
    SetVerify = 2,
    SetEncode = 3,
    ErrorCode = 4,
    LoginSucceed = 5,
    WorldInfo = 6,
    Idle = 7,
    Queue = 8,
    Terminate = 9,
    PropertyTable = 10,
    RecordTable = 11,
    EntryScene = 12,
    ExitScene = 13,
    AddObject = 14,
    RemoveObject = 15,
    SceneProperty = 16,
    ObjectProperty = 17,
    RecordAddRow = 18,
    RecordDelRow = 19,
    RecordGrid = 20,
    RecordClear = 21,
    CreateView = 22,
    DeleteView = 23,
    AdjustView = 24,
    ViewProperty = 25,
    ViewAdd = 26,
    ViewRemove = 27,
    Speech = 28,
    SystemInfo = 29,
    Menu = 30,
    ClearMenu = 31,
    Custom = 32,
    Location = 33,
    Moving = 34,
    AllDest = 35,
    Warning = 36,
    FromGMCC = 37,
    LinkTo = 38,
    Unlink = 39,
    LinkMove = 40,
    // QuickLZForDrune::decompress keeps the id byte, so an expanded CPAddObject still begins with
    // 42 and not with 14. Whoever picks the message class has to map the one to the other.
    CPCustom = 41,
    CPAddObject = 42,
    CPRecordAddRow = 43,
    CPViewAdd = 44,
    ViewChange = 45,
    CPAllDest = 46,
    AllProp = 47,
    CPAllProp = 48,
    AddMoreObject = 49,
    CPAddMoreObject = 50,
    RemoveMoreObject = 51,
    NameList = 52,
    CollideAdd = 53,
    CollideRemove = 54,
    BattleStart = 55,
    BattleOver = 56,
    RandomName = 57,
    Heartbeat = 58,
    ReName = 59,
    Logged = 60,
    AccountInfo = 61,
};

// The member's name, or the decimal number of an id that has none.
std::string ToString(MessageServerID id);

// The command ids of server custom messages that the kernel itself knows.
namespace ServerCustomID {
// These are values of MessageServerCustom::CommandID. 0 is not among them, as Load uses it when
// the arguments do not begin with an Int32.
inline constexpr int SERVER_CUSTOMMSG_SERVER_READY = 1;
inline constexpr int SERVER_CUSTOMMSG_SERVER_TIME = 5;
} // namespace ServerCustomID

// A message from the game server. Messages that carry properties or records keep the reader, positioned at that
// data, in PropAR or LoadAr: it is the dispatcher's one reader, valid only while the message is being handled.
class MessageServerBase : public IMessage {
public:
    virtual MessageServerID ID() const = 0;
    // Final and derived from ID(), so the two forms of the id cannot differ.
    int MsgID() const final { return static_cast<int>(ID()); }
};

// Gives a message class its id and name as template arguments. Both can be had without an object,
// through MessageID and TypeName, and through the virtual calls when just a base pointer is at
// hand. The overrides are final, so a derived message cannot report another id or name.
template <MessageServerID Id, FixedName Name>
class MessageServerOf : public MessageServerBase {
public:
    static constexpr int MessageID = static_cast<int>(Id);
    // The name of the class, which can differ from the one ToString gives for the id: AllDest
    // belongs to MessageServerMoreMoving. The view does not dangle, since a template argument
    // object has static storage.
    static constexpr std::string_view TypeName = Name;
    MessageServerID ID() const final { return Id; }
    std::string_view typeName() const final { return TypeName; }
};

class MessageServerInfo final : public MessageServerOf<MessageServerID::ServerInfo, "MessageServerInfo"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ConnectFlag = 0;
};

class MessageServerSetVerify final : public MessageServerOf<MessageServerID::SetVerify, "MessageServerSetVerify"> {
public:
    bool Load(CLoadArchive& ar) override;
    int Width = 0;
    int Height = 0;
};

class MessageServerSetEncode final : public MessageServerOf<MessageServerID::SetEncode, "MessageServerSetEncode"> {
public:
    bool Load(CLoadArchive& ar) override;
    // Passed to the read of Info, and so decides where DynamicKey is read from: a change here
    // shifts the fields behind it.
    static constexpr int InfoBytes = 32;
    static constexpr int CondBytes = 16;
    Bytes Info;
    int DynamicKey = 0; // never logged
    int EncodeId = 0;
    // A 32-bit number, unlike the text Address in MessageServerBattleStart.
    int Address = 0;
    Bytes Cond;
};

class MessageServerErrorCode final : public MessageServerOf<MessageServerID::ErrorCode, "MessageServerErrorCode"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ErrorCode = 0;
    // Emptied by Load itself, so this message needs no Reset2Cache.
    VarList Args;
};

class MessageServerLoginSucceed final
    : public MessageServerOf<MessageServerID::LoginSucceed, "MessageServerLoginSucceed"> {
public:
    bool Load(CLoadArchive& ar) override;
    // Load appends, so without this a second login on the same object would list the earlier roles
    // again.
    void Reset2Cache() override { Roles.clear(); }
    int DynamicKey = 0;
    std::vector<RoleData> Roles;
};

class MessageServerWorldInfo final : public MessageServerOf<MessageServerID::WorldInfo, "MessageServerWorldInfo"> {
public:
    bool Load(CLoadArchive& ar) override;
    int InfoType = 0;
    std::string Info;
};

// Has the same body as MessageServerHeartbeat, one 64-bit time stamp; just the id differs.
class MessageServerIdle final : public MessageServerOf<MessageServerID::Idle, "MessageServerIdle"> {
public:
    bool Load(CLoadArchive& ar) override;
    std::int64_t ServerTimeStamp = 0;
};

class MessageServerQueue final : public MessageServerOf<MessageServerID::Queue, "MessageServerQueue"> {
public:
    bool Load(CLoadArchive& ar) override;
    int QueueId = 0;
    int Position = 0;
    int QueueTime = 0;
};

class MessageServerTerminate final : public MessageServerOf<MessageServerID::Terminate, "MessageServerTerminate"> {
public:
    bool Load(CLoadArchive& ar) override;
    int Result = 0;
};

class MessageServerPropTable final : public MessageServerOf<MessageServerID::PropertyTable, "MessageServerPropTable"> {
public:
    bool Load(CLoadArchive& ar) override;
    void Reset2Cache() override { PropList.clear(); }
    // Keeps the order of the wire, so the index of an entry is its place in the server's table.
    std::vector<CPropData> PropList;
};

class MessageServerRecordTable final
    : public MessageServerOf<MessageServerID::RecordTable, "MessageServerRecordTable"> {
public:
    bool Load(CLoadArchive& ar) override;
    void Reset2Cache() override { RecList.clear(); }
    // Also in wire order, with the column types of a record kept inside its entry.
    std::vector<CRecData> RecList;
};

// After Load this borrows the dispatcher's reader, so a plain copy is still tied to the dispatch.
// To keep the message longer, take CloneHeld while the reader is valid.
class MessageServerEntryScene final : public MessageServerOf<MessageServerID::EntryScene, "MessageServerEntryScene"> {
public:
    bool Load(CLoadArchive& ar) override;
    // A copy that outlives the dispatch: its reader is a clone of this one's.
    std::unique_ptr<MessageServerEntryScene> CloneHeld() const;
    int DynamicKey = 0;
    ObjectID PlayerId;
    // The pointer to read through in either case: the dispatcher's reader after Load, the
    // message's own clone in a held copy.
    CLoadArchive* PropAR = nullptr;

private:
    // Set by CloneHeld alone, to keep alive what PropAR points at. A message that was just loaded
    // has none.
    std::shared_ptr<CLoadArchive> m_OwnedAR;
};

// Has no fields: its arrival is all it tells. MessageServerBattleOver and MessageServerLogged are
// of the same kind.
class MessageServerExitScene final : public MessageServerOf<MessageServerID::ExitScene, "MessageServerExitScene"> {
public:
    bool Load(CLoadArchive& ar) override;
};

// The id, position and destination are decoded; the properties of the object are still to be read
// from PropAR.
class MessageServerAddObject final : public MessageServerOf<MessageServerID::AddObject, "MessageServerAddObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    OuterPost Pos;
    OuterDest Dest;
    CLoadArchive* PropAR = nullptr;
};

class MessageServerRemoveObject final
    : public MessageServerOf<MessageServerID::RemoveObject, "MessageServerRemoveObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
};

class MessageServerSceneProperty final
    : public MessageServerOf<MessageServerID::SceneProperty, "MessageServerSceneProperty"> {
public:
    bool Load(CLoadArchive& ar) override;
    CLoadArchive* PropAR = nullptr;
};

// On the wire ObjectType comes before ObjID, the reverse of the order here. The record messages
// below do the same, so Load and not the declaration shows the layout.
class MessageServerObjectProperty final
    : public MessageServerOf<MessageServerID::ObjectProperty, "MessageServerObjectProperty"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    int ObjectType = 0;
    CLoadArchive* PropAR = nullptr;
};

// Index, RowIndex and RowCount are signed 16-bit numbers on the wire, widened to int. The contents
// of the rows are left in PropAR.
class MessageServerRecordAddRow final
    : public MessageServerOf<MessageServerID::RecordAddRow, "MessageServerRecordAddRow"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    int ObjectType = 0;
    int Index = 0;
    int RowIndex = 0;
    int RowCount = 0;
    CLoadArchive* PropAR = nullptr;
};

// Complete after Load: a deleted row has no contents to send, so no reader is kept.
class MessageServerRecordDelRow final
    : public MessageServerOf<MessageServerID::RecordDelRow, "MessageServerRecordDelRow"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    int ObjectType = 0;
    int Index = 0;
    int Row = 0;
};

class MessageServerRecordGrid final : public MessageServerOf<MessageServerID::RecordGrid, "MessageServerRecordGrid"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    int ObjectType = 0;
    int Index = 0;
    int Count = 0;
    // Read ahead from the first cell. A handler that reads the cells from PropAR meets this number
    // once more.
    int Row = 0;
    CLoadArchive* PropAR = nullptr; // at the first cell, whose row is Row
};

class MessageServerRecordClear final
    : public MessageServerOf<MessageServerID::RecordClear, "MessageServerRecordClear"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    int ObjectType = 0;
    int Index = 0;
};

class MessageServerCreateView final : public MessageServerOf<MessageServerID::CreateView, "MessageServerCreateView"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    int Capacity = 0;
    CLoadArchive* PropAR = nullptr;
};

class MessageServerDelView final : public MessageServerOf<MessageServerID::DeleteView, "MessageServerDelView"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
};

// Has the same layout as MessageServerCreateView, so the id alone tells whether a view is new or
// changed.
class MessageServerAdjustView final : public MessageServerOf<MessageServerID::AdjustView, "MessageServerAdjustView"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    int Capacity = 0;
    CLoadArchive* PropAR = nullptr;
};

class MessageServerViewProperty final
    : public MessageServerOf<MessageServerID::ViewProperty, "MessageServerViewProperty"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    CLoadArchive* PropAR = nullptr;
};

class MessageServerViewAddObject final
    : public MessageServerOf<MessageServerID::ViewAdd, "MessageServerViewAddObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    // A 16-bit number within the view, not an OuterPost like the Pos of MessageServerAddObject.
    int Pos = 0;
    CLoadArchive* PropAR = nullptr;
};

class MessageServerViewRemoveObject final
    : public MessageServerOf<MessageServerID::ViewRemove, "MessageServerViewRemoveObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    int Pos = 0;
};

// Shares its layout, a 16-bit type and a text, with MessageServerWorldInfo and
// MessageServerWarning.
class MessageServerSysInfo final : public MessageServerOf<MessageServerID::SystemInfo, "MessageServerSysInfo"> {
public:
    bool Load(CLoadArchive& ar) override;
    int InfoType = 0;
    std::string Content;
};

class MessageServerCustom final : public MessageServerOf<MessageServerID::Custom, "MessageServerCustom"> {
public:
    bool Load(CLoadArchive& ar) override;
    int CommandID = 0;
    // The command id is already taken out, so index 0 is the first argument proper.
    VarList Args;
};

class MessageServerLocation final : public MessageServerOf<MessageServerID::Location, "MessageServerLocation"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    OuterPost Pos;
};

// MessageServerLocation with a destination added behind the position.
class MessageServerMoving final : public MessageServerOf<MessageServerID::Moving, "MessageServerMoving"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
    OuterPost Pos;
    OuterDest Dest;
};

class MessageServerMoreMoving final : public MessageServerOf<MessageServerID::AllDest, "MessageServerMoreMoving"> {
public:
    bool Load(CLoadArchive& ar) override;
    // The fields of MessageServerMoving in the same wire order, once for each object.
    struct MovingInfo {
        ObjectID ObjID;
        OuterPost Pos;
        OuterDest Dest;
    };
    // Entries of an earlier load would otherwise be handled again with the new ones.
    void Reset2Cache() override { MovingList.clear(); }
    std::vector<MovingInfo> MovingList;
};

class MessageServerWarning final : public MessageServerOf<MessageServerID::Warning, "MessageServerWarning"> {
public:
    bool Load(CLoadArchive& ar) override;
    int WarningType = 0;
    std::string WarningInfo;
};

class MessageServerGMCC final : public MessageServerOf<MessageServerID::FromGMCC, "MessageServerGMCC"> {
public:
    bool Load(CLoadArchive& ar) override;
    // The size given to the read of Name. Info is read right behind it, so this number also
    // decides where Info starts.
    static constexpr int NameFieldBytes = 66;
    int GMID = 0;
    std::string Name;
    std::string Info;
};

class MessageServerLinkTo final : public MessageServerOf<MessageServerID::LinkTo, "MessageServerLinkTo"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID Self;
    ObjectID Target;
    OuterPost Postion;
};

class MessageServerUnlink final : public MessageServerOf<MessageServerID::Unlink, "MessageServerUnlink"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID ObjID;
};

// Same fields and wire order as MessageServerLinkTo; only the id and the name differ.
class MessageServerLinMove final : public MessageServerOf<MessageServerID::LinkMove, "MessageServerLinMove"> {
public:
    bool Load(CLoadArchive& ar) override;
    ObjectID Self;
    ObjectID Target;
    OuterPost Postion;
};

// Carries no object id: the object is known by the view and its old place there.
class MessageServerViewObjectChangePos final
    : public MessageServerOf<MessageServerID::ViewChange, "MessageServerViewObjectChangePos"> {
public:
    bool Load(CLoadArchive& ar) override;
    int ViewID = 0;
    int OldPos = 0;
    int NewPos = 0;
};

class MessageServerMoreObjectProp final
    : public MessageServerOf<MessageServerID::AllProp, "MessageServerMoreObjectProp"> {
public:
    bool Load(CLoadArchive& ar) override;
    // The number of entries waiting in LoadAr, sent as a signed 16-bit number. The handler reads
    // them in turn, and each has to be read to its end before the next can be.
    int Count = 0;
    CLoadArchive* LoadAr = nullptr;
};

class MessageServerAddMoreObject final
    : public MessageServerOf<MessageServerID::AddMoreObject, "MessageServerAddMoreObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    int Count = 0;
    CLoadArchive* LoadAr = nullptr;
};

// The batch form of MessageServerRemoveObject. The ids are fully decoded, so the list can be used
// without the reader.
class MessageServerRemoveMoreObject final
    : public MessageServerOf<MessageServerID::RemoveMoreObject, "MessageServerRemoveMoreObject"> {
public:
    bool Load(CLoadArchive& ar) override;
    void Reset2Cache() override { Removes.clear(); }
    std::vector<ObjectID> Removes;
};

class MessageServerNameList final : public MessageServerOf<MessageServerID::NameList, "MessageServerNameList"> {
public:
    bool Load(CLoadArchive& ar) override;
    // A flat list: the uuid of pair i is at 2 * i and its name at 2 * i + 1, so three names make
    // six values. Load clears it before reading.
    VarList NameVarList;
};

class MessageServerBattleStart final
    : public MessageServerOf<MessageServerID::BattleStart, "MessageServerBattleStart"> {
public:
    bool Load(CLoadArchive& ar) override;
    std::int64_t RoleUUID = 0;
    std::string AuthKey; // never logged
    std::string Address;
    int Port = 0;
    int BattleType = 0;
    int ReConnect = 0;
};

class MessageServerBattleOver final : public MessageServerOf<MessageServerID::BattleOver, "MessageServerBattleOver"> {
public:
    bool Load(CLoadArchive& ar) override;
};

class MessageServerRandomName final : public MessageServerOf<MessageServerID::RandomName, "MessageServerRandomName"> {
public:
    bool Load(CLoadArchive& ar) override;
    // Both lists are cleared, because a message may fill just one of them and the other would keep
    // its former names.
    void Reset2Cache() override
    {
        MaleNameList.clear();
        FemaleNameList.clear();
    }
    int Channel = 0;
    int Sex = 0;
    std::vector<std::string> MaleNameList;
    std::vector<std::string> FemaleNameList;
};

class MessageServerHeartbeat final : public MessageServerOf<MessageServerID::Heartbeat, "MessageServerHeartbeat"> {
public:
    bool Load(CLoadArchive& ar) override;
    std::int64_t ServerTimeStamp = 0;
};

class MessageServerReName final : public MessageServerOf<MessageServerID::ReName, "MessageServerReName"> {
public:
    bool Load(CLoadArchive& ar) override;
    std::int64_t UID = 0;
    std::string Name;
};

class MessageServerLogged final : public MessageServerOf<MessageServerID::Logged, "MessageServerLogged"> {
public:
    bool Load(CLoadArchive& ar) override;
};

// Unlike most messages here, this one arrives as one value list, so each field depends on its
// position in that list and not on a byte offset.
class MessageServerAccountInfo final
    : public MessageServerOf<MessageServerID::AccountInfo, "MessageServerAccountInfo"> {
public:
    bool Load(CLoadArchive& ar) override;
    int RoleNum = 0;
    int DailyTotalSec = 0;
    std::int64_t ServerTimeStamp = 0;
    int SceneId = 0;
    std::string Params;
};

} // namespace DruneEngine
