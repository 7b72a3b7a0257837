#pragma once

#include "net/Wire.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

// A game server played by the test on a loopback socket: it accepts one connection at a time, sends the bytes it is
// given exactly as they stand, and unescapes what the client sends with its own reading of the framing.
class ScriptedServer {
public:
    ScriptedServer()
    {
        m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_Listen, 4) != 0 ||
            ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            throw std::runtime_error("no loopback socket");
        m_Port = ntohs(addr.sin_port);
    }
    ~ScriptedServer()
    {
        Drop();
        ::close(m_Listen);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return m_Port; }
    bool connected() const { return m_Conn >= 0; }

    // Takes the next connection, dropping the current one.
    bool Accept(int timeoutMs = 3000)
    {
        Drop();
        pollfd entry{.fd = m_Listen, .events = POLLIN, .revents = 0};
        if (::poll(&entry, 1, timeoutMs) <= 0)
            return false;
        m_Conn = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_Conn >= 0;
    }
    bool HasPendingConnection() const
    {
        pollfd entry{.fd = m_Listen, .events = POLLIN, .revents = 0};
        return ::poll(&entry, 1, 0) > 0;
    }
    void Drop()
    {
        if (m_Conn >= 0)
            ::close(m_Conn);
        m_Conn = -1;
        m_In.clear();
        m_Messages.clear();
    }

    void Send(const Bytes& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_Conn, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error("scripted server could not send");
            sent += static_cast<std::size_t>(n);
        }
    }

    // Sends `chunk` over and over, as fast as the client takes it, until `count` chunks went, `deadline` passed or the
    // client closed the connection. Returns the number of whole chunks sent.
    std::size_t Flood(const Bytes& chunk, std::size_t count, std::chrono::steady_clock::time_point deadline)
    {
        std::size_t sent = 0;
        std::size_t at = 0;
        while (sent < count && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{.fd = m_Conn, .events = POLLOUT, .revents = 0};
            if (::poll(&entry, 1, 10) <= 0)
                continue;
            if ((entry.revents & (POLLERR | POLLHUP)) != 0)
                break;
            const ssize_t n = ::send(m_Conn, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
            if (at == chunk.size()) {
                at = 0;
                ++sent;
            }
        }
        return sent;
    }

    // Reads what has arrived, without waiting, and returns the complete messages so far, oldest first.
    std::vector<Bytes>& Messages()
    {
        std::uint8_t buffer[4096];
        while (m_Conn >= 0) {
            pollfd entry{.fd = m_Conn, .events = POLLIN, .revents = 0};
            if (::poll(&entry, 1, 0) <= 0)
                break;
            const ssize_t n = ::recv(m_Conn, buffer, sizeof buffer, 0);
            if (n <= 0) {
                m_PeerClosed = true;
                break;
            }
            m_In.insert(m_In.end(), buffer, buffer + n);
        }
        Cut();
        return m_Messages;
    }
    // The first message with that id, taken out of the list.
    std::optional<Bytes> Take(std::uint8_t id)
    {
        std::vector<Bytes>& messages = Messages();
        for (auto it = messages.begin(); it != messages.end(); ++it) {
            if (!it->empty() && (*it)[0] == id) {
                Bytes found = std::move(*it);
                messages.erase(it);
                return found;
            }
        }
        return std::nullopt;
    }
    bool peerClosed()
    {
        Messages();
        return m_PeerClosed;
    }

private:
    void Cut()
    {
        Bytes message;
        std::size_t start = 0;
        for (std::size_t i = 0; i < m_In.size(); ++i) {
            if (m_In[i] == 0xEE && i + 1 < m_In.size() && m_In[i + 1] == 0xEE) {
                m_Messages.push_back(message);
                message.clear();
                start = i + 2;
                ++i;
            } else if (m_In[i] == 0xEE && i + 1 < m_In.size() && m_In[i + 1] == 0x00) {
                message.push_back(0xEE);
                ++i;
            } else {
                message.push_back(m_In[i]);
            }
        }
        m_In.erase(m_In.begin(), m_In.begin() + static_cast<std::ptrdiff_t>(start));
    }

    int m_Listen = -1;
    int m_Conn = -1;
    int m_Port = 0;
    Bytes m_In;
    std::vector<Bytes> m_Messages;
    bool m_PeerClosed = false;
};

} // namespace Testing
