#include "wire.h"

#include <cstring>

namespace monitorsim {

bool isPushed(Msg kind)
{
    return kind == Msg::InputReport || kind == Msg::Unplugged;
}

FrameWriter::FrameWriter(Msg kind)
{
    payload_.push_back(static_cast<std::uint8_t>(kind));
}

FrameWriter& FrameWriter::u8(std::uint8_t v)
{
    payload_.push_back(v);
    return *this;
}

FrameWriter& FrameWriter::u16(std::uint16_t v)
{
    payload_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    payload_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

FrameWriter& FrameWriter::u32(std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        payload_.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    return *this;
}

FrameWriter& FrameWriter::str(std::string_view s)
{
    u32(static_cast<std::uint32_t>(s.size()));
    payload_.insert(payload_.end(), s.begin(), s.end());
    return *this;
}

FrameWriter& FrameWriter::bytes(std::span<const std::uint8_t> b)
{
    u32(static_cast<std::uint32_t>(b.size()));
    payload_.insert(payload_.end(), b.begin(), b.end());
    return *this;
}

Bytes FrameWriter::finish() const
{
    Bytes frame;
    frame.reserve(payload_.size() + 4);
    const auto n = static_cast<std::uint32_t>(payload_.size());
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<std::uint8_t>((n >> shift) & 0xFF));
    frame.insert(frame.end(), payload_.begin(), payload_.end());
    return frame;
}

FrameReader::FrameReader(std::span<const std::uint8_t> payload) : data_(payload)
{
    if (data_.empty()) {
        ok_ = false;
        pos_ = 0;
    } else {
        kind_ = static_cast<Msg>(data_[0]);
    }
}

bool FrameReader::take(std::size_t n)
{
    if (!ok_ || data_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

std::optional<std::uint8_t> FrameReader::u8()
{
    if (!take(1))
        return std::nullopt;
    return data_[pos_++];
}

std::optional<std::uint16_t> FrameReader::u16()
{
    if (!take(2))
        return std::nullopt;
    const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::optional<std::uint32_t> FrameReader::u32()
{
    if (!take(4))
        return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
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
    Bytes out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
              data_.begin() + static_cast<std::ptrdiff_t>(pos_ + *n));
    pos_ += *n;
    return out;
}

void FrameBuffer::append(std::span<const std::uint8_t> data)
{
    // Drop consumed bytes before growing, so a long-lived stream stays small.
    if (start_ > 0 && start_ == buf_.size()) {
        buf_.clear();
        start_ = 0;
    } else if (start_ > 4096) {
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buf_.insert(buf_.end(), data.begin(), data.end());
}

FrameBuffer::Status FrameBuffer::next(Bytes& payload)
{
    const std::size_t avail = buf_.size() - start_;
    if (avail < 4)
        return Status::NeedMore;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | buf_[start_ + static_cast<std::size_t>(i)];
    if (n == 0) {
        start_ += 4;  // a frame without a kind: skip it, the stream stays in step
        return Status::Empty;
    }
    if (n > maxFrame_)
        return Status::TooLarge;
    if (avail - 4 < n)
        return Status::NeedMore;
    const auto first = buf_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
    payload.assign(first, first + n);
    start_ += 4 + n;
    return Status::Frame;
}

}  // namespace monitorsim
