/*
 * Unpacks, counts and dispatches server messages, then applies them to the session, the server
 * data or the scene. ProcessMessage takes the id from the first byte, decompresses if that id is a
 * compressed form, and calls the callback registered for the plain id. The callback runs Deliver,
 * which fills a pooled message through the shared m_Reader and passes it to its OnMessageServer
 * method. Handlers look up their target and skip the change when it is missing; many tell the
 * world object through RaiseOnWorld. Reader and decompression buffer are reused, so one message
 * has to be finished before the next begins.
 */
#include "net/MessageHandler.h"

#include "kernel/GameWorld.h"
#include "kernel/data/PropertyTable.h"
#include "kernel/data/RecordSet.h"
#include "kernel/data/ServerData.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/log/Debugger.h"
#include "kernel/motion/GameMotion.h"
#include "kernel/objects/GameObject.h"
#include "kernel/objects/SceneFactory.h"
#include "net/GameNetwork.h"
#include "net/PeerLog.h"
#include "net/QuickLZ.h"
#include "net/Verify.h"

namespace DruneEngine {

namespace {

// Keeps the decompression buffer from holding on to the memory of one huge message.
constexpr std::size_t KeptDecompressBytes = 1 << 20;
// A 16-bit property header keeps the index in its low 12 bits and the encoding in the 4 above, so
// indexes run from 0 to 4095 and encodings from 0 to 15.
constexpr int PropertyIndexBits = 12;

// Pairs a compressed message id with the id whose handler takes the unpacked bytes.
struct CompressedForm {
    MessageServerID compressed;
    MessageServerID plain;
};

// RegistCPMessages turns these rows into the lookup table. A compressed id without a row is
// treated as a plain one, and ends in the no-handler error unless a callback is registered for it.
constexpr CompressedForm CompressedForms[] = {
    {MessageServerID::CPCustom, MessageServerID::Custom},
    {MessageServerID::CPAddObject, MessageServerID::AddObject},
    {MessageServerID::CPRecordAddRow, MessageServerID::RecordAddRow},
    {MessageServerID::CPViewAdd, MessageServerID::ViewAdd},
    {MessageServerID::CPAllDest, MessageServerID::AllDest},
    {MessageServerID::CPAllProp, MessageServerID::AllProp},
    {MessageServerID::CPAddMoreObject, MessageServerID::AddMoreObject},
};

} // namespace

// Filled step by step by FindRecordTarget. When that returns true, object and recData are set, but
// record is still null if the object does not have the record yet.
struct MessageHandler::RecordTarget {
    GameObject* object = nullptr;
    const CRecData* recData = nullptr;
    std::shared_ptr<Record> record;
};

// The scene factory and the server data are fetched from the world once, so they have to stay the
// same objects for the life of the handler. Both tables are filled here, so ProcessMessage can be
// called right after construction.
MessageHandler::MessageHandler(GameNetwork& session, GameWorld& world, MessageFactory& messageFactory)
    : m_Session(session), m_GameWorld(world), m_SceneFactory(world.sceneFactory()), m_ServerData(world.serverData()),
      m_MessageFactory(messageFactory)
{
    RegistAllMessages();
    RegistCPMessages();
}

// T is deduced from the parameter of the member function, so a call names only the handler and
// cannot pair it with the id of another message type.
template <class T>
void MessageHandler::RegistCallBack(TMessageCallBack<T> handler)
{
    const int msgID = MessageFactory::GetMsgID<T>();
    // at() throws std::out_of_range for an id outside 0 to 255, so a wrong id shows at
    // registration and not at the first message.
    MessageCallBack& slot = m_MessageCBSet.at(static_cast<std::size_t>(msgID));
    if (slot)
        Debugger::LogError(Base::Format("[MessageHandlers:RegistHandle<T>]already regist handle {0}", msgID));
    // The lambda hides T, which lets callbacks for different message types share one array. It
    // holds `this`, so it must not outlive the handler.
    slot = [this, handler](std::span<const std::uint8_t> data) { Deliver<T>(data, handler); };
}

// A message type absent from this list leaves its slot empty, and ProcessMessage then logs and
// drops it. The order of the calls does not matter as long as the ids differ.
void MessageHandler::RegistAllMessages()
{
    RegistCallBack(&MessageHandler::OnMessageServerInfo);
    RegistCallBack(&MessageHandler::OnMessageServerSetVerify);
    RegistCallBack(&MessageHandler::OnMessageServerSetEncode);
    RegistCallBack(&MessageHandler::OnMessageServerErrorCode);
    RegistCallBack(&MessageHandler::OnMessageServerLoginSucceed);
    RegistCallBack(&MessageHandler::OnMessageServerIdle);
    RegistCallBack(&MessageHandler::OnMessageServerQueue);
    RegistCallBack(&MessageHandler::OnMessageServerTerminate);
    RegistCallBack(&MessageHandler::OnMessageServerPropTable);
    RegistCallBack(&MessageHandler::OnMessageServerRecordTable);
    RegistCallBack(&MessageHandler::OnMessageServerEntryScene);
    RegistCallBack(&MessageHandler::OnMessageServerExitScene);
    RegistCallBack(&MessageHandler::OnMessageServerAddObject);
    RegistCallBack(&MessageHandler::OnMessageServerRemoveObject);
    RegistCallBack(&MessageHandler::OnMessageServerSceneProperty);
    RegistCallBack(&MessageHandler::OnMessageServerObjectProperty);
    RegistCallBack(&MessageHandler::OnMessageServerRecordAddRow);
    RegistCallBack(&MessageHandler::OnMessageServerRecordDelRow);
    RegistCallBack(&MessageHandler::OnMessageServerRecordGrid);
    RegistCallBack(&MessageHandler::OnMessageServerRecordClear);
    RegistCallBack(&MessageHandler::OnMessageServerCreateView);
    RegistCallBack(&MessageHandler::OnMessageServerDelView);
    RegistCallBack(&MessageHandler::OnMessageServerAdjustView);
    RegistCallBack(&MessageHandler::OnMessageServerViewProperty);
    RegistCallBack(&MessageHandler::OnMessageServerViewAddObject);
    RegistCallBack(&MessageHandler::OnMessageServerViewRemoveObject);
    RegistCallBack(&MessageHandler::OnMessageServerSysInfo);
    RegistCallBack(&MessageHandler::OnMessageServerCustom);
    RegistCallBack(&MessageHandler::OnMessageServerLocation);
    RegistCallBack(&MessageHandler::OnMessageServerMoving);
    RegistCallBack(&MessageHandler::OnMessageServerMoreMoving);
    RegistCallBack(&MessageHandler::OnMessageServerLinkTo);
    RegistCallBack(&MessageHandler::OnMessageServerUnlink);
    RegistCallBack(&MessageHandler::OnMessageServerLinMove);
    RegistCallBack(&MessageHandler::OnMessageServerViewObjectChangePos);
    RegistCallBack(&MessageHandler::OnMessageServerMoreObjectProp);
    RegistCallBack(&MessageHandler::OnMessageServerAddMoreObject);
    RegistCallBack(&MessageHandler::OnMessageServerRemoveMoreObject);
    RegistCallBack(&MessageHandler::OnMessageServerNameList);
    RegistCallBack(&MessageHandler::OnMessageServerBattleStart);
    RegistCallBack(&MessageHandler::OnMessageServerBattleOver);
    RegistCallBack(&MessageHandler::OnMessageServerRandomName);
    RegistCallBack(&MessageHandler::OnMessageServerHeartbeat);
    RegistCallBack(&MessageHandler::OnMessageServerReName);
    RegistCallBack(&MessageHandler::OnMessageServerLogged);
    RegistCallBack(&MessageHandler::OnMessageServerAccountInfo);
}

// Ids not listed keep the value 0, which ProcessMessage reads as "not compressed". A plain id of 0
// could therefore not be the target of a compressed form.
void MessageHandler::RegistCPMessages()
{
    for (const CompressedForm form : CompressedForms)
        m_CPMessages[static_cast<std::size_t>(form.compressed)] = static_cast<std::uint8_t>(form.plain);
}

// ---- Dispatch

void MessageHandler::ProcessMessage(std::span<const std::uint8_t> data)
{
    if (data.empty()) {
        PeerLog::Error("[MessageHandler:ProcessMessage]empty message dropped");
        return;
    }
    // One byte, so msgID lies between 0 and 255 and can index the 256-entry tables without a
    // check.
    int msgID = data[0];
    if (const int plain = m_CPMessages[static_cast<std::size_t>(msgID)]; plain != 0) {
        // Damaged input makes the decompressor throw. Catching it here costs one message and keeps
        // the exception from reaching the caller.
        try {
            QuickLZForDrune::decompress(data, m_Decompressed);
        } catch (const std::exception& fault) {
            PeerLog::Error(Base::Format("[MessageHandler:ProcessMessage]compressed message {0} dropped: {1}", msgID,
                                        fault.what()));
            return;
        }
        // From here on the message looks as if it had arrived plain: counters and handler see the
        // plain id and the unpacked bytes. `data` now points into m_Decompressed, which must stay
        // unchanged until the callback returns.
        msgID = plain;
        data = m_Decompressed;
    }
    // Counted before dispatch, so messages that have no handler or are cut short are included.
    // Compressed ones count at their unpacked size: 300 bytes that unpack to 2000 add 2000 under
    // the plain id.
    m_MsgTotalSize[static_cast<std::size_t>(msgID)] += static_cast<std::int64_t>(data.size());
    if (const MessageCallBack& callback = m_MessageCBSet[static_cast<std::size_t>(msgID)])
        callback(data);
    else
        PeerLog::Error(Base::Format("[MessageHandler:ProcessMessage]can't find messange hook {0}", msgID));
    // This has to wait until the callback is done, since `data` may point into the buffer.
    // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
    // A buffer of 3 MiB is released; one of exactly 1 MiB stays.
    if (m_Decompressed.capacity() > KeptDecompressBytes)
        std::vector<std::uint8_t>().swap(m_Decompressed);
}

// The lease hands the message back to the factory on every way out, the early return and an
// exception included. A handler must therefore copy whatever it wants to keep from the message.
template <class T>
void MessageHandler::Deliver(std::span<const std::uint8_t> data, TMessageCallBack<T> handler)
{
    // Starts at offset 1 to step over the id byte, which the unpacked form of a compressed message
    // has to carry as well.
    m_Reader.Load(data, 1, static_cast<int>(data.size()));
    const MessageFactory::Lease<T> message(m_MessageFactory, m_MessageFactory.Create<T>(T::MessageID));
    if (!message->Load(m_Reader)) {
        // Its fields would be partly those of the previous message of this kind.
        PeerLog::Error(Base::Format("[MessageHandler:ProcessMessage]{0} is cut short; dropped.", T::TypeName));
        return;
    }
    // Compiled for the custom message alone, so other types need no CommandID. The id comes from
    // the message and is range checked before it indexes the counters; one outside 0 to 2047 is
    // delivered but not counted.
    if constexpr (std::is_same_v<T, MessageServerCustom>) {
        if (message->CommandID >= 0 && message->CommandID < MaxCounterID)
            m_CustomTotalSize[static_cast<std::size_t>(message->CommandID)] += static_cast<std::int64_t>(data.size());
    }
    (this->*handler)(*message);
}

// Appends labels and numbers to `result` and leaves out counters that are 0. The property sizes
// come from PropertyTable itself, so they are not tied to this handler.
void MessageHandler::Dump(VarList& result) const
{
    result << "---------------------Message Handle Size "
           << "Begin--------------------------";
    for (std::size_t id = 0; id < m_MsgTotalSize.size(); ++id) {
        if (m_MsgTotalSize[id] > 0)
            result << ToString(static_cast<MessageServerID>(id)) + ": " << m_MsgTotalSize[id];
    }
    result << "---------------------Message Handle Size "
           << "End--------------------------"
           << "---------------------Message Prop Size "
           << "Begin--------------------------";
    for (const auto& [name, count] : PropertyTable::propTotalSize()) {
        if (count > 0)
            result << name + ": " << count;
    }
    result << "---------------------Message Prop Size "
           << "End--------------------------"
           << "---------------------Message Custom Size "
           << "Begin--------------------------";
    for (std::size_t id = 0; id < m_CustomTotalSize.size(); ++id) {
        if (m_CustomTotalSize[id] > 0)
            result << std::to_string(id) + ": " << m_CustomTotalSize[id];
    }
    result << "---------------------Message Custom Size "
           << "End--------------------------";
}

// ---- Helpers

GameObject* MessageHandler::world() const
{
    return m_SceneFactory.world();
}

// Without a world object this gives a default ObjectID, so callers can name a sender without a
// check of their own.
ObjectID MessageHandler::worldID() const
{
    const GameObject* object = world();
    return object ? object->objectID() : ObjectID();
}

// With no world object the event is dropped without a log line. A handler whose data must survive
// that has to store it besides raising the event.
void MessageHandler::RaiseOnWorld(LogicEvent event, ObjectID sender, const IVarList& args)
{
    if (GameObject* object = world())
        object->SendEvent(event, sender, args);
}

std::int64_t MessageHandler::localTimeStamp() const
{
    return m_GameWorld.localSystem().GetLocalTimeStamp();
}

// The type number comes from a message, so it is checked before the cast: valid values run from 0
// up to, but not including, ObjectType::Max. A bad type gives null, which callers treat like a
// missing object.
GameObject* MessageHandler::FindTarget(ObjectID id, int objectType) const
{
    if (objectType < 0 || objectType >= static_cast<int>(ObjectType::Max))
        return nullptr;
    return m_SceneFactory.FindWithType(id, static_cast<ObjectType>(objectType));
}

// False means there is nothing to work on: the object is missing, or `index` has no record
// description, and only the second is logged. True does not promise a record. target.record is
// null when the object has none of that name, so callers test it or, for RecordAddRow, create it.
bool MessageHandler::FindRecordTarget(ObjectID id, int objectType, int index, const char* handlerName,
                                      RecordTarget& target)
{
    target.object = FindTarget(id, objectType);
    if (!target.object)
        return false;
    target.recData = m_ServerData.GetRecData(index);
    if (!target.recData) {
        PeerLog::Error(Base::Format("[MessageHandler:OnMessageServer{0}] can't find rec data {1}", handlerName, index));
        return false;
    }
    target.record = target.object->records().RawFindRecord(target.recData->RecName);
    return true;
}

// Reads values only to move the archive on: a 16-bit count, that many properties, then the
// records. The position of `ar` changes even on failure, so a caller that still needs the old one
// passes a copy.
bool MessageHandler::SkipObjectBlocks(CLoadArchive& ar) const
{
    std::int16_t count = 0;
    if (!ar.ReadInt16(count))
        return false;
    // A count of 0 or less reads no properties and goes straight on to the records.
    for (; count > 0; --count) {
        std::int16_t header = 0;
        if (!ar.ReadInt16(header))
            return false;
        // The unsigned cast keeps a header with its top bit set from shifting in the sign. For
        // -4091, which is 0xF005, the shift gives encoding 15 and the mask on the next line gives
        // index 5; a signed shift would give -1.
        const auto encoding = static_cast<NetworkDataType>(static_cast<std::uint16_t>(header) >> PropertyIndexBits);
        const CPropData* prop = m_ServerData.GetPropData(header & ((1 << PropertyIndexBits) - 1));
        Var ignored;
        // The value can only be stepped over when its type is known. With an unknown index the
        // start of the next property cannot be found, so the whole entry counts as damaged.
        if (!prop || !ar.ReadVar(prop->PropType, nullptr, ignored, encoding))
            return false;
    }
    return RecordSet::LoadRecordFromArchive(ar);
}

// ---- Session and account

void MessageHandler::OnMessageServerInfo(MessageServerInfo& msg)
{
    m_ServerData.connectFlag = msg.ConnectFlag;
    Debugger::LogInfoF("[MessageHandler:OnMessageServerInfo]connect flag is {0}.", msg.ConnectFlag);
}

void MessageHandler::OnMessageServerSetVerify(MessageServerSetVerify&) {}

// Verify gets the new values before SendEncode is called, and only if the session has a Verify
// object and openVerify() is true. SendEncode is called in either case.
void MessageHandler::OnMessageServerSetEncode(MessageServerSetEncode& msg)
{
    if (Verify* verify = m_Session.verify(); verify && m_Session.openVerify())
        verify->ChangeEncode(msg.DynamicKey, msg.EncodeId, msg.Cond);
    m_Session.SendEncode(msg.Address, msg.Info);
    if (!m_ServerData.account.empty())
        Debugger::LogDebugF("[MessageHandler:OnMessageServerSetEncode]account {0} encode id {1}", m_ServerData.account,
                            msg.EncodeId);
}

// The code is stored whether or not a world object exists, so it can still be read from the server
// data when the event has no receiver.
void MessageHandler::OnMessageServerErrorCode(MessageServerErrorCode& msg)
{
    m_ServerData.lastErrorCode = msg.ErrorCode;
    VarList args;
    args << msg.ErrorCode << msg.Args;
    RaiseOnWorld(LogicEvent::OnServerError, worldID(), args);
}

void MessageHandler::OnMessageServerLoginSucceed(MessageServerLoginSucceed& msg)
{
    m_ServerData.roles = msg.Roles;
    RaiseOnWorld(LogicEvent::OnRoleList, worldID());
}

void MessageHandler::OnMessageServerIdle(MessageServerIdle& msg)
{
    m_Session.SendIdle(msg.ServerTimeStamp);
}

void MessageHandler::OnMessageServerQueue(MessageServerQueue& msg)
{
    RaiseOnWorld(LogicEvent::OnQueue, worldID(), VarList{msg.QueueId, msg.Position, msg.QueueTime});
}

// Shares lastErrorCode with OnMessageServerErrorCode, so the later message of either kind
// overwrites the value.
void MessageHandler::OnMessageServerTerminate(MessageServerTerminate& msg)
{
    m_ServerData.lastErrorCode = msg.Result;
    RaiseOnWorld(LogicEvent::OnServerClose, ObjectID(), VarList{msg.Result});
}

// SkipObjectBlocks resolves property indexes through this table, so it has to arrive before
// messages that add several objects at once.
void MessageHandler::OnMessageServerPropTable(MessageServerPropTable& msg)
{
    m_ServerData.SetPropDatas(msg.PropList);
}

// FindRecordTarget resolves the index in a record message through this table, so it has to arrive
// before the record messages.
void MessageHandler::OnMessageServerRecordTable(MessageServerRecordTable& msg)
{
    m_ServerData.SetRecDatas(msg.RecList);
}

void MessageHandler::OnMessageServerSysInfo(MessageServerSysInfo& msg)
{
    RaiseOnWorld(LogicEvent::OnServerInfo, worldID(), VarList{msg.InfoType, msg.Content});
}

void MessageHandler::OnMessageServerNameList(MessageServerNameList& msg)
{
    const VarList& names = msg.NameVarList;
    if (names.count() < 2)
        return;
    // The list holds pairs of id and name, one event per pair. With 5 values the events use 0 and
    // 1, then 2 and 3, and the last value is ignored. world() is asked again on each turn, so the
    // loop stops if the world object goes away in between.
    for (int i = 0; i + 1 < names.count() && world(); i += 2)
        RaiseOnWorld(LogicEvent::OnRoleName, ObjectID(), VarList{names.GetInt64(i), names.GetString(i + 1)});
}

void MessageHandler::OnMessageServerBattleStart(MessageServerBattleStart& msg)
{
    RaiseOnWorld(LogicEvent::OnBattleStart, worldID(),
                 VarList{msg.RoleUUID, msg.AuthKey, msg.Address, msg.Port, msg.BattleType, msg.ReConnect});
}

void MessageHandler::OnMessageServerBattleOver(MessageServerBattleOver&)
{
    RaiseOnWorld(LogicEvent::OnBattleOver, worldID());
}

void MessageHandler::OnMessageServerRandomName(MessageServerRandomName& msg)
{
    // The lists stay in the server data between messages, so without clearing them the new names
    // would be added to the old ones.
    m_ServerData.randomMaleNameList.Clear();
    m_ServerData.randomFemaleNameList.Clear();
    for (const std::string& name : msg.MaleNameList)
        m_ServerData.randomMaleNameList.AddString(name);
    for (const std::string& name : msg.FemaleNameList)
        m_ServerData.randomFemaleNameList.AddString(name);
    RaiseOnWorld(LogicEvent::OnRandomName, worldID(), VarList{msg.Channel, msg.Sex});
}

void MessageHandler::OnMessageServerHeartbeat(MessageServerHeartbeat& msg)
{
    m_Session.ProcessHeartbeat(msg.ServerTimeStamp);
}

void MessageHandler::OnMessageServerReName(MessageServerReName& msg)
{
    if (world())
        RaiseOnWorld(LogicEvent::OnRoleName, ObjectID(), VarList{msg.UID, msg.Name});
}

void MessageHandler::OnMessageServerLogged(MessageServerLogged&)
{
    if (world())
        RaiseOnWorld(LogicEvent::OnLogged, ObjectID());
}

void MessageHandler::OnMessageServerAccountInfo(MessageServerAccountInfo& msg)
{
    if (!world())
        return;
    // Server time minus local time, so adding it to a later local stamp gives server time again:
    // 10500 from the server at local 10000 stores 500. The SERVER_TIME custom message writes the
    // same field.
    m_ServerData.serverDiffTimeStamp = msg.ServerTimeStamp - localTimeStamp();
    RaiseOnWorld(LogicEvent::OnAccountInfo, ObjectID(),
                 VarList{msg.RoleNum, msg.DailyTotalSec, msg.SceneId, msg.Params});
}

// ---- Scene and objects

void MessageHandler::OnMessageServerEntryScene(MessageServerEntryScene& msg)
{
    if (m_ServerData.isGameReady) {
        m_SceneFactory.CreateScene(*msg.PropAR, msg.PlayerId);
        return;
    }
    // The message goes back to its pool when Deliver ends, so the session gets a copy of its own.
    // The hold and the stop both come before the event, so a receiver that answers at once finds
    // them in place.
    m_Session.HoldEntry(msg.CloneHeld());
    m_Session.SetStopProcessMessage(true);
    RaiseOnWorld(LogicEvent::OnPrepareGame, ObjectID());
}

void MessageHandler::OnMessageServerExitScene(MessageServerExitScene&)
{
    m_SceneFactory.DestroyScene();
}

void MessageHandler::OnMessageServerAddObject(MessageServerAddObject& msg)
{
    m_SceneFactory.CreateObjectInScene(msg.ObjID, *msg.PropAR, msg.Pos, msg.Dest);
}

void MessageHandler::OnMessageServerRemoveObject(MessageServerRemoveObject& msg)
{
    if (GameObject* object = m_SceneFactory.Find(msg.ObjID))
        object->DestroySelf();
}

void MessageHandler::OnMessageServerSceneProperty(MessageServerSceneProperty& msg)
{
    if (GameObject* scene = m_SceneFactory.currentScene())
        scene->properties().LoadPropFromArchive(*msg.PropAR);
}

void MessageHandler::OnMessageServerObjectProperty(MessageServerObjectProperty& msg)
{
    if (GameObject* target = FindTarget(msg.ObjID, msg.ObjectType))
        target->properties().LoadPropFromArchive(*msg.PropAR);
}

// The entries follow one another without a length, so each has to be read to its end before the
// next can be found. Entries already applied stay applied when a later one fails.
void MessageHandler::OnMessageServerMoreObjectProp(MessageServerMoreObjectProp& msg)
{
    for (int i = 0; i < msg.Count; ++i) {
        ObjectID id;
        if (!msg.LoadAr->ReadObject(id))
            return;
        GameObject* target = m_SceneFactory.Find(id);
        // The properties of an unknown object are loaded into the null object. That consumes their
        // bytes, so the entries behind them can still be applied.
        if (!target)
            target = m_SceneFactory.nullObject();
        // The rest would be read from the middle of this entry.
        if (!target || !target->properties().LoadPropFromArchive(*msg.LoadAr)) {
            PeerLog::Error(Base::Format("[MessageHandler:OnMessageServerMoreObjectProp]entry {0} of {1} for {2} "
                                        "could not be read; the rest is dropped.",
                                        i, msg.Count, id.ToString()));
            return;
        }
    }
}

void MessageHandler::OnMessageServerAddMoreObject(MessageServerAddMoreObject& msg)
{
    CLoadArchive& ar = *msg.LoadAr;
    for (int i = 0; i < msg.Count; ++i) {
        ObjectID id;
        OuterPost pos;
        OuterDest dest;
        if (!ar.ReadObject(id) || !pos.LoadHalf(ar) || !dest.LoadHalf(ar))
            return;
        // The probe is a second reader at the same place. It finds the end of this entry without
        // creating anything, and the position of `ar` after creation is compared with it. If the
        // probe stops at 96 and `ar` at 70, the next id would be read from inside this entry.
        CLoadArchive probe = ar;
        const bool readable = SkipObjectBlocks(probe);
        m_SceneFactory.CreateObjectInScene(id, ar, pos, dest);
        // An object that waits for delayed creation has read its blocks too; one that failed may not have.
        if (!readable || ar.GetOffset() != probe.GetOffset()) {
            PeerLog::Error(Base::Format("[MessageHandler:OnMessageServerAddMoreObject]entry {0} of {1} for {2} "
                                        "could not be read; the rest is dropped.",
                                        i, msg.Count, id.ToString()));
            return;
        }
    }
}

void MessageHandler::OnMessageServerRemoveMoreObject(MessageServerRemoveMoreObject& msg)
{
    for (const ObjectID id : msg.Removes) {
        if (GameObject* object = m_SceneFactory.Find(id))
            object->DestroySelf();
    }
}

// ---- Records

void MessageHandler::OnMessageServerRecordAddRow(MessageServerRecordAddRow& msg)
{
    RecordTarget target;
    if (!FindRecordTarget(msg.ObjID, msg.ObjectType, msg.Index, "RecordAddRow", target))
        return;
    // Remembered because target.record is filled in next, while the string container and the event
    // below depend on whether the record is new.
    const bool created = !target.record;
    if (created)
        target.record = target.object->records().AddRecord(*target.recData);
    if (!target.record)
        return;
    const std::shared_ptr<StringContainer> strings = created ? target.object->properties().stringContainer() : nullptr;
    // A row of a record without columns takes no bytes, so a message of a few bytes could add rows without end.
    const bool fillable = target.record->colCount() > 0;
    if (!fillable && msg.RowCount > 0)
        PeerLog::Error(Base::Format("[MessageHandler:OnMessageServerRecordAddRow]record {0} has no columns; its {1} "
                                    "rows were dropped",
                                    target.recData->RecName, msg.RowCount));
    // Rows go to consecutive positions and are read in turn from the same archive: RowIndex 4 with
    // RowCount 3 adds rows 4, 5 and 6.
    for (int i = 0; fillable && i < msg.RowCount; ++i) {
        if (!target.record->AddRow(msg.RowIndex + i, *msg.PropAR, strings))
            return;
    }
    // Raised after the rows are in, so a receiver finds the new record filled. Adding rows to an
    // existing record does not raise it.
    if (created && target.object->isAlive())
        target.object->SendEvent(LogicEvent::OnRecordCreate, ObjectID(), VarList{target.recData->RecName});
}

void MessageHandler::OnMessageServerRecordDelRow(MessageServerRecordDelRow& msg)
{
    RecordTarget target;
    if (FindRecordTarget(msg.ObjID, msg.ObjectType, msg.Index, "RecordDelRow", target) && target.record)
        target.record->RemoveRow(msg.Row);
}

void MessageHandler::OnMessageServerRecordGrid(MessageServerRecordGrid& msg)
{
    RecordTarget target;
    if (!FindRecordTarget(msg.ObjID, msg.ObjectType, msg.Index, "RecordGrid", target) || !target.record)
        return;
    const std::span<Var> row = target.record->GetRowVars(msg.Row);
    // `row` points at the live cells, which the loop below overwrites, so the old values are
    // copied first.
    const std::vector<Var> old(row.begin(), row.end());
    for (int i = 0; i < msg.Count; ++i) {
        if (!target.record->SetVarFromArchive(*msg.PropAR))
            return;
    }
    // One call covers the message, however many cells it carried, and passes the whole row as it
    // was before.
    target.record->ExecuteHooks(RecOPType::RowValueChange, msg.Row, 0, old);
}

void MessageHandler::OnMessageServerRecordClear(MessageServerRecordClear& msg)
{
    RecordTarget target;
    if (FindRecordTarget(msg.ObjID, msg.ObjectType, msg.Index, "RecordClear", target) && target.record)
        target.record->Clear();
}

// ---- Views

void MessageHandler::OnMessageServerCreateView(MessageServerCreateView& msg)
{
    // A view still open under this id is told to go before the new one is created, so the new view
    // does not inherit its contents.
    if (GameObject* existing = m_SceneFactory.FindView(msg.ViewID))
        existing->DestroySelf();
    m_SceneFactory.CreateView(msg.ViewID, msg.Capacity, *msg.PropAR);
}

void MessageHandler::OnMessageServerDelView(MessageServerDelView& msg)
{
    if (GameObject* view = m_SceneFactory.FindView(msg.ViewID))
        view->DestroySelf();
}

void MessageHandler::OnMessageServerAdjustView(MessageServerAdjustView& msg)
{
    if (GameObject* view = m_SceneFactory.FindView(msg.ViewID))
        view->AdjustCapacity(msg.Capacity);
}

void MessageHandler::OnMessageServerViewProperty(MessageServerViewProperty& msg)
{
    if (GameObject* view = m_SceneFactory.FindView(msg.ViewID))
        view->properties().LoadPropFromArchive(*msg.PropAR);
}

void MessageHandler::OnMessageServerViewAddObject(MessageServerViewAddObject& msg)
{
    m_SceneFactory.CreateObjectInView(msg.ViewID, msg.Pos, *msg.PropAR);
}

void MessageHandler::OnMessageServerViewRemoveObject(MessageServerViewRemoveObject& msg)
{
    if (GameObject* object = m_SceneFactory.FindObjectInView(msg.ViewID, msg.Pos))
        object->DestroySelf();
}

void MessageHandler::OnMessageServerViewObjectChangePos(MessageServerViewObjectChangePos& msg)
{
    GameObject* object = m_SceneFactory.FindObjectInView(msg.ViewID, msg.OldPos);
    // The move is asked of the parent, which places its children. A missing object, or one without
    // a parent, is left alone.
    if (GameObject* parent = object ? object->rawParent() : nullptr)
        parent->ChangeChild(*object, msg.NewPos);
}

// ---- Custom messages

void MessageHandler::OnMessageServerCustom(MessageServerCustom& msg)
{
    // The ready message is handled here and also passed on to the world object below, while the
    // time message returns early and is not passed on.
    if (msg.CommandID == ServerCustomID::SERVER_CUSTOMMSG_SERVER_READY) {
        if (GameObject* player = m_SceneFactory.mainPlayer()) {
            // The flag is sent before it is cleared, so the first event carries the value it had
            // until then. With no main player it is left untouched, and a ready message that comes
            // too early does not use it up.
            player->SendEvent(LogicEvent::OnMainPlayerReady, ObjectID(), VarList{m_SceneFactory.isFirstReady});
            m_SceneFactory.isFirstReady = false;
        }
    } else if (msg.CommandID == ServerCustomID::SERVER_CUSTOMMSG_SERVER_TIME) {
        const VarList& args = msg.Args;
        // The arguments have a fixed order: the time stamp at 0, then weekday, year, month, day,
        // hour, minutes and seconds at 1 to 7.
        m_ServerData.serverDiffTimeStamp = args.GetInt64(0) - localTimeStamp();
        m_ServerData.weekday = args.GetInt32(1);
        m_ServerData.year = args.GetInt32(2);
        m_ServerData.month = args.GetInt32(3);
        m_ServerData.day = args.GetInt32(4);
        m_ServerData.hour = args.GetInt32(5);
        m_ServerData.minutes = args.GetInt32(6);
        m_ServerData.seconds = args.GetInt32(7);
        return;
    }
    if (GameObject* object = world())
        object->SendCustom(msg.CommandID, ObjectID(), msg.Args);
}

// ---- Motion and links

void MessageHandler::OnMessageServerLocation(MessageServerLocation& msg)
{
    GameObject* object = m_SceneFactory.Find(msg.ObjID);
    // An object that is not found and one without a GameMotion are both skipped without a log
    // line.
    if (GameMotion* motion = object ? object->gameMotion() : nullptr)
        motion->ForceLocate(msg.Pos);
}

void MessageHandler::OnMessageServerMoving(MessageServerMoving& msg)
{
    GameObject* object = m_SceneFactory.Find(msg.ObjID);
    if (GameMotion* motion = object ? object->gameMotion() : nullptr)
        motion->ServerMoving(msg.Pos, msg.Dest);
}

void MessageHandler::OnMessageServerMoreMoving(MessageServerMoreMoving& msg)
{
    // Load has already read the whole list, so an entry without a usable object is skipped and the
    // others still apply.
    for (const MessageServerMoreMoving::MovingInfo& info : msg.MovingList) {
        GameObject* object = m_SceneFactory.Find(info.ObjID);
        if (GameMotion* motion = object ? object->gameMotion() : nullptr)
            motion->ServerMoving(info.Pos, info.Dest);
    }
}

void MessageHandler::OnMessageServerLinkTo(MessageServerLinkTo& msg)
{
    if (GameObject* object = m_SceneFactory.Find(msg.Self))
        object->LinkTo(msg.Target, msg.Postion);
}

void MessageHandler::OnMessageServerUnlink(MessageServerUnlink& msg)
{
    if (GameObject* object = m_SceneFactory.Find(msg.ObjID))
        object->UnLink();
}

// Has the same effect as OnMessageServerLinkTo: the object is linked to the target at the given
// position.
void MessageHandler::OnMessageServerLinMove(MessageServerLinMove& msg)
{
    if (GameObject* object = m_SceneFactory.Find(msg.Self))
        object->LinkTo(msg.Target, msg.Postion);
}

} // namespace DruneEngine
