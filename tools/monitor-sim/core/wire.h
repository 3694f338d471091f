#pragma once
// Framing between the hidapi stand-in, the command-line client and the
// simulator daemon: every message is a 4-byte little-endian length followed by
// that many payload bytes; the payload starts with a one-byte message kind.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::monitorsim {

using Bytes = std::vector<std::uint8_t>;

// The daemon refuses larger requests; replies (long write logs) may be larger.
inline constexpr std::size_t kMaxRequestSize = 64 * 1024;
inline constexpr std::size_t kMaxReplySize = 64 * 1024 * 1024;

enum class Msg : std::uint8_t {
    // client -> daemon
    Enumerate = 0x01,
    OpenPath = 0x02,
    OpenIds = 0x03,
    Write = 0x04,
    Plug = 0x10,
    Unplug = 0x11,
    Touch = 0x12,
    OsdState = 0x13,
    Writes = 0x14,
    Status = 0x15,
    // daemon -> client, in answer to one request
    Ok = 0x80,
    Error = 0x81,
    DeviceList = 0x82,
    Opened = 0x83,
    Written = 0x84,
    Text = 0x85,
    // daemon -> client, pushed to open handles at any time
    InputReport = 0x90,
    Unplugged = 0x91,
};

bool isPushed(Msg kind);

// Builds one framed message.
class FrameWriter {
public:
    explicit FrameWriter(Msg kind);
    FrameWriter& u8(std::uint8_t v);
    FrameWriter& u16(std::uint16_t v);
    FrameWriter& u32(std::uint32_t v);
    FrameWriter& str(std::string_view s);                 // u32 length + bytes
    FrameWriter& bytes(std::span<const std::uint8_t> b);  // u32 length + bytes
    // The complete frame, length prefix included.
    Bytes finish() const;

private:
    Bytes m_payload;
};

// Reads the fields of one payload; every read is bounds-checked and a failed
// read leaves the reader in the failed state (all later reads fail too).
class FrameReader {
public:
    explicit FrameReader(std::span<const std::uint8_t> payload);
    Msg kind() const { return m_kind; }
    std::optional<std::uint8_t> u8();
    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();
    std::optional<std::string> str();
    std::optional<Bytes> bytes();
    // True when every byte was consumed and no read failed.
    bool done() const { return m_ok && m_pos == m_data.size(); }
    bool ok() const { return m_ok; }

private:
    bool take(std::size_t n);
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 1;
    bool m_ok = true;
    Msg m_kind{};
};

// Accumulates stream bytes and cuts them into payloads.
class FrameBuffer {
public:
    explicit FrameBuffer(std::size_t maxFrame) : m_maxFrame(maxFrame) { }
    void append(std::span<const std::uint8_t> data);
    enum class Status { Frame, NeedMore, TooLarge, Empty };
    // On Frame, `payload` holds the next payload (at least one byte).
    Status next(Bytes& payload);

private:
    Bytes m_buf;
    std::size_t m_start = 0;
    std::size_t m_maxFrame;
};

}  // namespace tavrix::monitorsim
