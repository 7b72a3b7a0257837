#pragma once

#include "kernel/containers/RingList.h"
#include "kernel/host/ConnectType.h"
#include "kernel/motion/MotionTypes.h"
#include "kernel/values/ObjectID.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace DruneEngine {

class IVarList;
class VarList;

// Version of the game-server protocol, sent with a login and a centre authentication.
inline constexpr int ProtocolVersion = 300;

// Custom messages that the kernel sends on its own.
namespace ClientCustomID {
inline constexpr int CLIENT_CUSTOMMSG_SCENE_READY = 1;
}

struct LoginRequest {
    std::string_view ip;
    int port = 0;
    int serverId = 0;
    std::string_view account;
    std::string_view password;
    ConnectType connectType = ConnectType::New;
    int connectFlag = 0;
    int versionNum = 0;
    int dataVersion = 0;
    std::string_view clientInfo;
    int localLanguage = 0;
};

// Asks the server to move or stop the main player.
struct MoveRequest {
    MotionMode mode = MotionMode::Stop;
    MotionState states = MotionState::ClientRequest;
    float srcX = 0, srcY = 0, srcZ = 0;
    float orient = 0; // radians, except that a fixed orientation goes out as the caller gave it
    float destX = 0, destY = 0, destZ = 0;
    float speed = 0;
    bool isFixOrient = false;
};

// The kernel's view of the game-server client. The kernel keeps the books in ServerData; the link builds the messages
// and owns the connection. This base class is the link of a game without a server: it does nothing.
class IServerLink {
public:
    // Seconds of traffic that the statistics remember.
    static constexpr int StatHistory = 60;

    virtual ~IServerLink() = default;

    // Driven by the world.
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Flush() {}
    virtual void CloseClient(std::string_view /*reason*/) {}
    // Forgets a held entry-scene message.
    virtual void Reset() {}
    virtual void Dump(VarList& /*result*/) const {}

    // Each of these opens a new connection first.
    virtual void Login(const LoginRequest& /*request*/) {}
    virtual void DeleteRole(std::string_view /*ip*/, int /*port*/, std::int64_t /*roleUUID*/,
                            std::string_view /*account*/, std::string_view /*password*/)
    {}
    virtual void CenterAuth(std::string_view /*ip*/, int /*port*/, std::int64_t /*uuid*/, std::string_view /*key*/) {}

    // One message each; dropped without a connection.
    virtual void CreateRole(int /*index*/, std::string_view /*roleName*/, const IVarList& /*args*/) {}
    virtual void ChooseRole(std::int64_t /*roleUUID*/) {}
    virtual void Ready() {}
    virtual void RandomName(int /*channel*/, int /*sex*/) {}
    virtual void RequestNames(const IVarList& /*uuidList*/) {}
    virtual void Statistics(int /*optId*/, int /*serial*/, std::string_view /*param*/) {}
    virtual void SendCustom(int /*clientCustomID*/, const IVarList& /*args*/) {}
    virtual void SelectObject(ObjectID /*target*/, int /*funcID*/) {}
    virtual void RequestMove(const MoveRequest& /*request*/) {}

    // The game has just become ready: build the scene of a held entry-scene message, then handle what waited behind it.
    virtual void GameReady() {}

    // List servers, each given as "ip:port".
    virtual void SetListServers(const IVarList& /*addressList*/) {}
    virtual bool hasListServers() const { return false; }
    // One blocking exchange with a list server picked at random; called only when there is one.
    virtual bool SendListServer(std::string_view /*request*/, std::string& /*result*/, std::string& /*error*/)
    {
        return false;
    }

    // Settings and statistics. Timeouts are in seconds, the ping in milliseconds.
    virtual void SetSupportIPV6(bool /*on*/) {}
    virtual void SetVerify(bool /*on*/) {}
    virtual void SetHeartbeatTimeout(float /*timeout*/) {}
    virtual void SetNoResponseTimeout(float /*timeout*/) {}
    virtual int GetPing() const { return 0; }
    virtual const RingList<int>& GetNetStatCountList() const { return m_NoTraffic; }
    virtual const RingList<int>& GetNetStatSizeList() const { return m_NoTraffic; }

private:
    RingList<int> m_NoTraffic{StatHistory};
};

} // namespace DruneEngine
