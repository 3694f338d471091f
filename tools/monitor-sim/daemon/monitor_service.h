#pragma once
// The virtual monitor behind the daemon: its two HID interfaces, the handles
// clients hold on them, the OSD settings and the log of output reports.
// It works on whole messages and says what to send to whom; the server does
// the socket work.

#include "core/device_description.h"
#include "core/osd_model.h"
#include "core/wire.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tavrix::monitorsim {

class MonitorService {
public:
    using ClientId = int;
    struct Outgoing {
        ClientId to;
        Bytes frame;
        bool droppable;  // an input report: dropped for a client that does not keep up
    };
    using Persist = std::function<void(const OsdState&)>;
    using Log = std::function<void(const std::string&)>;

    MonitorService(OsdState initial, Persist persist, Log log);

    // One request payload from a client; returns everything to send, the
    // answer to the sender last.
    std::vector<Outgoing> handle(ClientId from, std::span<const std::uint8_t> payload);
    // The client went away: its handle is released.
    void disconnected(ClientId client);

    const OsdState& osd() const { return m_osd; }
    bool plugged() const { return m_plugged; }

private:
    enum class HandleState { Live, Unplugged };
    struct Handle {
        Interface iface;
        HandleState state;
    };

    Bytes enumerate() const;
    Bytes open(ClientId from, FrameReader& r);
    Bytes write(ClientId from, FrameReader& r, std::vector<Outgoing>& out);
    Bytes touch(FrameReader& r, std::vector<Outgoing>& out);
    Bytes unplug(std::vector<Outgoing>& out);
    Bytes statusJson() const;
    Bytes writesText() const;
    void pushToInterface(Interface iface, const Bytes& report, std::vector<Outgoing>& out) const;

    OsdState m_osd;
    Persist m_persist;
    Log m_log;
    bool m_plugged = true;
    std::map<ClientId, Handle> m_handles;
    std::vector<Bytes> m_writes;
};

Bytes errorFrame(const std::string& text);

}  // namespace tavrix::monitorsim
