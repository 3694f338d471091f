#pragma once
// A client's stream connection to the simulator daemon.

#include "wire.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace tavrix::monitorsim {

// Empty when the path fits a Unix socket address, else why not.
std::string checkSocketPath(const std::string& path);

// Empty when the process at the other end of the connected Unix socket `fd`
// runs as `expectedUid`, else why it is refused. A socket in a shared folder
// could be served by anyone; input reports and OSD writes only go to our own.
std::string checkPeerOwner(int fd, uid_t expectedUid);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to the daemon's socket; false (with `error()`) when nobody
    // listens or the daemon runs as another user.
    bool open(const std::string& socketPath);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    bool send(const Bytes& frame);

    enum class Read { Frame, Timeout, Closed };
    // Waits up to timeoutMs (negative: without limit, 0: only what has arrived).
    Read readFrame(Bytes& payload, int timeoutMs);

    // Sends one request and returns the first answer that is not a pushed
    // message; pushed messages met on the way go to `onPushed`. Empty on
    // failure (see `error()`).
    std::optional<Bytes> request(const Bytes& frame, int timeoutMs,
                                 const std::function<void(const Bytes&)>& onPushed = {});

    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    FrameBuffer m_in{kMaxReplySize};
    std::string m_error;
};

}  // namespace tavrix::monitorsim
