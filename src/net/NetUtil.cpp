/*
 * Parses and resolves addresses, and runs a blocking exchange of one request and one reply over
 * TCP. RunTCPSession connects through ConnectTcp, sends the request in one call and gathers the
 * reply until a length prefix or a closing CR LF shows that it is complete. ConnectTcp takes its
 * address from GetHostAddr, where an empty result means that the text itself should be parsed. A
 * name that cannot be resolved throws, whereas socket failures come back as a return value with an
 * error text.
 */
#include "net/NetUtil.h"

#include "base/Format.h"
#include "kernel/log/Debugger.h"
#include "net/QuickLZ.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/time.h>
#include <unistd.h>

namespace DruneEngine {

namespace {

constexpr std::size_t SendBufferBytes = 16384;
constexpr std::size_t ReceiveBufferBytes = 102400;
constexpr std::size_t ReceiveSize = 16384;
constexpr int MaxReads = 8;
constexpr int ListServerTimeoutMs = 2000;
constexpr std::size_t LengthBytes = 4;

// Closes the socket when the call ends, whatever the outcome.
class SocketGuard {
public:
    explicit SocketGuard(int fd) : m_Fd(fd) {}
    ~SocketGuard()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    // A copy would close the same descriptor a second time.
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;

private:
    int m_Fd;
};

void SetTimeouts(int fd, int timeoutMs)
{
    // Split into whole seconds and the rest: 2000 ms give 2 s and 0 µs, 2500 ms give 2 s and
    // 500000 µs.
    timeval timeout{.tv_sec = timeoutMs / 1000, .tv_usec = static_cast<suseconds_t>(timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

} // namespace

NetAddress::NetAddress(std::string_view address) : m_Address(address)
{
    // Splits at the first colon. Without one, or with nothing before it, only m_Address is set.
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return;
    m_IP = address.substr(0, colon);
    const std::string_view port = address.substr(colon + 1);
    const auto [end, fault] = std::from_chars(port.data(), port.data() + port.size(), m_Port);
    // The whole remainder must be a number: "80" gives 80, but "80x" stops early and gives 0.
    if (fault != std::errc() || end != port.data() + port.size())
        m_Port = 0;
}

NetAddress::NetAddress(std::string_view ip, int port)
    : m_Address(Base::Format("{0}:{1}", ip, port)), m_IP(ip), m_Port(port)
{}

bool NetUtil::IsDomain(std::string_view ipOrDomainStr)
{
    static const std::regex DottedQuad(R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})");
    return !std::regex_search(ipOrDomainStr.begin(), ipOrDomainStr.end(), DottedQuad);
}

// Empty in two cases: the text holds a dotted quad, or the lookup found no address of an allowed
// family.
std::optional<HostAddr> NetUtil::GetHostAddr(std::string_view ipOrDomainStr, bool isSupportIPV6)
{
    if (!IsDomain(ipOrDomainStr))
        return std::nullopt;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // getaddrinfo needs a terminated string, which a string_view does not promise.
    const std::string name(ipOrDomainStr);
    if (const int fault = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); fault != 0)
        throw std::runtime_error(
            Base::Format("[NetUtil:GetHostAddr]can't resolve {0}: {1}", name, gai_strerror(fault)));
    std::optional<HostAddr> chosen;
    // Takes the first acceptable entry in the resolver's order. It is copied, because the list is
    // freed before the return.
    for (const addrinfo* entry = found; entry && !chosen; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET || (isSupportIPV6 && entry->ai_family == AF_INET6)) {
            HostAddr addr;
            std::memcpy(&addr.storage, entry->ai_addr, entry->ai_addrlen);
            addr.length = entry->ai_addrlen;
            chosen = addr;
        }
    }
    ::freeaddrinfo(found);
    return chosen;
}

// Reads a big-endian number of 1 to 4 bytes: 00 00 01 02 gives 258. A bad head length or a short
// buffer gives 0. Four bytes with the top bit set come out negative, so a caller that needs the
// full range casts back to unsigned.
std::int32_t NetUtil::GetMsgSize(std::span<const std::uint8_t> buffer, int headLen)
{
    if (headLen < 1 || headLen > 4 || buffer.size() < static_cast<std::size_t>(headLen))
        return 0;
    std::uint32_t size = 0;
    for (const std::uint8_t byte : buffer.first(static_cast<std::size_t>(headLen)))
        size = size << 8 | byte;
    return static_cast<std::int32_t>(size);
}

// Writes the decimal digits as text and leaves the rest zero: 1234 becomes '1' '2' '3' '4'
// followed by zero bytes.
std::array<std::uint8_t, NetUtil::RoleUUIDBytes> NetUtil::RoleUUID2Byte33(std::int64_t roleUUID)
{
    std::array<std::uint8_t, RoleUUIDBytes> bytes{};
    std::to_chars(reinterpret_cast<char*>(bytes.data()), reinterpret_cast<char*>(bytes.data()) + bytes.size(),
                  roleUUID);
    return bytes;
}

// Gives a connected blocking socket that the caller must close, or -1 with the cause in `error`.
int NetUtil::ConnectTcp(std::string_view ip, int port, bool isSupportIPV6, int timeoutMs, std::string& error)
{
    std::optional<HostAddr> addr = GetHostAddr(ip, isSupportIPV6);
    if (!addr) {
        // A dotted quad: the text itself is the address.
        HostAddr numeric;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&numeric.storage);
        v4->sin_family = AF_INET;
        if (::inet_pton(AF_INET, std::string(ip).c_str(), &v4->sin_addr) != 1) {
            error = Base::Format("bad address {0}", ip);
            return -1;
        }
        numeric.length = sizeof(sockaddr_in);
        addr = numeric;
    }
    if (addr->family() == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&addr->storage)->sin6_port = htons(static_cast<std::uint16_t>(port));
    else
        reinterpret_cast<sockaddr_in*>(&addr->storage)->sin_port = htons(static_cast<std::uint16_t>(port));

    const int fd = ::socket(addr->family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // Set before the connect, because on Linux the send timeout limits that wait too.
    SetTimeouts(fd, timeoutMs);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr->storage), addr->length) != 0) {
        // Taken before close, which may change errno.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool NetUtil::RunTCPSession(std::string_view ip, int port, std::string_view request, std::string& result,
                            std::string& error, bool isSupportIPV6)
{
    result.clear();
    error.clear();
    // Logs the fault, puts it in `error` and gives false, so that each failing step can return its
    // result directly.
    const auto fail = [&](const std::exception& fault) {
        Debugger::LogException(fault);
        error = Base::Format("{0}  Exception: {1}", error, fault.what());
        return false;
    };
    if (request.size() > SendBufferBytes)
        return fail(std::length_error("request too long"));
    std::string connectError;
    const int fd = ConnectTcp(ip, port, isSupportIPV6, ListServerTimeoutMs, connectError);
    if (fd < 0)
        return fail(std::runtime_error(connectError));
    const SocketGuard guard(fd);

    const ssize_t sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    if (sent != static_cast<ssize_t>(request.size())) {
        error = Base::Format("[NetUtil:TCPSession]send size error, sended:{0}, need send:{1}", sent, request.size());
        Debugger::LogError(error);
        return false;
    }

    std::vector<std::uint8_t> reply(ReceiveBufferBytes);
    std::size_t received = 0;
    for (int read = 0; read < MaxReads; ++read) {
        // Every read needs a full 16384 bytes of room. After six full reads 98304 of the 102400
        // bytes are used, and the 4096 left are too few.
        if (ReceiveSize > reply.size() - received)
            return fail(std::length_error("reply too long for the receive buffer"));
        const ssize_t got = ::recv(fd, reply.data() + received, ReceiveSize, 0);
        if (got < 0)
            return fail(std::system_error(errno, std::generic_category()));
        // A peer that has closed gives 0, which adds nothing; the loop then runs out and the error
        // after it is reported.
        received += static_cast<std::size_t>(got);
        if (received < LengthBytes)
            continue;
        // The prefix does not count its own 4 bytes: 00 00 00 64 means 104 in all. The sum is 64
        // bits wide so that a prefix near the 32-bit limit does not wrap.
        const std::uint64_t compressedLength =
            static_cast<std::uint32_t>(GetMsgSize(reply, static_cast<int>(LengthBytes))) + std::uint64_t{LengthBytes};
        if (received == compressedLength) {
            std::vector<std::uint8_t> text;
            try {
                QuickLZ::Decompress(std::span(reply).subspan(LengthBytes, received - LengthBytes), text);
            } catch (const std::exception& fault) {
                return fail(fault);
            }
            result.assign(text.begin(), text.end());
            return true;
        }
        // A compressed reply that is still arriving may end in CR LF by chance.
        if (compressedLength <= reply.size() && received < compressedLength)
            continue;
        // Plain text ends here. "OK" with CR LF, read as a prefix, gives 1330318602, far beyond
        // the buffer, so the check above lets it through. At least 4 bytes are present, so both
        // indexes are valid, and the CR LF stays in the result.
        if (reply[received - 2] == '\r' && reply[received - 1] == '\n') {
            result.assign(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(received));
            return true;
        }
    }
    error = Base::Format("[NetUtil:TCPSession]recieve size error, recieve size:{0}", received);
    Debugger::LogError(error);
    return false;
}

} // namespace DruneEngine
