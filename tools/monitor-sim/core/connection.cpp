#include "connection.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrix::monitorsim {

std::string checkSocketPath(const std::string& path)
{
    if (path.empty())
        return "the socket path is empty";
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return "the socket path is longer than " + std::to_string(sizeof(sockaddr_un{}.sun_path) - 1)
            + " bytes: " + path;
    return {};
}

std::string checkPeerOwner(int fd, uid_t expectedUid)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::string("cannot tell who serves the simulator socket: ") + std::strerror(errno);
    if (peer.uid != expectedUid)
        return "the simulator socket is served by user " + std::to_string(peer.uid) + ", not by user "
            + std::to_string(expectedUid) + ": refused";
    return {};
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const std::string& socketPath)
{
    close();
    if (auto problem = checkSocketPath(socketPath); !problem.empty()) {
        m_error = problem;
        return false;
    }
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int rc;
    do {
        rc = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_error = "cannot reach the simulator at " + socketPath + ": " + std::strerror(errno);
        close();
        return false;
    }
    if (auto problem = checkPeerOwner(m_fd, ::geteuid()); !problem.empty()) {
        m_error = problem;
        close();
        return false;
    }
    m_in = FrameBuffer(kMaxReplySize);
    return true;
}

void Connection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool Connection::send(const Bytes& frame)
{
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const auto n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = std::string("lost the simulator: ") + std::strerror(errno);
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

Connection::Read Connection::readFrame(Bytes& payload, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (true) {
        switch (m_in.next(payload)) {
        case FrameBuffer::Status::Frame:
            return Read::Frame;
        case FrameBuffer::Status::TooLarge:
        case FrameBuffer::Status::Empty:
            m_error = "the simulator sent a malformed message";
            close();
            return Read::Closed;
        case FrameBuffer::Status::NeedMore:
            break;
        }
        if (m_fd < 0) {
            m_error = "not connected to the simulator";
            return Read::Closed;
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Read::Timeout;
        std::uint8_t chunk[16 * 1024];
        const auto n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            m_error = "the simulator closed the connection";
            close();
            return Read::Closed;
        }
        m_in.append({chunk, static_cast<std::size_t>(n)});
    }
}

std::optional<Bytes> Connection::request(const Bytes& frame, int timeoutMs,
                                         const std::function<void(const Bytes&)>& onPushed)
{
    if (m_fd < 0) {
        m_error = "not connected to the simulator";
        return std::nullopt;
    }
    if (!send(frame))
        return std::nullopt;
    Bytes payload;
    while (true) {
        switch (readFrame(payload, timeoutMs)) {
        case Read::Timeout:
            m_error = "the simulator did not answer";
            return std::nullopt;
        case Read::Closed:
            return std::nullopt;
        case Read::Frame:
            if (isPushed(static_cast<Msg>(payload[0]))) {
                if (onPushed)
                    onPushed(payload);
                continue;
            }
            return payload;
        }
    }
}

}  // namespace tavrix::monitorsim
