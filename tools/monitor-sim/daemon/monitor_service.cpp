#include "monitor_service.h"

#include "core/osd_json.h"
#include "core/touch_report.h"

#include <cstdio>

namespace tavrix::monitorsim {

namespace {

Bytes okFrame()
{
    return FrameWriter(Msg::Ok).finish();
}

Bytes textFrame(const std::string& text)
{
    return FrameWriter(Msg::Text).str(text).finish();
}

std::string hexLine(std::span<const std::uint8_t> bytes)
{
    std::string line;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes[i]);
        line += buf;
    }
    return line;
}

const char* interfaceName(Interface iface)
{
    return iface == Interface::Touch ? "touch" : "OSD";
}

}  // namespace

Bytes errorFrame(const std::string& text)
{
    return FrameWriter(Msg::Error).str(text).finish();
}

MonitorService::MonitorService(OsdState initial, Persist persist, Log log)
    : m_osd(initial), m_persist(std::move(persist)), m_log(std::move(log))
{
}

std::vector<MonitorService::Outgoing> MonitorService::handle(ClientId from, std::span<const std::uint8_t> payload)
{
    std::vector<Outgoing> out;
    FrameReader r(payload);
    Bytes answer;
    if (!r.ok()) {
        out.push_back({from, errorFrame("malformed message: empty"), false});
        return out;
    }
    const bool takesNoFields = r.kind() == Msg::Enumerate || r.kind() == Msg::Plug || r.kind() == Msg::Unplug
        || r.kind() == Msg::OsdState || r.kind() == Msg::Writes || r.kind() == Msg::Status;
    if (takesNoFields && !r.done()) {
        out.push_back(
            {from, errorFrame("malformed message: unexpected fields for kind " + std::to_string(payload[0])), false});
        return out;
    }
    switch (r.kind()) {
    case Msg::Enumerate:
        answer = enumerate();
        break;
    case Msg::OpenPath:
    case Msg::OpenIds:
        answer = open(from, r);
        break;
    case Msg::Write:
        answer = write(from, r, out);
        break;
    case Msg::Plug:
        if (!m_plugged)
            m_log("monitor plugged in");
        m_plugged = true;
        answer = okFrame();
        break;
    case Msg::Unplug:
        answer = unplug(out);
        break;
    case Msg::Touch:
        answer = touch(r, out);
        break;
    case Msg::OsdState:
        answer = textFrame(osdToJson(m_osd));
        break;
    case Msg::Writes:
        answer = writesText();
        break;
    case Msg::Status:
        answer = statusJson();
        break;
    default:
        answer = errorFrame("malformed message: unknown kind " + std::to_string(payload[0]));
        break;
    }
    // Every request is answered exactly once, after anything it pushed.
    out.push_back({from, std::move(answer), false});
    return out;
}

void MonitorService::disconnected(ClientId client)
{
    if (m_handles.erase(client))
        m_log("client " + std::to_string(client) + " went away; its handle is released");
}

Bytes MonitorService::enumerate() const
{
    FrameWriter w(Msg::DeviceList);
    if (!m_plugged) {
        w.u8(0);
        return w.finish();
    }
    w.u8(static_cast<std::uint8_t>(enumerationOrder().size()));
    for (Interface iface : enumerationOrder())
        writeDescription(w, describe(iface));
    return w.finish();
}

Bytes MonitorService::open(ClientId from, FrameReader& r)
{
    std::optional<Interface> found;
    std::string wanted;
    if (r.kind() == Msg::OpenPath) {
        const auto path = r.str();
        if (!path)
            return errorFrame("malformed message: open without a path");
        wanted = "path " + *path;
        for (Interface iface : enumerationOrder())
            if (describe(iface).path == *path)
                found = iface;
    } else {
        const auto vid = r.u16();
        const auto pid = r.u16();
        const auto serial = r.str();
        if (!r.ok())
            return errorFrame("malformed message: open without ids");
        wanted = "ids " + std::to_string(*vid) + ":" + std::to_string(*pid);
        for (Interface iface : enumerationOrder()) {
            const auto& d = describe(iface);
            if (!found && d.vendorId == *vid && d.productId == *pid && (serial->empty() || *serial == d.serialNumber))
                found = iface;
        }
    }
    if (!r.done())
        return errorFrame("malformed message: wrong fields for open");
    if (m_handles.count(from))
        return errorFrame("this connection already has a device open");
    if (!m_plugged || !found)
        return errorFrame("no device with " + wanted);
    m_handles[from] = {*found, HandleState::Live};
    m_log("client " + std::to_string(from) + " opened the " + interfaceName(*found) + " interface");
    FrameWriter w(Msg::Opened);
    writeDescription(w, describe(*found));
    return w.finish();
}

Bytes MonitorService::write(ClientId from, FrameReader& r, std::vector<Outgoing>& out)
{
    const auto report = r.bytes();
    if (!report || !r.done())
        return errorFrame("malformed message: write without a report");
    const auto it = m_handles.find(from);
    if (it == m_handles.end())
        return errorFrame("no device is open on this connection");
    if (it->second.state == HandleState::Unplugged)
        return errorFrame("the device is no longer connected");
    if (report->empty())
        return errorFrame("an output report needs at least its report number byte");
    m_writes.push_back(*report);
    if (it->second.iface == Interface::Osd) {
        const OsdOutcome outcome = applyOsdReport(m_osd, *report);
        if (!outcome.note.empty())
            m_log("OSD report " + hexLine(*report) + " " + outcome.note);
        if (outcome.stateChanged && m_persist)
            m_persist(m_osd);
        if (outcome.reply)
            pushToInterface(Interface::Osd, *outcome.reply, out);
    }
    return FrameWriter(Msg::Written).u32(static_cast<std::uint32_t>(report->size())).finish();
}

Bytes MonitorService::touch(FrameReader& r, std::vector<Outgoing>& out)
{
    const auto count = r.u8();
    std::vector<Contact> contacts;
    for (unsigned i = 0; count && i < *count && r.ok(); ++i) {
        const auto x = r.u16();
        const auto y = r.u16();
        if (x && y)
            contacts.push_back({*x, *y});
    }
    if (!count || !r.done())
        return errorFrame("malformed message: wrong fields for touch");
    if (const auto problem = validateContacts(contacts); !problem.empty())
        return errorFrame(problem);
    if (!m_plugged)
        return errorFrame("the monitor is unplugged");
    const TouchReport report = encodeTouchReport(contacts);
    pushToInterface(Interface::Touch, Bytes(report.begin(), report.end()), out);
    return okFrame();
}

Bytes MonitorService::unplug(std::vector<Outgoing>& out)
{
    if (m_plugged)
        m_log("monitor unplugged");
    m_plugged = false;
    const Bytes notice = FrameWriter(Msg::Unplugged).finish();
    for (auto& [client, handle] : m_handles) {
        if (handle.state == HandleState::Live)
            out.push_back({client, notice, false});
        handle.state = HandleState::Unplugged;
    }
    return okFrame();
}

Bytes MonitorService::statusJson() const
{
    int touchHandles = 0;
    int osdHandles = 0;
    for (const auto& [client, handle] : m_handles)
        if (handle.state == HandleState::Live)
            ++(handle.iface == Interface::Touch ? touchHandles : osdHandles);
    return textFrame(std::string("{\n  \"plugged\": ") + (m_plugged ? "true" : "false") + ",\n  \"touchHandles\": "
                     + std::to_string(touchHandles) + ",\n  \"osdHandles\": " + std::to_string(osdHandles)
                     + ",\n  \"writes\": " + std::to_string(m_writes.size()) + "\n}\n");
}

Bytes MonitorService::writesText() const
{
    std::string text;
    for (const auto& report : m_writes)
        text += hexLine(report) + "\n";
    return textFrame(text);
}

void MonitorService::pushToInterface(Interface iface, const Bytes& report, std::vector<Outgoing>& out) const
{
    const Bytes frame = FrameWriter(Msg::InputReport).bytes(report).finish();
    for (const auto& [client, handle] : m_handles)
        if (handle.iface == iface && handle.state == HandleState::Live)
            out.push_back({client, frame, true});
}

}  // namespace tavrix::monitorsim
