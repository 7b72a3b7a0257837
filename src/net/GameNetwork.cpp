/*
 * Runs a game session over a replaceable NetClient. Outgoing messages go through Send, which
 * checks, packs and encodes them in one shared archive, and SendFrame, which escapes and
 * terminates the bytes. Incoming frames arrive in OnRecieve and are either held or unescaped,
 * decoded and dispatched by ProcessMsg. Update drives the client and then the heartbeat, silence
 * and traffic timers. A callback may close or replace the connection at many points, so methods
 * work on a local copy of the client pointer and re-check the member afterwards.
 */
#include "net/GameNetwork.h"

#include "kernel/Const.h"
#include "kernel/GameWorld.h"
#include "kernel/data/ServerData.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/log/Debugger.h"
#include "kernel/objects/SceneFactory.h"
#include "net/ClientMessages.h"
#include "net/PeerLog.h"
#include "net/ServerMessages.h"
#include "net/Verify.h"

#include <functional>
#include <utility>

namespace DruneEngine {

namespace {

// Two EndBytes in a row close a frame. A MidByte is put after each EndByte of the payload, so the
// payload can never contain that pair itself.
constexpr std::uint8_t EndByte = Const::MESSAGE_END_SUFFIX;
constexpr std::uint8_t MidByte = Const::MESSAGE_MID_SUFFIX;

} // namespace

// The handler receives the receive factory by reference, so that factory must stay declared before
// it in the class. A null verifier leaves m_Verify empty, which VerifyMissing reports later.
GameNetwork::GameNetwork(GameWorld& world, std::shared_ptr<IVerify> verifier)
    : m_GameWorld(world), m_MessageHandle(*this, world, m_RecvMessageFactory),
      m_Verify(verifier ? std::make_unique<Verify>(std::move(verifier)) : nullptr)
{}

// Defined here because the header only forward-declares Verify and the entry message, and
// unique_ptr needs complete types to destroy them.
GameNetwork::~GameNetwork()
{
    // The client outlives this only if a caller still holds it; it must not call back into a dead session.
    if (m_NetClient)
        m_NetClient->SetListener(nullptr);
}

// ---- Connections

void GameNetwork::Connect(std::string_view ip, int port)
{
    if (m_NetClient) {
        // OnClose reads this flag, so replacing a connection on purpose does not reach the world
        // as a lost server.
        m_SendCloseEvent = false;
        CloseClient("[Net Info]New Connect Clean");
        m_SendCloseEvent = true;
    }
    m_ServerIP = ip;
    m_Port = port;
    m_Ping = 0;
    NewClient();
}

void GameNetwork::NewClient()
{
    // Runs even when Connect has just closed a client or there was none: held frames, timers and
    // statistics from earlier must not leak into the new session.
    CloseClient("[Net Info]New Connect Clean");
    m_NetClient = std::make_shared<NetClient>();
    m_NetClient->SetListener(this);
    // The listener is already set, so a callback during Connect may reset the member; this copy
    // keeps the client alive until the call returns.
    const auto client = m_NetClient;
    client->Connect(m_ServerIP, m_Port);
    Debugger::LogDebug(Base::Format("[Net Info]Create new net client ip:{0} port:{1}", m_ServerIP, m_Port));
}

// Also valid without a client, when it only resets the session state. If Close reports back
// through OnClose, this method is entered again with m_NetClient still set, so NetClient has to
// tolerate a repeated Close.
void GameNetwork::CloseClient(std::string_view reason)
{
    if (const std::shared_ptr<NetClient> closing = m_NetClient) {
        closing->Close(std::string(reason));
        // A disconnect listener may have opened a new connection meanwhile: that one stays.
        if (m_NetClient && m_NetClient != closing)
            return;
        m_NetClient.reset();
    }
    // Frames still held are discarded, and the stop flag is lifted so that the next session does
    // not start out holding its messages. m_DeliveryDepth is left alone, since a message handler
    // may be the caller.
    m_StopProcessMessage = false;
    m_WaitProcessMessages.clear();
    m_HeldBytes = 0;
    ClearHeartbeatData();
    CleanNoResponseData();
    CleanStatData();
    Debugger::LogDebug("[Net Info]Close client");
}

void GameNetwork::OnConnected()
{
    Debugger::LogDebug("[Net Info]net client connected.");
}

void GameNetwork::OnClose(const std::string& reason)
{
    Debugger::LogDebug("[Net Info]net client disconnect.");
    // The session is torn down before the event goes out, so a handler of the event finds no
    // connection and may call Connect at once.
    CloseClient(reason);
    if (!m_SendCloseEvent)
        return;
    // Without a world object the event is dropped.
    if (GameObject* world = m_GameWorld.sceneFactory().world())
        world->SendEvent(LogicEvent::OnServerDisconnect, ObjectID(), VarList{reason});
}

void GameNetwork::Update()
{
    if (const auto client = m_NetClient)
        client->Update();
    UpdateHeartbeat();
    UpdateNoResponse();
    // A length of 0 counts no message but lets a slot close on time while no traffic arrives.
    UpdateStat(0);
    PeerLog::Flush();
}

void GameNetwork::Pause()
{
    if (const auto client = m_NetClient)
        client->Pause();
}

void GameNetwork::Resume()
{
    if (const auto client = m_NetClient)
        client->Resume();
}

void GameNetwork::Flush()
{
    if (const auto client = m_NetClient)
        client->Flush();
}

void GameNetwork::Reset()
{
    // Only the held entry message goes; the connection and the held frames stay.
    m_CachedEntryMessage.reset();
}

// ---- Sending

bool GameNetwork::VerifyMissing(const char* what) const
{
    // Once this has returned false, m_OpenVerify alone implies that m_Verify is set, which is why
    // callers then dereference it without a check.
    if (!m_OpenVerify || m_Verify)
        return false;
    PeerLog::Error(Base::Format("[GameNetwork:{0}]verification is on, but there is no verifier.", what));
    return true;
}

void GameNetwork::Send(IMessage& message)
{
    // Asks for a client, not for an established connection, so Login can send straight after
    // Connect.
    if (!m_NetClient || VerifyMissing("Send"))
        return;
    if (m_OpenVerify) {
        try {
            // An exception here is logged and the message dropped; one thrown by Store below
            // reaches the caller.
            m_Verify->SendVerify(message);
        } catch (const std::exception& exception) {
            Debugger::LogException(exception);
            return;
        }
    }
    // The archive is shared by all messages, so each one starts again at the front. The id comes
    // first, and encoding covers id and body alike.
    m_SendArchive.Seek(0);
    m_SendArchive.WriteInt8(message.MsgID());
    message.Store(m_SendArchive);
    if (m_OpenVerify)
        m_Verify->EncodeMsg(m_SendArchive.writtenMutable());
    // Framing must follow encoding, because encoding can itself produce EndBytes that need
    // escaping.
    SendFrame(m_SendArchive.written());
}

void GameNetwork::SendFrame(std::span<const std::uint8_t> data)
{
    if (!m_NetClient)
        return;
    if (data.empty()) {
        Debugger::LogFatal("[GameNetwork:Send]data error, please check it.");
        return;
    }
    const auto tooLarge = [&] {
        Debugger::LogFatal(Base::Format("[GameNetwork:Send]send data is to large {0}", data.size()));
    };
    // Rejects early what cannot fit even without escapes; the check in the loop catches payloads
    // that grow too long through them.
    if (data.size() >= static_cast<std::size_t>(MaxPayload)) {
        tooLarge();
        return;
    }
    // The payload 01 EE 02 becomes 01 EE 00 02 EE EE.
    std::size_t written = 0;
    for (const std::uint8_t byte : data) {
        m_SendBufferData[written++] = byte;
        if (byte == EndByte)
            m_SendBufferData[written++] = MidByte;
        // MaxPayload is 16381. A byte starts with at most 16380 written and adds at most two, so
        // the loop stays within the 16384-byte buffer, and the two closing bytes end at 16382 at
        // most. A payload of 8191 EndBytes already reaches 16382 and is refused.
        if (written >= static_cast<std::size_t>(MaxPayload)) {
            tooLarge();
            return;
        }
    }
    m_SendBufferData[written++] = EndByte;
    m_SendBufferData[written++] = EndByte;
    if (const auto client = m_NetClient)
        client->Send(std::span(m_SendBufferData).first(written));
}

// The message comes from a pool and may carry values of an earlier use, so `fill` has to set every
// field that matters. `fill` does not run without a client, so a serial taken inside it is not
// used up.
template <class T, class Fill>
void GameNetwork::SendPooled(Fill fill)
{
    if (!m_NetClient)
        return;
    const MessageFactory::Lease<T> message = m_SendMessageFactory.Take<T>();
    fill(*message);
    Send(*message);
}

void GameNetwork::Login(const LoginRequest& request)
{
    Connect(request.ip, request.port);
    MessageClientLogin login;
    login.Version = ProtocolVersion;
    // Borrowed, not copied: the message is a local that is gone before the server data could be.
    login.Verify = &m_GameWorld.serverData().GetVerifyData();
    login.Account = AsciiBytes(request.account);
    login.Password = AsciiBytes(request.password);
    login.ServerId = request.serverId;
    login.ConnectType = static_cast<int>(request.connectType);
    login.ConnectFlag = request.connectFlag;
    login.ClientVersion = request.versionNum;
    login.ClientDataVersion = request.dataVersion;
    login.ClientInfo = request.clientInfo;
    login.ClientLocalLanguage = request.localLanguage;
    Send(login);
}

void GameNetwork::DeleteRole(std::string_view ip, int port, std::int64_t roleUUID, std::string_view account,
                             std::string_view password)
{
    Connect(ip, port);
    MessageClientDeleteRole message;
    message.RoleUUID = roleUUID;
    message.Account = AsciiBytes(account);
    message.Password = AsciiBytes(password);
    Send(message);
}

void GameNetwork::CenterAuth(std::string_view ip, int port, std::int64_t uuid, std::string_view key)
{
    Connect(ip, port);
    MessageClientCenterAuth message;
    message.Version = ProtocolVersion;
    message.Verify = &m_GameWorld.serverData().GetVerifyData();
    // The id travels here as decimal text, 42 as the two characters "42", while DeleteRole and
    // ChooseRole pass it as a number.
    message.RoleUUID = AsciiBytes(std::to_string(uuid));
    message.AuthKey = AsciiBytes(key);
    Send(message);
}

void GameNetwork::CreateRole(int index, std::string_view roleName, const IVarList& args)
{
    MessageClientCreateRole message;
    message.Index = index;
    message.RoleName = roleName;
    message.Args = args.Clone();
    Send(message);
}

void GameNetwork::ChooseRole(std::int64_t roleUUID)
{
    MessageClientChooseRole message;
    message.RoleUUID = roleUUID;
    message.Verify = &m_GameWorld.serverData().GetVerifyData();
    message.ExtraData = 0;
    Send(message);
}

void GameNetwork::Ready()
{
    MessageClientReady message;
    Send(message);
}

void GameNetwork::RandomName(int channel, int sex)
{
    MessageClientRandomName message;
    message.Channel = channel;
    message.Sex = sex;
    Send(message);
}

void GameNetwork::RequestNames(const IVarList& uuidList)
{
    MessageClientNameList message;
    message.UUIDList = uuidList.Clone();
    Send(message);
}

void GameNetwork::Statistics(int optId, int serial, std::string_view param)
{
    MessageClientStatistics message;
    message.OptId = optId;
    message.Serial = serial;
    message.Param = param;
    Send(message);
}

void GameNetwork::SelectObject(ObjectID target, int funcID)
{
    MessageClientSelect message;
    // Drawn from the same counter as SendCustom, but used up even when Send then drops the
    // message.
    message.Serial = autoSerial();
    message.Verify = &m_GameWorld.serverData().GetVerifyData();
    message.Target = target;
    message.FuncID = funcID;
    Send(message);
}

void GameNetwork::SendCustom(int clientCustomID, const IVarList& args)
{
    SendPooled<MessageClientCustom>([&](MessageClientCustom& message) {
        // Clears the arguments left by an earlier use; the custom id must then go in ahead of the
        // caller's arguments.
        message.Args.Clear();
        message.Args << clientCustomID << args;
        message.Serial = autoSerial();
        message.Verify = &m_GameWorld.serverData().GetVerifyData();
    });
}

void GameNetwork::RequestMove(const MoveRequest& request)
{
    SendPooled<MessageClientRequestMove>([&](MessageClientRequestMove& message) {
        message.Mode = request.mode;
        message.States = request.states;
        message.SrcX = request.srcX, message.SrcY = request.srcY, message.SrcZ = request.srcZ;
        message.Orient = request.orient;
        message.DestX = request.destX, message.DestY = request.destY, message.DestZ = request.destZ;
        message.Speed = request.speed;
        message.IsFixOrient = request.isFixOrient ? 1.0f : 0.0f;
    });
}

void GameNetwork::SendIdle(std::int64_t serverTimeStamp)
{
    if (!isConnected())
        return;
    SendPooled<MessageClientIdle>([&](MessageClientIdle& message) { message.ServerTimeStamp = serverTimeStamp; });
}

void GameNetwork::SendEncode(int address, std::span<const std::uint8_t> info)
{
    // VerifyMissing also returns false when verification is off, hence the separate test. It comes
    // last so that its error is logged only for a live connection.
    if (!isConnected() || !m_OpenVerify || VerifyMissing("SendEncode"))
        return;
    SendPooled<MessageClientRetEncode>([&](MessageClientRetEncode& message) {
        message.Info.assign(info.begin(), info.end());
        message.Address = address;
        message.Verify = &m_GameWorld.serverData().GetVerifyData();
    });
}

// ---- Receiving

void GameNetwork::OnRecieve(std::span<const std::uint8_t> frame)
{
    // Any frame proves that the server is alive, including one that is only held.
    m_WaitNoResponseTime = 0;
    if (!m_StopProcessMessage) {
        ProcessMsg(frame);
        return;
    }
    // Held frames are the session's own copies: they count against the same bound as the frames the client queues.
    const auto bytes = static_cast<std::int64_t>(frame.size());
    if (static_cast<int>(m_WaitProcessMessages.size()) + 1 > NetClient::MaxQueuedFrames ||
        m_HeldBytes + bytes > NetClient::MaxQueuedBytes) {
        // Built before CloseClient, which clears the two counts it reports.
        const std::string reason =
            Base::Format("[Net Error]the server floods the client: {0} frames of {1} bytes are held; disconnecting.",
                         m_WaitProcessMessages.size(), m_HeldBytes);
        Debugger::LogError(reason);
        CloseClient(reason);
        return;
    }
    m_WaitProcessMessages.emplace_back(frame.begin(), frame.end());
    m_HeldBytes += bytes;
}

// Reverses SendFrame: 01 EE 00 02 EE EE gives 01 EE 02. The loop looks at pairs, so the frame's
// last byte is only ever the second of a pair and is never copied.
void GameNetwork::ProcessMsg(std::span<const std::uint8_t> frame)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        if (frame[i] == EndByte && frame[i + 1] == EndByte)
            break;
        if (frame[i] == MidByte && i > 0 && frame[i - 1] == EndByte)
            continue;
        // A message that is too long is dropped whole, never dispatched cut short.
        if (length == m_RecvBufferData.size()) {
            PeerLog::Error(
                Base::Format("[GameNetwork:ProcessMsg]a message longer than {0} bytes was dropped.", RecvBufferBytes));
            return;
        }
        m_RecvBufferData[length++] = frame[i];
    }
    if (length == 0) {
        PeerLog::Error("[GameNetwork:ProcessMsg]an empty message was dropped.");
        return;
    }
    if (VerifyMissing("ProcessMsg"))
        return;
    const std::span<std::uint8_t> message = std::span(m_RecvBufferData).first(length);
    if (m_OpenVerify)
        m_Verify->DecodeMsg(message);
    {
        // Held frames released by a handler wait until it is done: they would overwrite the message it reads.
        ++m_DeliveryDepth;
        // The deleter runs even when a handler throws; otherwise the depth would stay raised and
        // SetStopProcessMessage would postpone every later release.
        const std::unique_ptr<int, std::function<void(int*)>> leave(&m_DeliveryDepth, [](int* depth) { --*depth; });
        m_MessageHandle.ProcessMessage(message);
    }
    UpdateStat(static_cast<int>(length));
    // The depth is tested first so that the pending flag is consumed only at the outermost level.
    // If a handler lifted the stop and then set it again, the frames stay held until the next
    // lift.
    if (m_DeliveryDepth == 0 && std::exchange(m_ReleasePending, false) && !m_StopProcessMessage)
        ReleaseHeldFrames();
}

void GameNetwork::SetStopProcessMessage(bool stop)
{
    m_StopProcessMessage = stop;
    if (stop || m_WaitProcessMessages.empty())
        return;
    if (m_DeliveryDepth > 0)
        m_ReleasePending = true;
    else
        ReleaseHeldFrames();
}

void GameNetwork::ReleaseHeldFrames()
{
    // Holding the old client keeps its address from being reused, so the comparison in the loop
    // reliably detects a new connection.
    const std::shared_ptr<NetClient> client = m_NetClient;
    // Taken out of the member first, because a handler that closes the connection clears that list
    // while this loop runs.
    const std::vector<std::vector<std::uint8_t>> held = std::exchange(m_WaitProcessMessages, {});
    m_HeldBytes = 0;
    for (const std::vector<std::uint8_t>& frame : held) {
        // A handler may close the connection, or open another: what was held belonged to this one.
        if (!client || m_NetClient != client || client->IsClosed())
            return;
        // Caught per frame, so one failing message does not lose those behind it.
        try {
            ProcessMsg(frame);
        } catch (const std::exception& exception) {
            PeerLog::Exception(exception);
        }
    }
}

void GameNetwork::HoldEntry(std::unique_ptr<MessageServerEntryScene> entry)
{
    m_CachedEntryMessage = std::move(entry);
}

void GameNetwork::GameReady()
{
    // Moved out first, so a repeated call, even from within CreateScene, finds nothing and
    // returns. Without a held entry, the stop flag is not touched either.
    const std::unique_ptr<MessageServerEntryScene> entry = std::move(m_CachedEntryMessage);
    if (!entry)
        return;
    if (entry->PropAR)
        m_GameWorld.sceneFactory().CreateScene(*entry->PropAR, entry->PlayerId);
    // Comes after the scene is created, since the held messages are handled right here and may
    // refer to it. It happens even when the entry has no PropAR.
    SetStopProcessMessage(false);
}

// ---- Keeping alive

float GameNetwork::deltaTime() const
{
    return m_GameWorld.localSystem().GetDeltaTime();
}

std::int64_t GameNetwork::localTimeStamp() const
{
    return m_GameWorld.localSystem().GetLocalTimeStamp();
}

void GameNetwork::ProcessHeartbeat(std::int64_t timeStamp)
{
    m_WaitHeartbeatTime = 0;
    m_HeartbeatInterval = 0;
    // Given back the local time that UpdateHeartbeat sent, this is the round trip: sent at 5000
    // and answered at 5080 gives 80.
    m_Ping = static_cast<int>(localTimeStamp() - timeStamp);
    m_HeartbeatSended = false;
}

void GameNetwork::ClearHeartbeatData()
{
    // m_Ping is kept, so the last value stays readable after a close until Connect sets it to 0.
    m_HeartbeatSended = false;
    m_WaitHeartbeatTime = 0;
    m_HeartbeatInterval = 0;
}

void GameNetwork::CleanStatData()
{
    m_StatCountList.Clear();
    m_StatSizeList.Clear();
    m_StatTotalCount = 0;
    m_StatTotalSize = 0;
    // With the last time at 0, the next UpdateStat usually closes an empty slot at once: at time
    // 100, 100 - 0 exceeds the interval of 1.
    m_StatLastTime = 0;
}

void GameNetwork::UpdateHeartbeat()
{
    // The timers stand still while messages are stopped, because an answer would be held as well
    // and could not reset them.
    if (!isConnected() || m_StopProcessMessage)
        return;
    m_HeartbeatInterval += deltaTime();
    m_WaitHeartbeatTime += deltaTime();
    // m_HeartbeatInterval is elapsed time, HeartbeatInterval the period of 3. Past 3 a heartbeat
    // goes out and both timers restart; with the default timeout of 15, a missing answer closes
    // the connection 15 later. The timeout must be above 3: both timers start together and this
    // test comes first, so a smaller one closes the connection before any heartbeat is sent.
    if (m_WaitHeartbeatTime > m_HeartbeatTimeout) {
        const std::string reason =
            Base::Format("[Net Info]heartbeat timeout {0}/{1}", m_WaitHeartbeatTime, m_HeartbeatTimeout);
        Debugger::LogDebug(reason);
        ClearHeartbeatData();
        CloseClient(reason);
    } else if (m_HeartbeatInterval > HeartbeatInterval && !m_HeartbeatSended) {
        m_HeartbeatInterval = 0;
        m_WaitHeartbeatTime = 0;
        m_HeartbeatSended = true;
        SendPooled<MessageClientHeartbeat>([&](MessageClientHeartbeat& message) { message.Time = localTimeStamp(); });
    }
}

void GameNetwork::UpdateNoResponse()
{
    if (!isConnected() || m_StopProcessMessage)
        return;
    // Unlike the heartbeat wait, this is reset by every frame, not just by a heartbeat answer.
    m_WaitNoResponseTime += deltaTime();
    if (m_WaitNoResponseTime > m_NoResponseTimeout) {
        const std::string reason =
            Base::Format("[Net Info]noresponse timeout {0}/{1}", m_WaitNoResponseTime, m_NoResponseTimeout);
        Debugger::LogDebug(reason);
        CloseClient(reason);
    }
}

void GameNetwork::UpdateStat(int length)
{
    const float now = m_GameWorld.localSystem().GetTime();
    // The old slot is closed before the new message is counted. With the last close at 10, four
    // messages counted and one arriving at 11.2, a slot of 4 is stored and the next starts at 1. A
    // long gap yields a single slot, not one per interval.
    if (now - m_StatLastTime > m_StatInterval) {
        m_StatCountList.Add(m_StatTotalCount);
        m_StatSizeList.Add(m_StatTotalSize);
        m_StatLastTime = now;
        m_StatTotalCount = 0;
        m_StatTotalSize = 0;
    }
    if (length != 0) {
        ++m_StatTotalCount;
        m_StatTotalSize += length;
    }
}

// ---- List servers

void GameNetwork::SetListServers(const IVarList& addressList)
{
    m_ListServers.clear();
    for (const Var& address : addressList.values())
        m_ListServers.emplace_back(address.stringValue());
}

bool GameNetwork::SendListServer(std::string_view request, std::string& result, std::string& error)
{
    // Leaves `result` and `error` untouched, and keeps the modulo below from dividing by zero.
    if (m_ListServers.empty())
        return false;
    const NetAddress& server = m_ListServers[m_Random() % m_ListServers.size()];
    // Uses a TCP session of its own; the game connection is not involved.
    return NetUtil::RunTCPSession(server.ip(), server.port(), request, result, error, NetClient::isSupportIPV6());
}

void GameNetwork::Dump(VarList& result) const
{
    if (const auto client = m_NetClient)
        client->Dump(result);
    m_MessageHandle.Dump(result);
}

} // namespace DruneEngine
