#pragma once

#include "kernel/Const.h"
#include "kernel/IDumpAble.h"
#include "kernel/containers/TArrayPool.h"
#include "net/Codecs.h"
#include "net/NetUtil.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace DruneEngine {

// One TCP connection to the game server. A receive thread cuts the byte stream into frames at the end marker
// 0xEE 0xEE; the frames and the connection's events reach the listener on the main thread, inside Update. A closed
// client is never reused. Always held by shared_ptr: a listener may drop its client from inside a callback.
class NetClient final : public IDumpAble, public std::enable_shared_from_this<NetClient> {
public:
    enum class NetState : std::uint8_t { WaitConnect, Connecting, Connected, Closed };
    enum class NetEvent : std::uint8_t { Connect, ConnectBlocked, Close };

    // Called on the main thread only. A frame is valid for the call only; it may be followed by zero bytes.
    class INetListener {
    public:
        virtual ~INetListener() = default;
        virtual void OnRecieve(std::span<const std::uint8_t> frame) = 0;
        virtual void OnConnected() = 0;
        virtual void OnClose(const std::string& reason) = 0;
    };

    static constexpr int DefaultBufferSize = 16384;
    static constexpr int MAX_PROCESS_FRAME = 5;
    static constexpr int MAX_PROCESS_COUNT = 10;
    static constexpr int MaxFramesPerRead = 1024;
    // A partial frame longer than any frame the session accepts is thrown away up to the next end marker.
    static constexpr int MaxFrameLength = 2 * 131072 + 2;
    // The most frames, and bytes of frames, that wait to be delivered. A server that sends more than the game takes
    // floods the client: it is disconnected, so that it cannot take all memory.
    static constexpr int MaxQueuedFrames = 16384;
    static constexpr std::int64_t MaxQueuedBytes = 4 << 20;
    static constexpr std::uint8_t EndByte = Const::MESSAGE_END_SUFFIX;

    NetClient();
    ~NetClient() override;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void SetListener(INetListener* listener) { m_NetListener = listener; }
    // Only once. Throws std::runtime_error when the host name cannot be resolved; the client then stays Connecting.
    void Connect(std::string_view host, int port);
    bool isConnected() const { return m_State == NetState::Connected; }
    bool IsClosed() const { return m_State == NetState::Closed; }
    NetState state() const { return m_State; }

    // Queues bytes; they go out with the first send step after the connection is made.
    void Send(std::span<const std::uint8_t> bytes);
    // Events, then frames, then sending.
    void Update();
    void Flush() { ProcessSend(); }
    void Pause();
    void Resume();
    // Reports to the listener once. The receive thread ends on its own and closes the socket on its way out.
    void Close(const std::string& reason);

    void Dump(VarList& result) const override;
    // The storage of the bytes received and not yet cut into frames.
    int recvBufferSize() const { return m_RecvBufferSize; }
    // The frames cut and not yet delivered, and the bytes of the arrays that hold them.
    int queuedFrames() const { return m_QueuedFrames; }
    std::int64_t queuedBytes() const { return m_QueuedBytes; }

    // Shared by every client: bytes received and sent since start, and whether names may resolve to IPv6.
    static std::int64_t downNetFlow();
    static std::int64_t upNetFlow();
    static bool isSupportIPV6();
    static void SetSupportIPV6(bool on);

private:
    using Frame = std::vector<std::uint8_t>;

    void StartConnect();
    void PollConnect();
    void ProcessEvent();
    void ProcessRecv(bool all);
    void ProcessSend();
    void Post(NetEvent event);
    void PostClose(std::string reason, bool byServer);
    void CloseSocket();
    void WorkThreadFunc(int socket);
    // False when the server floods the client; the close is then posted.
    bool BuildMsgFromBuffer();
    // Logs the failure as an exception and gives the close reason. A socket error, a std::system_error, also has its
    // code logged as an error and named in the reason.
    std::string LogNetException(const std::exception& exception);
    void DeliverOne(Frame frame);

    int m_Socket = -1;
    NetState m_State = NetState::WaitConnect;
    bool m_ConnectPending = false;
    std::string m_HostIP;
    int m_HostPort = 0;
    std::optional<HostAddr> m_HostAddr;
    int m_ConnectBlockedTimes = 0;
    int m_SendBlockedTimes = 0;
    INetListener* m_NetListener = nullptr;

    ByteBuffer m_SendBuffer{DefaultBufferSize};

    // Receive thread only.
    ByteBuffer m_RecvBuffer{DefaultBufferSize};
    int m_Scanned = 0;
    std::atomic<int> m_RecvBufferSize = DefaultBufferSize;
    bool m_Discarding = false;
    std::atomic<int> m_QueuedFrames = 0;
    std::atomic<std::int64_t> m_QueuedBytes = 0;

    mutable std::mutex m_EventMutex;
    std::vector<NetEvent> m_CachedEventList;
    std::string m_CloseEventReason;
    bool m_ClosedByServer = false;
    std::vector<NetEvent> m_ProcessingEventList;

    mutable std::mutex m_RecvMutex;
    std::vector<Frame> m_RecvMsgList;
    std::deque<Frame> m_ProcessMsgList;

    mutable std::mutex m_PoolMutex;
    TArrayPool<std::uint8_t> m_MemoryPool;

    std::thread m_WorkThread;
    std::atomic<bool> m_IsWorking = false;
    std::atomic<bool> m_IsPaused = false;
    std::mutex m_ResumeMutex;
    std::condition_variable m_ResumeEvent;
};

} // namespace DruneEngine
