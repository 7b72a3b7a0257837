#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/socket.h>

namespace DruneEngine {

// An address text "ip:port" with its two parts.
class NetAddress {
public:
    // Without a colon, or with one in front, the ip is empty and the port 0. A port that does not parse is 0.
    explicit NetAddress(std::string_view address);
    NetAddress(std::string_view ip, int port);

    const std::string& address() const { return m_Address; }
    const std::string& ip() const { return m_IP; }
    int port() const { return m_Port; }

private:
    std::string m_Address;
    std::string m_IP;
    int m_Port = 0;
};

// A resolved socket address.
struct HostAddr {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family() const { return storage.ss_family; }
};

// Network helpers that belong to no one connection.
namespace NetUtil {

inline constexpr int RoleUUIDBytes = 33;

// False when the text holds a dotted quad anywhere (it is then taken as it stands).
bool IsDomain(std::string_view ipOrDomainStr);
// None for a dotted quad, or when no address of a usable family came back. Throws std::runtime_error when the name
// cannot be resolved.
std::optional<HostAddr> GetHostAddr(std::string_view ipOrDomainStr, bool isSupportIPV6);
// The first `headLen` bytes of `buffer` (at most 4) as a big-endian number; 0 when they are not there.
std::int32_t GetMsgSize(std::span<const std::uint8_t> buffer, int headLen);
// The decimal text of the id, zero-filled to 33 bytes.
std::array<std::uint8_t, RoleUUIDBytes> RoleUUID2Byte33(std::int64_t roleUUID);
// Connects a socket to `ip`:`port`, resolving a name first; -1 and `error` on failure. `timeoutMs` applies to sends
// and receives.
int ConnectTcp(std::string_view ip, int port, bool isSupportIPV6, int timeoutMs, std::string& error);

// One request to a list server, one reply: compressed (a 4-byte big-endian length and a block) or text ending in
// CR LF. Blocks the calling thread. A failed name lookup throws.
bool RunTCPSession(std::string_view ip, int port, std::string_view request, std::string& result, std::string& error,
                   bool isSupportIPV6 = false);

} // namespace NetUtil

} // namespace DruneEngine
