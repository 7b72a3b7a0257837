#pragma once

#include "kernel/host/IServerLink.h"
#include "net/Archive.h"
#include "net/MessageFactory.h"
#include "net/MessageHandler.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"

#include <array>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace DruneEngine {

class GameWorld;
class IVerify;
class MessageServerEntryScene;
class Verify;

// The kernel world's one game-server session: owns the connection while there is one, frames client messages,
// hands received messages to the dispatcher, keeps the connection alive with heartbeats, closes it when the server
// falls silent and counts the received traffic. Main thread only.
//
// With verification on (the default), outgoing messages are checked and encoded and incoming ones decoded by the
// verifier given at construction. Without one, nothing is sent or dispatched while verification is on: switch it
// off (DruneOption.Verify) to speak the plain protocol.
class GameNetwork final : public IServerLink, private NetClient::INetListener {
public:
    static constexpr int SendBufferBytes = 16384;
    static constexpr int RecvBufferBytes = 131072;
    static constexpr int MaxPayload = SendBufferBytes - 3;
    static constexpr float HeartbeatInterval = 3;

    explicit GameNetwork(GameWorld& world, std::shared_ptr<IVerify> verifier = nullptr);
    ~GameNetwork() override;
    GameNetwork(const GameNetwork&) = delete;
    GameNetwork& operator=(const GameNetwork&) = delete;

    // ---- The session

    // Closes a connection that exists without a disconnect event, then opens a new one. Throws when the host name
    // cannot be resolved.
    void Connect(std::string_view ip, int port);
    // Checks (with verification on), packs, encodes and frames the message. Does nothing without a connection.
    void Send(IMessage& message);
    // Frames raw payload bytes: each 0xEE gets a 0x00 after it, and 0xEE 0xEE ends the frame.
    void SendFrame(std::span<const std::uint8_t> data);
    int autoSerial() { return ++m_Serial; }
    void Close(std::string_view reason) { CloseClient(reason); }
    bool hasClient() const { return m_NetClient != nullptr; }
    const std::shared_ptr<NetClient>& netClient() const { return m_NetClient; }
    bool isConnected() const { return m_NetClient && m_NetClient->isConnected(); }

    // While true, received messages wait; setting it false handles them in arrival order.
    void SetStopProcessMessage(bool stop);
    bool stopProcessMessage() const { return m_StopProcessMessage; }
    bool openVerify() const { return m_OpenVerify; }
    void SetPing(int ping) { m_Ping = ping; }
    MessageFactory& sendMessageFactory() { return m_SendMessageFactory; }
    MessageFactory& recvMessageFactory() { return m_RecvMessageFactory; }
    MessageHandler& messageHandler() { return m_MessageHandle; }
    Verify* verify() const { return m_Verify.get(); }

    // ---- Called by the message handlers

    void ProcessHeartbeat(std::int64_t timeStamp);
    void ClearHeartbeatData();
    void CleanNoResponseData() { m_WaitNoResponseTime = 0; }
    void CleanStatData();
    void SendIdle(std::int64_t serverTimeStamp);
    void SendEncode(int address, std::span<const std::uint8_t> info);
    // Keeps an entry-scene message until the game is ready.
    void HoldEntry(std::unique_ptr<MessageServerEntryScene> entry);
    bool hasHeldEntry() const { return m_CachedEntryMessage != nullptr; }

    // ---- IServerLink

    void Update() override;
    void Pause() override;
    void Resume() override;
    void Flush() override;
    void CloseClient(std::string_view reason) override;
    void Reset() override;
    void Dump(VarList& result) const override;

    void Login(const LoginRequest& request) override;
    void DeleteRole(std::string_view ip, int port, std::int64_t roleUUID, std::string_view account,
                    std::string_view password) override;
    void CenterAuth(std::string_view ip, int port, std::int64_t uuid, std::string_view key) override;
    void CreateRole(int index, std::string_view roleName, const IVarList& args) override;
    void ChooseRole(std::int64_t roleUUID) override;
    void Ready() override;
    void RandomName(int channel, int sex) override;
    void RequestNames(const IVarList& uuidList) override;
    void Statistics(int optId, int serial, std::string_view param) override;
    void SendCustom(int clientCustomID, const IVarList& args) override;
    void SelectObject(ObjectID target, int funcID) override;
    void RequestMove(const MoveRequest& request) override;
    void GameReady() override;

    void SetListServers(const IVarList& addressList) override;
    bool hasListServers() const override { return !m_ListServers.empty(); }
    bool SendListServer(std::string_view request, std::string& result, std::string& error) override;
    const std::vector<NetAddress>& listServers() const { return m_ListServers; }

    void SetSupportIPV6(bool on) override { NetClient::SetSupportIPV6(on); }
    void SetVerify(bool on) override { m_OpenVerify = on; }
    void SetHeartbeatTimeout(float timeout) override { m_HeartbeatTimeout = timeout; }
    void SetNoResponseTimeout(float timeout) override { m_NoResponseTimeout = timeout; }
    int GetPing() const override { return m_Ping; }
    const RingList<int>& GetNetStatCountList() const override { return m_StatCountList; }
    const RingList<int>& GetNetStatSizeList() const override { return m_StatSizeList; }

private:
    static constexpr int StatSlots = 60;

    // NetClient::INetListener
    void OnRecieve(std::span<const std::uint8_t> frame) override;
    void OnConnected() override;
    void OnClose(const std::string& reason) override;

    void NewClient();
    void ProcessMsg(std::span<const std::uint8_t> frame);
    void ReleaseHeldFrames();
    bool VerifyMissing(const char* what) const;
    void UpdateHeartbeat();
    void UpdateNoResponse();
    void UpdateStat(int length);
    float deltaTime() const;
    std::int64_t localTimeStamp() const;
    template <class T, class Fill>
    void SendPooled(Fill fill);

    GameWorld& m_GameWorld;
    MessageFactory m_SendMessageFactory;
    MessageFactory m_RecvMessageFactory;
    MessageHandler m_MessageHandle;
    std::shared_ptr<NetClient> m_NetClient;
    std::unique_ptr<Verify> m_Verify;
    std::string m_ServerIP;
    int m_Port = 0;
    int m_Serial = 0;

    CStoreArchive m_SendArchive{SendBufferBytes};
    std::vector<std::uint8_t> m_SendBufferData = std::vector<std::uint8_t>(SendBufferBytes);
    std::vector<std::uint8_t> m_RecvBufferData = std::vector<std::uint8_t>(RecvBufferBytes);

    float m_HeartbeatTimeout = 15;
    float m_WaitHeartbeatTime = 0;
    float m_HeartbeatInterval = 0;
    bool m_HeartbeatSended = false;
    float m_NoResponseTimeout = 15;
    float m_WaitNoResponseTime = 0;

    bool m_StopProcessMessage = false;
    int m_DeliveryDepth = 0;
    bool m_ReleasePending = false;
    std::vector<std::vector<std::uint8_t>> m_WaitProcessMessages;
    std::int64_t m_HeldBytes = 0;
    bool m_SendCloseEvent = true;
    bool m_OpenVerify = true;

    RingList<int> m_StatCountList{StatSlots};
    RingList<int> m_StatSizeList{StatSlots};
    float m_StatInterval = 1;
    float m_StatLastTime = 0;
    int m_StatTotalCount = 0;
    int m_StatTotalSize = 0;
    int m_Ping = 0;

    std::unique_ptr<MessageServerEntryScene> m_CachedEntryMessage;
    std::vector<NetAddress> m_ListServers;
    std::minstd_rand m_Random{std::random_device{}()};
};

} // namespace DruneEngine
