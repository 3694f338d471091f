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

namespace monitorsim {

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
        : socketPath_(std::move(socketPath)),
          statePath_(std::move(statePath)),
          service_(
              loadStateFile(statePath_, log), [this](const OsdState& s) { persist(s); }, log)
    {
    }

    ~Server()
    {
        for (auto& [id, client] : clients_)
            ::close(client.fd);
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            ::unlink(socketPath_.c_str());
        }
    }

    bool listen()
    {
        if (auto problem = checkSocketPath(socketPath_); !problem.empty()) {
            log(problem);
            return false;
        }
        if (!clearStaleSocket())
            return false;
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
        // Only this user may drive the monitor: touches become real input.
        const mode_t oldMask = ::umask(0077);
        const int bound = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        ::umask(oldMask);
        if (bound != 0 || ::listen(listenFd_, 64) != 0) {
            log("cannot listen on " + socketPath_ + ": " + std::strerror(errno));
            ::close(listenFd_);
            listenFd_ = -1;
            return false;
        }
        if (auto problem = saveStateFile(statePath_, service_.osd()); !problem.empty())
            log("OSD settings will not persist: " + problem);
        return true;
    }

    void run()
    {
        std::cout << "monitor-sim: serving on " << socketPath_ << " (OSD state in " << statePath_ << ")" << std::endl;
        while (true) {
            std::vector<pollfd> fds{{g_signalPipe[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
            std::vector<int> ids;
            for (auto& [id, client] : clients_) {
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
        if (::lstat(socketPath_.c_str(), &st) != 0)
            return true;
        if (!S_ISSOCK(st.st_mode)) {
            log(socketPath_ + " exists and is not a socket; not touching it");
            return false;
        }
        Connection probe;
        if (probe.open(socketPath_)) {
            log("another monitor-sim is already serving on " + socketPath_);
            return false;
        }
        ::unlink(socketPath_.c_str());
        return true;
    }

    void persist(const OsdState& state)
    {
        if (auto problem = saveStateFile(statePath_, state); !problem.empty())
            log("could not save the OSD settings: " + problem);
    }

    void acceptClients()
    {
        while (true) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0)
                return;
            clients_[nextId_++].fd = fd;
        }
    }

    void serviceClient(int id, short revents)
    {
        auto it = clients_.find(id);
        if (it == clients_.end())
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
            for (auto& outgoing : service_.handle(id, payload)) {
                auto target = clients_.find(outgoing.to);
                if (target != clients_.end() && target->second.fd >= 0)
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
        auto it = clients_.find(id);
        if (it == clients_.end())
            return;
        if (it->second.fd >= 0)
            ::close(it->second.fd);
        clients_.erase(it);
        service_.disconnected(id);
    }

    std::string socketPath_;
    std::string statePath_;
    MonitorService service_;
    int listenFd_ = -1;
    std::map<int, Client> clients_;
    int nextId_ = 1;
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

}  // namespace monitorsim
