#include "wire.h"

#include <cstring>

namespace tavrix::monitorsim {

bool isPushed(Msg kind)
{
    return kind == Msg::InputReport || kind == Msg::Unplugged;
}

FrameWriter::FrameWriter(Msg kind)
{
    m_payload.push_back(static_cast<std::uint8_t>(kind));
}

FrameWriter& FrameWriter::u8(std::uint8_t v)
{
    m_payload.push_back(v);
    return *this;
}

FrameWriter& FrameWriter::u16(std::uint16_t v)
{
    m_payload.push_back(static_cast<std::uint8_t>(v & 0xFF));
    m_payload.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

FrameWriter& FrameWriter::u32(std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_payload.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    return *this;
}

FrameWriter& FrameWriter::str(std::string_view s)
{
    u32(static_cast<std::uint32_t>(s.size()));
    m_payload.insert(m_payload.end(), s.begin(), s.end());
    return *this;
}

FrameWriter& FrameWriter::bytes(std::span<const std::uint8_t> b)
{
    u32(static_cast<std::uint32_t>(b.size()));
    m_payload.insert(m_payload.end(), b.begin(), b.end());
    return *this;
}

Bytes FrameWriter::finish() const
{
    Bytes frame;
    frame.reserve(m_payload.size() + 4);
    const auto n = static_cast<std::uint32_t>(m_payload.size());
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<std::uint8_t>((n >> shift) & 0xFF));
    frame.insert(frame.end(), m_payload.begin(), m_payload.end());
    return frame;
}

FrameReader::FrameReader(std::span<const std::uint8_t> payload) : m_data(payload)
{
    if (m_data.empty()) {
        m_ok = false;
        m_pos = 0;
    } else {
        m_kind = static_cast<Msg>(m_data[0]);
    }
}

bool FrameReader::take(std::size_t n)
{
    if (!m_ok || m_data.size() - m_pos < n) {
        m_ok = false;
        return false;
    }
    return true;
}

std::optional<std::uint8_t> FrameReader::u8()
{
    if (!take(1))
        return std::nullopt;
    return m_data[m_pos++];
}

std::optional<std::uint16_t> FrameReader::u16()
{
    if (!take(2))
        return std::nullopt;
    const auto v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::optional<std::uint32_t> FrameReader::u32()
{
    if (!take(4))
        return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
    m_pos += 4;
    return v;
}

std::optional<std::string> FrameReader::str()
{
    auto raw = bytes();
    if (!raw)
        return std::nullopt;
    return std::string(raw->begin(), raw->end());
}

std::optional<Bytes> FrameReader::bytes()
{
    const auto n = u32();
    if (!n || !take(*n))
        return std::nullopt;
    Bytes out(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
              m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + *n));
    m_pos += *n;
    return out;
}

void FrameBuffer::append(std::span<const std::uint8_t> data)
{
    // Drop consumed bytes before growing, so a long-lived stream stays small.
    if (m_start > 0 && m_start == m_buf.size()) {
        m_buf.clear();
        m_start = 0;
    } else if (m_start > 4096) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buf.insert(m_buf.end(), data.begin(), data.end());
}

FrameBuffer::Status FrameBuffer::next(Bytes& payload)
{
    const std::size_t avail = m_buf.size() - m_start;
    if (avail < 4)
        return Status::NeedMore;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | m_buf[m_start + static_cast<std::size_t>(i)];
    if (n == 0) {
        m_start += 4;  // a frame without a kind: skip it, the stream stays in step
        return Status::Empty;
    }
    if (n > m_maxFrame)
        return Status::TooLarge;
    if (avail - 4 < n)
        return Status::NeedMore;
    const auto first = m_buf.begin() + static_cast<std::ptrdiff_t>(m_start + 4);
    payload.assign(first, first + n);
    m_start += 4 + n;
    return Status::Frame;
}

}  // namespace tavrix::monitorsim
