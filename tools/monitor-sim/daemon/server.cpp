#include "server.h"

#include "core/connection.h"
#include "core/wire.h"
#include "monitor_service.h"
#include "state_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tavrix::monitorsim {

namespace {

// Past this much unsent data a client gets no more input reports until it
// catches up, the way a device queue overflows when nobody reads it.
constexpr std::size_t kMaxPendingOutput = 1024 * 1024;

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto ignored = ::write(g_signalPipe[1], &byte, 1);
}

void log(const std::string& line)
{
    std::cerr << "monitor-sim: " << line << std::endl;
}

struct Client {
    int fd = -1;
    FrameBuffer in{kMaxRequestSize};
    Bytes out;
    std::size_t outSent = 0;
    bool closeWhenFlushed = false;

    std::size_t pending() const { return out.size() - outSent; }
};

class Server {
public:
    Server(std::string socketPath, std::string statePath)
        : m_socketPath(std::move(socketPath)),
          m_statePath(std::move(statePath)),
          m_service(
              loadStateFile(m_statePath, log), [this](const OsdState& s) { persist(s); }, log)
    {
    }

    ~Server()
    {
        for (auto& [id, client] : m_clients)
            ::close(client.fd);
        if (m_listenFd >= 0) {
            ::close(m_listenFd);
            ::unlink(m_socketPath.c_str());
        }
    }

    bool listen()
    {
        if (auto problem = checkSocketPath(m_socketPath); !problem.empty()) {
            log(problem);
            return false;
        }
        if (!clearStaleSocket())
            return false;
        m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
        // Only this user may drive the monitor: touches become real input.
        const mode_t oldMask = ::umask(0077);
        const int bound = ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        ::umask(oldMask);
        if (bound != 0 || ::listen(m_listenFd, 64) != 0) {
            log("cannot listen on " + m_socketPath + ": " + std::strerror(errno));
            ::close(m_listenFd);
            m_listenFd = -1;
            return false;
        }
        if (auto problem = saveStateFile(m_statePath, m_service.osd()); !problem.empty())
            log("OSD settings will not persist: " + problem);
        return true;
    }

    void run()
    {
        std::cout << "monitor-sim: serving on " << m_socketPath << " (OSD state in " << m_statePath << ")" << std::endl;
        while (true) {
            std::vector<pollfd> fds{{g_signalPipe[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}};
            std::vector<int> ids;
            for (auto& [id, client] : m_clients) {
                // A client that does not take its answers is not read from
                // until it does, so it cannot make the daemon hoard memory.
                const bool readable = !client.closeWhenFlushed && client.pending() <= kMaxPendingOutput;
                short events = readable ? POLLIN : 0;
                if (client.pending() > 0)
                    events |= POLLOUT;
                fds.push_back({client.fd, events, 0});
                ids.push_back(id);
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                log(std::string("poll: ") + std::strerror(errno));
                return;
            }
            if (fds[0].revents & POLLIN) {
                log("stopping");
                return;
            }
            if (fds[1].revents & POLLIN)
                acceptClients();
            for (std::size_t i = 0; i < ids.size(); ++i)
                serviceClient(ids[i], fds[i + 2].revents);
        }
    }

private:
    bool clearStaleSocket()
    {
        struct stat st { };
        if (::lstat(m_socketPath.c_str(), &st) != 0)
            return true;
        if (!S_ISSOCK(st.st_mode)) {
            log(m_socketPath + " exists and is not a socket; not touching it");
            return false;
        }
        Connection probe;
        if (probe.open(m_socketPath)) {
            log("another monitor-sim is already serving on " + m_socketPath);
            return false;
        }
        ::unlink(m_socketPath.c_str());
        return true;
    }

    void persist(const OsdState& state)
    {
        if (auto problem = saveStateFile(m_statePath, state); !problem.empty())
            log("could not save the OSD settings: " + problem);
    }

    void acceptClients()
    {
        while (true) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            m_clients[m_nextId++].fd = fd;
        }
    }

    void serviceClient(int id, short revents)
    {
        auto it = m_clients.find(id);
        if (it == m_clients.end())
            return;
        if (revents & POLLIN)
            readFrom(id, it->second);
        if (revents & (POLLERR | POLLNVAL))
            return drop(id);
        if (it->second.fd >= 0)
            flush(it->second);
        if (it->second.fd < 0 || (revents & POLLHUP && !(revents & POLLIN))
            || (it->second.closeWhenFlushed && it->second.pending() == 0))
            drop(id);
    }

    void readFrom(int id, Client& client)
    {
        std::uint8_t chunk[16 * 1024];
        const auto n = ::recv(client.fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            ::close(client.fd);
            client.fd = -1;
            return;
        }
        client.in.append({chunk, static_cast<std::size_t>(n)});
        Bytes payload;
        while (!client.closeWhenFlushed) {
            const auto status = client.in.next(payload);
            if (status == FrameBuffer::Status::NeedMore)
                break;
            if (status == FrameBuffer::Status::Empty) {
                queue(client, errorFrame("malformed message: empty"), false);
                continue;
            }
            if (status == FrameBuffer::Status::TooLarge) {
                // The stream cannot be followed past an oversized frame.
                queue(client,
                      errorFrame("malformed message: longer than " + std::to_string(kMaxRequestSize)
                                 + " bytes; closing the connection"),
                      false);
                client.closeWhenFlushed = true;
                break;
            }
            for (auto& outgoing : m_service.handle(id, payload)) {
                auto target = m_clients.find(outgoing.to);
                if (target != m_clients.end() && target->second.fd >= 0)
                    queue(target->second, std::move(outgoing.frame), outgoing.droppable);
            }
        }
    }

    void queue(Client& client, Bytes frame, bool droppable)
    {
        if (droppable && client.pending() > kMaxPendingOutput)
            return;
        if (client.outSent == client.out.size()) {
            client.out.clear();
            client.outSent = 0;
        }
        client.out.insert(client.out.end(), frame.begin(), frame.end());
    }

    void flush(Client& client)
    {
        while (client.pending() > 0) {
            const auto n = ::send(client.fd, client.out.data() + client.outSent, client.pending(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return;
            if (n <= 0) {
                ::close(client.fd);
                client.fd = -1;
                return;
            }
            client.outSent += static_cast<std::size_t>(n);
        }
    }

    void drop(int id)
    {
        auto it = m_clients.find(id);
        if (it == m_clients.end())
            return;
        if (it->second.fd >= 0)
            ::close(it->second.fd);
        m_clients.erase(it);
        m_service.disconnected(id);
    }

    std::string m_socketPath;
    std::string m_statePath;
    MonitorService m_service;
    int m_listenFd = -1;
    std::map<int, Client> m_clients;
    int m_nextId = 1;
};

}  // namespace

int serve(const std::string& socketPath, const std::string& statePath)
{
    if (const std::string problem = statePathProblem(statePath); !problem.empty()) {
        log(problem + "; pass another one with --state");
        return 1;
    }
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        log(std::string("pipe: ") + std::strerror(errno));
        return 1;
    }
    struct sigaction action { };
    action.sa_handler = onSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    Server server(socketPath, statePath);
    if (!server.listen())
        return 1;
    server.run();
    return 0;
}

}  // namespace tavrix::monitorsim
