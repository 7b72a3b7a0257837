/*
 * Declares the receiving end of the network session: raw bytes enter through ProcessMessage and
 * come out as changes to the session, the scene and the server data. A table indexed by message id
 * leads to a callback that knows the message type, and each private handler takes one such type.
 * The class owns its tables, reader, buffer and counters, but only borrows the session, world,
 * scene, server data and message factory. The counters are read through messageTotalSize and Dump.
 */
#pragma once

#include "kernel/IDumpAble.h"
#include "kernel/hooks/LogicEvent.h"
#include "net/Archive.h"
#include "net/MessageFactory.h"
#include "net/ServerMessages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace DruneEngine {

class GameNetwork;
class GameObject;
class GameWorld;
class SceneFactory;
class ServerData;

// Turns one received message into a typed server message and applies it to the kernel: session data, objects,
// records, views, motion, links. Main thread only; one message at a time.
class MessageHandler final : public IDumpAble {
public:
    using MessageCallBack = std::function<void(std::span<const std::uint8_t> data)>;
    // Points to a member function that takes the loaded message by reference. The message is
    // pooled, so the reference is good only during the call.
    template <class T>
    using TMessageCallBack = void (MessageHandler::*)(T&);

    // Sets the length of both size arrays, and so the highest custom CommandID that is counted,
    // 2047.
    static constexpr int MaxCounterID = 2048;

    // The arguments are kept as references, so all three must outlive this object.
    MessageHandler(GameNetwork& session, GameWorld& world, MessageFactory& messageFactory);

    // `data` is the whole message, id byte first. A message that is empty, compressed badly, cut short or has no
    // handler is logged and dropped.
    void ProcessMessage(std::span<const std::uint8_t> data);

    // Registers `handler` under T's id, replacing an earlier one (which is logged).
    template <class T>
    void RegistCallBack(TMessageCallBack<T> handler);

    // Bytes received under this id, after decompression. An id outside 0 to 2047 throws
    // std::out_of_range; so does a negative one, which the cast turns into a huge index.
    std::int64_t messageTotalSize(int msgID) const { return m_MsgTotalSize.at(static_cast<std::size_t>(msgID)); }
    void Dump(VarList& result) const override;

private:
    void RegistAllMessages();
    void RegistCPMessages();
    template <class T>
    void Deliver(std::span<const std::uint8_t> data, TMessageCallBack<T> handler);

    GameObject* world() const;
    ObjectID worldID() const;
    void RaiseOnWorld(LogicEvent event, ObjectID sender, const IVarList& args = VarList::empty());
    std::int64_t localTimeStamp() const;
    GameObject* FindTarget(ObjectID id, int objectType) const;
    // The record of a record message's target, created when asked and missing; null when there is none.
    struct RecordTarget;
    bool FindRecordTarget(ObjectID id, int objectType, int index, const char* handlerName, RecordTarget& target);
    // Steps past one object's property and record blocks without applying them; false when they are damaged.
    bool SkipObjectBlocks(CLoadArchive& ar) const;

    // These handlers run from Deliver once Load has succeeded, so they do not check for missing
    // fields. A new one also needs its line in RegistAllMessages.
    void OnMessageServerInfo(MessageServerInfo& msg);
    void OnMessageServerSetVerify(MessageServerSetVerify& msg);
    void OnMessageServerSetEncode(MessageServerSetEncode& msg);
    void OnMessageServerErrorCode(MessageServerErrorCode& msg);
    void OnMessageServerLoginSucceed(MessageServerLoginSucceed& msg);
    void OnMessageServerIdle(MessageServerIdle& msg);
    void OnMessageServerQueue(MessageServerQueue& msg);
    void OnMessageServerTerminate(MessageServerTerminate& msg);
    void OnMessageServerPropTable(MessageServerPropTable& msg);
    void OnMessageServerRecordTable(MessageServerRecordTable& msg);
    void OnMessageServerEntryScene(MessageServerEntryScene& msg);
    void OnMessageServerExitScene(MessageServerExitScene& msg);
    void OnMessageServerAddObject(MessageServerAddObject& msg);
    void OnMessageServerRemoveObject(MessageServerRemoveObject& msg);
    void OnMessageServerSceneProperty(MessageServerSceneProperty& msg);
    void OnMessageServerObjectProperty(MessageServerObjectProperty& msg);
    void OnMessageServerRecordAddRow(MessageServerRecordAddRow& msg);
    void OnMessageServerRecordDelRow(MessageServerRecordDelRow& msg);
    void OnMessageServerRecordGrid(MessageServerRecordGrid& msg);
    void OnMessageServerRecordClear(MessageServerRecordClear& msg);
    void OnMessageServerCreateView(MessageServerCreateView& msg);
    void OnMessageServerDelView(MessageServerDelView& msg);
    void OnMessageServerAdjustView(MessageServerAdjustView& msg);
    void OnMessageServerViewProperty(MessageServerViewProperty& msg);
    void OnMessageServerViewAddObject(MessageServerViewAddObject& msg);
    void OnMessageServerViewRemoveObject(MessageServerViewRemoveObject& msg);
    void OnMessageServerSysInfo(MessageServerSysInfo& msg);
    void OnMessageServerCustom(MessageServerCustom& msg);
    void OnMessageServerLocation(MessageServerLocation& msg);
    void OnMessageServerMoving(MessageServerMoving& msg);
    void OnMessageServerMoreMoving(MessageServerMoreMoving& msg);
    void OnMessageServerLinkTo(MessageServerLinkTo& msg);
    void OnMessageServerUnlink(MessageServerUnlink& msg);
    void OnMessageServerLinMove(MessageServerLinMove& msg);
    void OnMessageServerViewObjectChangePos(MessageServerViewObjectChangePos& msg);
    void OnMessageServerMoreObjectProp(MessageServerMoreObjectProp& msg);
    void OnMessageServerAddMoreObject(MessageServerAddMoreObject& msg);
    void OnMessageServerRemoveMoreObject(MessageServerRemoveMoreObject& msg);
    void OnMessageServerNameList(MessageServerNameList& msg);
    void OnMessageServerBattleStart(MessageServerBattleStart& msg);
    void OnMessageServerBattleOver(MessageServerBattleOver& msg);
    void OnMessageServerRandomName(MessageServerRandomName& msg);
    void OnMessageServerHeartbeat(MessageServerHeartbeat& msg);
    void OnMessageServerReName(MessageServerReName& msg);
    void OnMessageServerLogged(MessageServerLogged& msg);
    void OnMessageServerAccountInfo(MessageServerAccountInfo& msg);

    GameNetwork& m_Session;
    GameWorld& m_GameWorld;
    SceneFactory& m_SceneFactory;
    ServerData& m_ServerData;
    MessageFactory& m_MessageFactory;
    // Shared by all messages. A handler must not call ProcessMessage, which would reload this
    // reader while the outer message may still depend on it.
    CLoadArchive m_Reader;
    // Holds the unpacked bytes of the current compressed message; the span given to the callback
    // points into it.
    std::vector<std::uint8_t> m_Decompressed;
    // Indexed by the id byte, so 256 slots cover each possible value. An empty slot means no
    // handler.
    std::array<MessageCallBack, 256> m_MessageCBSet;
    // Maps a compressed id to its plain id; 0 marks an id that is not a compressed form.
    std::array<std::uint8_t, 256> m_CPMessages{};
    // Sums by plain id. Nothing in this class resets them, so they cover its whole life.
    std::array<std::int64_t, MaxCounterID> m_MsgTotalSize{};
    // Sums by CommandID, counting the whole message with its id byte, and only for messages that
    // loaded completely.
    std::array<std::int64_t, MaxCounterID> m_CustomTotalSize{};
};

} // namespace DruneEngine
