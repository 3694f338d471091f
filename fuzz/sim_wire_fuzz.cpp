// libFuzzer target for the simulator's wire protocol: any byte stream is cut
// into the same frames whether it arrives at once or byte by byte, the daemon
// answers every request exactly once with a well-formed frame, and the
// client's reading of device lists stays inside each payload.

#include "core/device_description.h"
#include "core/wire.h"
#include "daemon/monitor_service.h"
#include "fuzz/fuzz_check.h"

#include <vector>

using namespace tavrix::monitorsim;
using tavrix::fuzz::require;

namespace {

// Every frame the stream holds, in order; stops at a frame that is too large,
// as the daemon drops such a connection.
std::vector<Bytes> cutFrames(FrameBuffer& buffer)
{
    std::vector<Bytes> frames;
    Bytes payload;
    for (;;) {
        const auto status = buffer.next(payload);
        if (status == FrameBuffer::Status::Frame)
            frames.push_back(payload);
        else if (status != FrameBuffer::Status::Empty)
            return frames;
    }
}

std::vector<Bytes> cutAtOnce(std::span<const uint8_t> stream)
{
    FrameBuffer buffer(kMaxRequestSize);
    buffer.append(stream);
    return cutFrames(buffer);
}

std::vector<Bytes> cutByteByByte(std::span<const uint8_t> stream)
{
    FrameBuffer buffer(kMaxRequestSize);
    std::vector<Bytes> frames;
    for (size_t i = 0; i < stream.size(); ++i) {
        buffer.append(stream.subspan(i, 1));
        for (Bytes& frame : cutFrames(buffer))
            frames.push_back(std::move(frame));
    }
    return frames;
}

// The payload of a complete frame the daemon sends.
Bytes singlePayload(const Bytes& frame)
{
    FrameBuffer buffer(kMaxReplySize);
    buffer.append(frame);
    Bytes payload;
    require(buffer.next(payload) == FrameBuffer::Status::Frame, "the daemon sends whole frames");
    Bytes rest;
    require(buffer.next(rest) == FrameBuffer::Status::NeedMore, "one frame at a time");
    return payload;
}

// Reads a device list the way the client does; never past the payload.
void readDeviceList(const Bytes& payload)
{
    FrameReader r(payload);
    const auto count = r.u8();
    for (unsigned i = 0; count && i < *count && r.ok(); ++i)
        readDescription(r);
}

void checkAnswer(const Bytes& payload)
{
    FrameReader r(payload);
    require(!isPushed(r.kind()), "an answer is not a pushed message");
    if (r.kind() == Msg::Error)
        require(r.str().has_value() && r.done(), "an error carries its text and nothing else");
    if (r.kind() == Msg::DeviceList || r.kind() == Msg::Opened) {
        if (r.kind() == Msg::DeviceList)
            for (unsigned n = *r.u8(); n > 0; --n)
                require(readDescription(r).has_value(), "a listed device is complete");
        else
            require(readDescription(r).has_value(), "an opened device is complete");
        require(r.done(), "a device answer has no trailing bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> stream(data, size);
    const std::vector<Bytes> frames = cutAtOnce(stream);
    require(frames == cutByteByByte(stream), "frames do not depend on how the stream arrives");

    MonitorService service(OsdState::factory(), nullptr, [](const std::string&) {});
    for (size_t i = 0; i < frames.size(); ++i) {
        readDeviceList(frames[i]);
        // Two clients take turns, so that handles of both interfaces meet.
        const MonitorService::ClientId from = int(i % 2) + 1;
        const auto out = service.handle(from, frames[i]);
        require(!out.empty() && out.back().to == from && !out.back().droppable, "the sender is answered last");
        for (size_t k = 0; k + 1 < out.size(); ++k)
            require(isPushed(FrameReader(singlePayload(out[k].frame)).kind()),
                    "only pushed messages precede the answer");
        checkAnswer(singlePayload(out.back().frame));
    }
    return 0;
}
