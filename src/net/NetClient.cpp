/*
 * Keeps one TCP connection going across two threads. Connecting, sending and all listener
 * callbacks happen on the thread that calls Update, while a receive thread started after the
 * connect reads the socket and cuts the stream into frames. The receive thread never changes the
 * connection state: it posts events and queues frames, each under a mutex, and the next Update
 * picks them up. Update handles events first, then delivers a limited number of frames, then sends
 * what has been queued. One process-wide lock guards the socket descriptors, and the traffic
 * counters are shared by all clients.
 */
#include "net/NetClient.h"

#include "base/Format.h"
#include "base/Statics.h"
#include "kernel/log/Debugger.h"
#include "net/PeerLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace DruneEngine {

namespace {

constexpr int SocketBufferBytes = 16384;
constexpr int SocketTimeoutMs = 500;
constexpr int ReadBufferBytes = 4096;
// poll takes milliseconds, so this is divided by 1000 where it is used: 5000 gives a wait of 5 ms.
constexpr int PollMicroseconds = 5000;
constexpr auto IdleSleep = std::chrono::milliseconds(5);
constexpr int MaxConnectRetries = 3;
constexpr int MaxSendBlocked = 5;
constexpr int LargeSendBytes = 4095;

// Atomic because the receive thread of each client adds to downNetFlow while other threads may
// read it.
struct SharedState {
    std::atomic<std::int64_t> downNetFlow = 0;
    std::atomic<std::int64_t> upNetFlow = 0;
    std::atomic<bool> isSupportIPV6 = false;
};
constinit Base::Static<SharedState> s_Shared;

// The one lock of socket work, shared by every client. Re-entrant: a failed send closes while holding it.
std::recursive_mutex& SocketWorkLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// A failed socket call, by the code it left in errno.
std::system_error SocketError(int code)
{
    return {code, std::generic_category()};
}

// The receive loop sleeps and tries again after these errors; any other one posts a close.
bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ENOBUFS || error == EINPROGRESS;
}

// The timeouts take effect once PollConnect has made the socket blocking again: a send that makes
// no progress for 500 ms then fails with EAGAIN, which ProcessSend counts as blocked.
void SetOptions(int fd)
{
    const int on = 1;
    const int size = SocketBufferBytes;
    // 500 ms become 500000 microseconds. tv_usec must stay below one million, so a timeout of a
    // second or more would have to use tv_sec as well.
    const timeval timeout{.tv_sec = 0, .tv_usec = suseconds_t{SocketTimeoutMs} * 1000};
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

void SetBlocking(int fd, bool blocking)
{
    // The current flags are read first so that only O_NONBLOCK changes.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// Where 0xEE 0xEE begins at or after `from`, or -1.
int FindEndMarker(std::span<const std::uint8_t> bytes, int from)
{
    // `from` may be -1, hence the clamp. Comparing i + 1 with the size, instead of i with size -
    // 1, keeps an empty span from wrapping around.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i + 1 < bytes.size(); ++i) {
        if (bytes[i] == NetClient::EndByte && bytes[i + 1] == NetClient::EndByte)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

NetClient::NetClient() = default;

NetClient::~NetClient()
{
    // The flag is cleared before Resume, so that a paused thread wakes up to a loop condition that
    // is already false.
    m_IsWorking = false;
    Resume();
    // The thread uses this object's members, so it must have ended before they are destroyed;
    // destroying a joinable std::thread would also terminate the program.
    if (m_WorkThread.joinable())
        m_WorkThread.join();
    // Matters for a client whose receive thread never started; a thread that ran has closed the
    // socket itself.
    CloseSocket();
}

std::int64_t NetClient::downNetFlow()
{
    return s_Shared->downNetFlow;
}

std::int64_t NetClient::upNetFlow()
{
    return s_Shared->upNetFlow;
}

bool NetClient::isSupportIPV6()
{
    return s_Shared->isSupportIPV6;
}

void NetClient::SetSupportIPV6(bool on)
{
    s_Shared->isSupportIPV6 = on;
}

void NetClient::Connect(std::string_view host, int port)
{
    if (m_State != NetState::WaitConnect) {
        Debugger::LogError("[Net Error]NetClient can't connect again.");
        return;
    }
    m_State = NetState::Connecting;
    m_HostIP = host;
    m_HostPort = port;
    // A domain name is resolved here, which blocks the caller, and the result is kept so that
    // retries need no second lookup. Text in dotted form gives no value, and StartConnect then
    // parses m_HostIP itself.
    m_HostAddr = NetUtil::GetHostAddr(host, isSupportIPV6());
    StartConnect();
}

// Serves both the first attempt and the retries after ConnectBlocked, so it first closes the
// socket of the attempt before. Failures are posted, not reported directly: the listener hears of
// them from a later ProcessEvent.
void NetClient::StartConnect()
{
    CloseSocket();
    HostAddr addr;
    if (m_HostAddr) {
        addr = *m_HostAddr;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&addr.storage);
        v4->sin_family = AF_INET;
        addr.length = sizeof(sockaddr_in);
        if (::inet_pton(AF_INET, m_HostIP.c_str(), &v4->sin_addr) != 1) {
            PostClose(
                LogNetException(std::system_error(EINVAL, std::generic_category(), "not an address: " + m_HostIP)),
                false);
            return;
        }
    }
    // The name lookup asks for no service, so the address has no port yet. It goes in here in
    // network byte order.
    if (addr.family() == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&addr.storage)->sin6_port = htons(static_cast<std::uint16_t>(m_HostPort));
    else
        reinterpret_cast<sockaddr_in*>(&addr.storage)->sin_port = htons(static_cast<std::uint16_t>(m_HostPort));

    const int fd = ::socket(addr.family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        PostClose(LogNetException(SocketError(errno)), false);
        return;
    }
    SetOptions(fd);
    // Non-blocking for the connect only, which then returns at once with EINPROGRESS instead of
    // holding up the caller.
    SetBlocking(fd, false);
    {
        const std::scoped_lock lock(SocketWorkLock());
        m_Socket = fd;
    }
    // An immediate success also leaves this set, so PollConnect is the one place that reports a
    // made connection. A failure clears it, or the same attempt would be reported twice.
    m_ConnectPending = true;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr.storage), addr.length) != 0 && errno != EINPROGRESS) {
        m_ConnectPending = false;
        PostClose(LogNetException(SocketError(errno)), false);
    }
}

// The end of an asynchronous connect, seen from the main thread.
void NetClient::PollConnect()
{
    if (!m_ConnectPending)
        return;
    const std::scoped_lock lock(SocketWorkLock());
    if (m_Socket < 0)
        return;
    // The zero timeout makes this a mere look. While the connect is in progress the flag stays set
    // and the next Update looks again.
    pollfd entry{.fd = m_Socket, .events = POLLOUT, .revents = 0};
    if (::poll(&entry, 1, 0) <= 0)
        return;
    m_ConnectPending = false;
    // Being writable only says that the connect has ended; SO_ERROR tells whether it succeeded.
    int fault = 0;
    socklen_t length = sizeof fault;
    ::getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &fault, &length);
    if (fault == 0) {
        SetBlocking(m_Socket, true);
        Post(NetEvent::Connect);
    } else if (fault == EAGAIN || fault == EWOULDBLOCK) {
        Debugger::LogError("[Net Info]connect was blocked.");
        Post(NetEvent::ConnectBlocked);
    } else {
        PostClose(LogNetException(SocketError(fault)), false);
    }
}

void NetClient::Send(std::span<const std::uint8_t> bytes)
{
    // Only a closed client refuses bytes. Those queued before the connection is made wait in the
    // buffer.
    if (bytes.empty() || IsClosed())
        return;
    m_SendBuffer.Add(bytes);
}

void NetClient::Update()
{
    // A callback may drop the last owner; this reference keeps the object alive for the steps that
    // follow.
    const auto self = shared_from_this();
    ProcessEvent();
    ProcessRecv(false);
    ProcessSend();
}

void NetClient::ProcessEvent()
{
    if (m_State != NetState::Connecting && m_State != NetState::Connected)
        return;
    // Runs before the swap below, so a connect that has just ended is handled in this same Update.
    PollConnect();
    m_ProcessingEventList.clear();
    std::string reason;
    bool byServer = false;
    {
        const std::scoped_lock lock(m_EventMutex);
        // The swap keeps the lock short and lets handlers post new events without touching the
        // list being walked; those wait for the next Update.
        std::swap(m_ProcessingEventList, m_CachedEventList);
        reason = m_CloseEventReason;
        byServer = m_ClosedByServer;
    }
    for (const NetEvent event : m_ProcessingEventList) {
        if (IsClosed())
            return;
        switch (event) {
        case NetEvent::Connect:
            if (m_State != NetState::Connecting)
                break;
            m_State = NetState::Connected;
            if (!m_WorkThread.joinable()) {
                // Set before the thread starts, or its loop could find the flag false and end at
                // once.
                m_IsWorking = true;
                m_WorkThread = std::thread(&NetClient::WorkThreadFunc, this, m_Socket);
            }
            try {
                if (m_NetListener)
                    m_NetListener->OnConnected();
            } catch (const std::exception& exception) {
                Debugger::LogException(exception);
            }
            break;
        case NetEvent::ConnectBlocked:
            if (m_State != NetState::Connecting)
                break;
            // The counter is compared before it grows: values 0, 1 and 2 start another attempt, 3
            // closes. That makes three retries after the first attempt.
            if (m_ConnectBlockedTimes++ >= MaxConnectRetries)
                Close("[Net Info]ProcessConnectBlocked m_ConnectBlockedTimes++ >= 3");
            else
                StartConnect();
            break;
        case NetEvent::Close:
            // What the server sent before it closed still counts: an error code, a termination.
            if (byServer && isConnected())
                ProcessRecv(true);
            // If a callback during ProcessRecv has already closed the client, this returns without
            // a second report.
            Close(reason);
            break;
        }
    }
}

void NetClient::ProcessRecv(bool all)
{
    if (!isConnected())
        return;
    {
        const std::scoped_lock lock(m_RecvMutex);
        for (Frame& frame : m_RecvMsgList)
            m_ProcessMsgList.push_back(std::move(frame));
        m_RecvMsgList.clear();
    }
    // Without a listener the frames stay in m_ProcessMsgList and go on counting towards the queue
    // limits.
    if (!m_NetListener)
        return;
    const int waiting = static_cast<int>(m_ProcessMsgList.size());
    // Spreads a backlog over several updates: 8 waiting frames are all delivered, 40 give max(10,
    // 40 / 5) = 10, and 100 give 20.
    int budget = waiting <= MAX_PROCESS_COUNT ? waiting : std::max(MAX_PROCESS_COUNT, waiting / MAX_PROCESS_FRAME);
    if (all)
        budget = waiting;
    // The connection is checked on every round because a callback may close the client.
    for (; budget > 0 && isConnected() && !m_ProcessMsgList.empty(); --budget) {
        Frame frame = std::move(m_ProcessMsgList.front());
        m_ProcessMsgList.pop_front();
        m_QueuedFrames -= 1;
        m_QueuedBytes -= static_cast<std::int64_t>(frame.size());
        DeliverOne(std::move(frame));
    }
}

// An exception from the listener costs only this frame: it is logged, the array goes back to the
// pool, and delivery goes on.
void NetClient::DeliverOne(Frame frame)
{
    try {
        m_NetListener->OnRecieve(frame);
    } catch (const std::exception& exception) {
        PeerLog::Exception(exception);
    }
    const std::scoped_lock lock(m_PoolMutex);
    m_MemoryPool.Release(std::move(frame));
}

void NetClient::ProcessSend()
{
    if (!isConnected() || m_SendBuffer.length() == 0)
        return;
    // Held across the send so that the receive thread cannot close the descriptor in the middle of
    // it.
    const std::scoped_lock lock(SocketWorkLock());
    if (m_Socket < 0)
        return;
    const std::span<const std::uint8_t> queued = m_SendBuffer.bytes();
    const ssize_t sent = ::send(m_Socket, queued.data(), queued.size(), MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(queued.size())) {
        if (sent > LargeSendBytes)
            Debugger::LogError(Base::Format("[Net Info]send buffer is to large: {0}", sent));
        m_SendBlockedTimes = 0;
        s_Shared->upNetFlow += sent;
        m_SendBuffer.Clear();
    } else if (sent >= 0) {
        // Part of the data is already out. The client closes instead of sending the remainder
        // later.
        const std::string reason = Base::Format(
            "[Net Info]Send size is not the buffer size, send buffer is full. {0}/{1}", sent, queued.size());
        Debugger::LogError(reason);
        Close(reason);
    } else {
        // Read before anything is logged, which may overwrite it.
        const int error = errno;
        const bool blocked = error == EAGAIN || error == EWOULDBLOCK;
        if (blocked)
            Debugger::LogError("[Net Info]send was blocked.");
        // The bytes stay queued and go out with a later send step. Five blocked sends in a row are
        // tolerated and the sixth closes; a complete send resets the count.
        if (blocked && ++m_SendBlockedTimes <= MaxSendBlocked)
            return;
        const std::string reason = LogNetException(SocketError(error));
        {
            // The event mutex is taken inside the socket lock, as in PollConnect. Taking them the
            // other way round elsewhere could deadlock.
            const std::scoped_lock events(m_EventMutex);
            m_CloseEventReason = reason;
        }
        Close(reason);
    }
}

// Stops only the receiving, and only from the thread's next round: a read under way still queues
// its frames. Update goes on delivering and sending.
void NetClient::Pause()
{
    if (IsClosed() || m_IsPaused)
        return;
    const std::scoped_lock lock(m_ResumeMutex);
    m_IsPaused = true;
}

void NetClient::Resume()
{
    {
        // Changing the flag under the mutex keeps the wake-up from falling between the thread's
        // check and its wait.
        const std::scoped_lock lock(m_ResumeMutex);
        if (!m_IsPaused)
            return;
        m_IsPaused = false;
    }
    m_ResumeEvent.notify_all();
}

void NetClient::Close(const std::string& reason)
{
    if (IsClosed())
        return;
    const auto self = shared_from_this();
    Debugger::LogDebug("[Net Info]net client closed.");
    // Set before the callback, so that a listener calling Close again returns at once.
    m_State = NetState::Closed;
    m_ConnectPending = false;
    Resume();
    // While the thread exists it may be polling the descriptor, so it is only told to stop.
    // Closing here would free the number for reuse by another socket.
    if (m_WorkThread.joinable())
        m_IsWorking = false;
    else
        CloseSocket();
    try {
        if (m_NetListener)
            m_NetListener->OnClose(reason);
    } catch (const std::exception& exception) {
        Debugger::LogException(exception);
    }
}

void NetClient::CloseSocket()
{
    const std::scoped_lock lock(SocketWorkLock());
    if (m_Socket >= 0)
        ::close(std::exchange(m_Socket, -1));
}

void NetClient::Post(NetEvent event)
{
    const std::scoped_lock lock(m_EventMutex);
    m_CachedEventList.push_back(event);
}

void NetClient::PostClose(std::string reason, bool byServer)
{
    // Reason, origin and event change under one lock, so ProcessEvent sees them together. A second
    // close posted before that replaces the reason.
    const std::scoped_lock lock(m_EventMutex);
    m_CloseEventReason = std::move(reason);
    m_ClosedByServer = byServer;
    m_CachedEventList.push_back(NetEvent::Close);
}

std::string NetClient::LogNetException(const std::exception& exception)
{
    const auto* const socketError = dynamic_cast<const std::system_error*>(&exception);
    if (!socketError) {
        Debugger::LogException(exception);
        return Base::Format("[Net Info]LogNetException {0}", exception.what());
    }
    const int errorCode = socketError->code().value();
    Debugger::LogError(Base::Format("[Net Error]socket error {0}", errorCode));
    Debugger::LogException(exception);
    return Base::Format("[Net Info]LogNetException errorCode:{0} {1}", errorCode, exception.what());
}

// Works on its own copy of the descriptor and touches m_Socket only at the end, under the lock.
void NetClient::WorkThreadFunc(int socket)
{
    std::vector<std::uint8_t> buffer(ReadBufferBytes);
    while (m_IsWorking) {
        if (m_IsPaused) {
            std::unique_lock lock(m_ResumeMutex);
            m_ResumeEvent.wait(lock, [this] { return !m_IsPaused || !m_IsWorking; });
            continue;
        }
        // Frames left over by the cutting limit are cut before anything more is read, so that the buffer stays
        // within one frame and one read.
        if (m_RecvBuffer.length() > MaxFrameLength) {
            try {
                if (BuildMsgFromBuffer())
                    continue;
            } catch (const std::exception& exception) {
                PostClose(LogNetException(exception), false);
            }
            break;
        }
        pollfd entry{.fd = socket, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&entry, 1, PollMicroseconds / 1000);
        if (ready == 0) {
            std::this_thread::sleep_for(IdleSleep);
            continue;
        }
        // A failed poll is treated as a failed recv, so both go through the errno handling below.
        const ssize_t got = ready > 0 ? ::recv(socket, buffer.data(), buffer.size(), 0) : -1;
        if (got == 0) {
            const std::string reason = "[Net Info]Server close the connect.";
            Debugger::LogDebug(reason);
            PostClose(reason, true);
            break;
        }
        if (got < 0) {
            // Saved first, since the sleep and the logging may overwrite errno.
            const int error = errno;
            if (IsTransient(error)) {
                std::this_thread::sleep_for(IdleSleep);
                LogNetException(SocketError(error));
                continue;
            }
            PostClose(LogNetException(SocketError(error)), false);
            break;
        }
        try {
            m_RecvBuffer.Add(buffer, 0, static_cast<int>(got));
            // Published through an atomic because m_RecvBuffer itself belongs to this thread.
            m_RecvBufferSize = m_RecvBuffer.maxLength();
            s_Shared->downNetFlow += got;
            if (!BuildMsgFromBuffer())
                break;
        } catch (const std::exception& exception) {
            PostClose(LogNetException(exception), false);
            break;
        }
    }
    const std::scoped_lock lock(SocketWorkLock());
    if (m_Socket == socket)
        ::close(std::exchange(m_Socket, -1));
}

bool NetClient::BuildMsgFromBuffer()
{
    for (int cut = 0; m_RecvBuffer.length() >= 2;) {
        const std::span<const std::uint8_t> held = m_RecvBuffer.bytes();
        // Starts one byte back, as the marker may be split between reads. With 01 02 03 04 EE
        // scanned, m_Scanned is 5; when the next EE arrives, the search from 4 finds the marker at
        // 4 and the frame is 6 bytes long.
        const int marker = FindEndMarker(held, m_Scanned - 1);
        if (marker < 0) {
            m_Scanned = m_RecvBuffer.length();
            if (m_RecvBuffer.length() > MaxFrameLength && !m_Discarding) {
                PeerLog::Error(
                    Base::Format("[Net Error]a frame is longer than {0} bytes; dropping it up to the next end marker.",
                                 MaxFrameLength));
                m_Discarding = true;
            }
            if (m_Discarding) {
                // Keep a last 0xEE: it may begin the end marker.
                const int keep = held.back() == EndByte ? 1 : 0;
                m_RecvBuffer.PopHead(m_RecvBuffer.length() - keep);
                m_Scanned = keep;
            }
            return true;
        }
        const int length = marker + 2;
        // This marker ends the overlong frame. Its tail is dropped without delivery, and the next
        // byte begins a normal frame.
        if (m_Discarding) {
            m_Discarding = false;
        } else {
            Frame frame;
            {
                const std::scoped_lock lock(m_PoolMutex);
                frame = m_MemoryPool.Alloc(length);
            }
            // Counts the array's size, which may exceed `length`, because ProcessRecv later
            // subtracts that same size.
            const auto bytes = static_cast<std::int64_t>(frame.size());
            if (m_QueuedFrames + 1 > MaxQueuedFrames || m_QueuedBytes + bytes > MaxQueuedBytes) {
                const std::string reason =
                    Base::Format("[Net Error]the server floods the client: {0} frames of {1} bytes wait to be "
                                 "delivered; disconnecting.",
                                 m_QueuedFrames.load(), m_QueuedBytes.load());
                Debugger::LogError(reason);
                PostClose(reason, false);
                return false;
            }
            // `held` is a view into m_RecvBuffer, so the copy must come before PopHead.
            std::copy_n(held.begin(), length, frame.begin());
            // Raised before the frame is published; otherwise ProcessRecv could take it first and
            // drive the counts below zero.
            m_QueuedFrames += 1;
            m_QueuedBytes += bytes;
            const std::scoped_lock lock(m_RecvMutex);
            m_RecvMsgList.push_back(std::move(frame));
        }
        m_RecvBuffer.PopHead(length);
        m_Scanned = 0;
        // Bounds the work of one call. Whatever is left stays in the buffer for the next one.
        if (++cut >= MaxFramesPerRead) {
            PeerLog::Error("[Net Info]Message pack count is overflow.");
            return true;
        }
    }
    return true;
}

void NetClient::Dump(VarList& result) const
{
    // Lists shared with the receive thread are read under their mutexes. The send buffer and the
    // processing lists have none, so this belongs on the thread that calls Update.
    result << "SendBuffer:" << m_SendBuffer.maxLength() << "RecvBuffer:" << recvBufferSize();
    {
        const std::scoped_lock lock(m_EventMutex);
        result << "CachedEventList:" << static_cast<int>(m_CachedEventList.capacity());
    }
    result << "ProcessingEventList:" << static_cast<int>(m_ProcessingEventList.capacity());
    {
        const std::scoped_lock lock(m_RecvMutex);
        result << "RecvMsgList:" << static_cast<int>(m_RecvMsgList.size());
    }
    result << "m_ProcessMsgList:" << static_cast<int>(m_ProcessMsgList.size());
    const std::scoped_lock lock(m_PoolMutex);
    m_MemoryPool.Dump(result);
}

} // namespace DruneEngine
