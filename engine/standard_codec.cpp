#include "engine/standard_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tavrix::engine {

static_assert(std::endian::native == std::endian::little,
              "the wire format is little-endian; add byte swapping for this target");

namespace {

enum Tag : uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
};

enum Envelope : uint8_t {
    kSuccessEnvelope = 0,
    kErrorEnvelope = 1,
};

// Deeper nesting than this is refused so that hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// Sizes below this take one byte; 254 and 255 announce a 2- or 4-byte size.
constexpr uint32_t kOneByteSizeLimit = 254;
constexpr uint8_t kTwoByteSizeMarker = 254;
constexpr uint8_t kFourByteSizeMarker = 255;

class Writer {
public:
    // Most messages are small; one allocation covers them.
    explicit Writer(ByteBuffer& out) : m_out(out) { m_out.reserve(64); }

    void writeByte(uint8_t b) { m_out.push_back(b); }

    template <typename T>
    void writeScalar(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_out.insert(m_out.end(), bytes, bytes + sizeof(T));
    }

    void writeBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_out.insert(m_out.end(), bytes, bytes + size);
    }

    // Zero padding up to a multiple of `alignment` from the start of the buffer.
    void align(size_t alignment)
    {
        while (m_out.size() % alignment != 0)
            m_out.push_back(0);
    }

    void writeSize(size_t size)
    {
        if (size < kOneByteSizeLimit) {
            writeByte(static_cast<uint8_t>(size));
        } else if (size <= std::numeric_limits<uint16_t>::max()) {
            writeByte(kTwoByteSizeMarker);
            writeScalar(static_cast<uint16_t>(size));
        } else if (size <= std::numeric_limits<uint32_t>::max()) {
            writeByte(kFourByteSizeMarker);
            writeScalar(static_cast<uint32_t>(size));
        } else {
            throw CodecError("collection too large to encode: " + std::to_string(size) + " elements");
        }
    }

    template <typename T>
    void writeTypedList(Tag tag, const std::vector<T>& items)
    {
        writeByte(tag);
        writeSize(items.size());
        align(sizeof(T));
        writeBytes(items.data(), items.size() * sizeof(T));
    }

    void writeValue(const EncodableValue& value)
    {
        std::visit([this](const auto& v) { writeAlternative(v); }, value.variant());
    }

private:
    void writeAlternative(std::monostate) { writeByte(kNull); }
    void writeAlternative(bool b) { writeByte(b ? kTrue : kFalse); }
    void writeAlternative(int32_t i)
    {
        writeByte(kInt32);
        writeScalar(i);
    }
    void writeAlternative(int64_t i)
    {
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
            writeAlternative(static_cast<int32_t>(i));
            return;
        }
        writeByte(kInt64);
        writeScalar(i);
    }
    void writeAlternative(double d)
    {
        writeByte(kFloat64);
        align(8);
        writeScalar(d);
    }
    void writeAlternative(const std::string& s)
    {
        writeByte(kString);
        writeSize(s.size());
        writeBytes(s.data(), s.size());
    }
    void writeAlternative(const std::vector<uint8_t>& v) { writeTypedList(kUint8List, v); }
    void writeAlternative(const std::vector<int32_t>& v) { writeTypedList(kInt32List, v); }
    void writeAlternative(const std::vector<int64_t>& v) { writeTypedList(kInt64List, v); }
    void writeAlternative(const std::vector<double>& v) { writeTypedList(kFloat64List, v); }
    void writeAlternative(const EncodableList& list)
    {
        writeByte(kList);
        writeSize(list.size());
        for (const auto& item : list)
            writeValue(item);
    }
    void writeAlternative(const EncodableMap& map)
    {
        writeByte(kMap);
        writeSize(map.size());
        for (const auto& [key, item] : map) {
            writeAlternative(key);
            writeValue(item);
        }
    }

    ByteBuffer& m_out;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    bool atEnd() const { return m_pos == m_size; }
    size_t remaining() const { return m_size - m_pos; }

    void expectEnd() const
    {
        if (!atEnd())
            throw CodecError(std::to_string(remaining()) + " unexpected trailing bytes after a complete value");
    }

    uint8_t readByte()
    {
        need(1, "a type tag or size");
        return m_data[m_pos++];
    }

    template <typename T>
    T readScalar(const char* what)
    {
        need(sizeof(T), what);
        T value;
        std::memcpy(&value, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }

    void align(size_t alignment)
    {
        const size_t padding = (alignment - m_pos % alignment) % alignment;
        need(padding, "alignment padding");
        m_pos += padding;
    }

    // A declared element count, checked against what is left so that a huge
    // size never leads to a huge allocation: each element takes at least
    // minBytesPerElement bytes.
    size_t readCount(size_t minBytesPerElement, const char* what)
    {
        const uint8_t first = readByte();
        size_t count = first;
        if (first == kTwoByteSizeMarker)
            count = readScalar<uint16_t>("a 2-byte size");
        else if (first == kFourByteSizeMarker)
            count = readScalar<uint32_t>("a 4-byte size");
        if (count > remaining() / minBytesPerElement) {
            throw CodecError(std::string(what) + " declares " + std::to_string(count) + " elements but only "
                             + std::to_string(remaining()) + " bytes remain");
        }
        return count;
    }

    EncodableValue readValue(int depth = 0)
    {
        const uint8_t tag = readByte();
        switch (tag) {
        case kNull:
            return EncodableValue();
        case kTrue:
            return EncodableValue(true);
        case kFalse:
            return EncodableValue(false);
        case kInt32:
            return EncodableValue(readScalar<int32_t>("an int32"));
        case kInt64:
            return EncodableValue(readScalar<int64_t>("an int64"));
        case kFloat64:
            align(8);
            return EncodableValue(readScalar<double>("a float64"));
        case kString:
            return EncodableValue(readString());
        case kUint8List:
            return EncodableValue(readTypedList<uint8_t>("a byte list"));
        case kInt32List:
            return EncodableValue(readTypedList<int32_t>("an int32 list"));
        case kInt64List:
            return EncodableValue(readTypedList<int64_t>("an int64 list"));
        case kFloat64List:
            return EncodableValue(readTypedList<double>("a float64 list"));
        case kList:
            return EncodableValue(readList(depth + 1));
        case kMap:
            return EncodableValue(readMap(depth + 1));
        default:
            throw CodecError("unknown type tag " + std::to_string(tag) + " at offset " + std::to_string(m_pos - 1));
        }
    }

    std::string readString() { return std::string(readStringView()); }

    std::string_view readStringView()
    {
        const size_t length = readCount(1, "a string");
        std::string_view s(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return s;
    }

private:
    void need(size_t bytes, const char* what) const
    {
        if (bytes > remaining()) {
            throw CodecError(std::string("truncated input: ") + what + " needs " + std::to_string(bytes)
                             + " bytes at offset " + std::to_string(m_pos) + ", " + std::to_string(remaining())
                             + " remain");
        }
    }

    static void checkDepth(int depth)
    {
        if (depth > kMaxDepth)
            throw CodecError("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    template <typename T>
    std::vector<T> readTypedList(const char* what)
    {
        const size_t count = readCount(1, what);
        align(sizeof(T));
        need(count * sizeof(T), what);  // count <= remaining, so this cannot overflow
        std::vector<T> items(count);
        if (count > 0)
            std::memcpy(items.data(), m_data + m_pos, count * sizeof(T));
        m_pos += count * sizeof(T);
        return items;
    }

    EncodableList readList(int depth)
    {
        checkDepth(depth);
        const size_t count = readCount(1, "a list");
        EncodableList list;
        list.reserve(count);
        for (size_t i = 0; i < count; ++i)
            list.push_back(readValue(depth));
        return list;
    }

    EncodableMap readMap(int depth)
    {
        checkDepth(depth);
        const size_t count = readCount(2, "a map");
        std::vector<EncodableMap::Entry> entries;
        entries.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const size_t keyOffset = m_pos;
            EncodableValue key = readValue(depth);
            const std::string* keyText = key.toString();
            if (!keyText)
                throw CodecError("map key at offset " + std::to_string(keyOffset) + " is not a string");
            EncodableValue item = readValue(depth);
            entries.emplace_back(std::move(*std::get_if<std::string>(&key)), std::move(item));
        }
        auto map = EncodableMap::fromDistinctEntries(std::move(entries));
        if (!map)
            throw CodecError("a map repeats a key");
        return std::move(*map);
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

MethodResult MethodResult::success(EncodableValue value)
{
    MethodResult r;
    r.m_kind = Kind::Success;
    r.m_value = std::move(value);
    return r;
}

MethodResult MethodResult::error(std::string code, std::string message, EncodableValue details)
{
    MethodResult r;
    r.m_kind = Kind::Error;
    r.m_error = MethodError{std::move(code), std::move(message), std::move(details)};
    return r;
}

MethodResult MethodResult::notImplemented()
{
    return MethodResult();
}

const StandardMessageCodec& StandardMessageCodec::instance()
{
    static const StandardMessageCodec codec;
    return codec;
}

ByteBuffer StandardMessageCodec::encode(const EncodableValue& value) const
{
    ByteBuffer out;
    Writer(out).writeValue(value);
    return out;
}

EncodableValue StandardMessageCodec::decode(const uint8_t* data, size_t size) const
{
    if (!data && size > 0)
        throw CodecError("no data");
    Reader reader(data, size);
    EncodableValue value = reader.readValue();
    reader.expectEnd();
    return value;
}

const StandardMethodCodec& StandardMethodCodec::instance()
{
    static const StandardMethodCodec codec;
    return codec;
}

ByteBuffer StandardMethodCodec::encodeMethodCall(const MethodCall& call) const
{
    ByteBuffer out;
    Writer writer(out);
    writer.writeValue(EncodableValue(call.method));
    writer.writeValue(call.arguments);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(const ByteBuffer& bytes) const
{
    Reader reader(bytes.data(), bytes.size());
    EncodableValue method = reader.readValue();
    if (!method.isString())
        throw CodecError("a method call must start with the method name as a string");
    EncodableValue arguments = reader.readValue();
    reader.expectEnd();
    return MethodCall{std::move(*std::get_if<std::string>(&method)), std::move(arguments)};
}

std::optional<std::string_view> StandardMethodCodec::peekMethodName(const ByteBuffer& bytes) const
{
    Reader reader(bytes.data(), bytes.size());
    try {
        if (reader.readByte() != kString)
            return std::nullopt;
        return reader.readStringView();
    } catch (const CodecError&) {
        return std::nullopt;
    }
}

ByteBuffer StandardMethodCodec::encodeResult(const MethodResult& result) const
{
    ByteBuffer out;
    if (result.isNotImplemented())
        return out;
    Writer writer(out);
    if (result.isSuccess()) {
        writer.writeByte(kSuccessEnvelope);
        writer.writeValue(result.value());
        return out;
    }
    const MethodError& error = result.error();
    writer.writeByte(kErrorEnvelope);
    writer.writeValue(EncodableValue(error.code));
    writer.writeValue(error.message.empty() ? EncodableValue() : EncodableValue(error.message));
    writer.writeValue(error.details);
    return out;
}

MethodResult StandardMethodCodec::decodeResult(const ByteBuffer& bytes) const
{
    if (bytes.empty())
        return MethodResult::notImplemented();
    Reader reader(bytes.data(), bytes.size());
    const uint8_t envelope = reader.readByte();
    if (envelope == kSuccessEnvelope) {
        EncodableValue value = reader.readValue();
        reader.expectEnd();
        return MethodResult::success(std::move(value));
    }
    if (envelope != kErrorEnvelope)
        throw CodecError("unknown reply envelope " + std::to_string(envelope));

    EncodableValue code = reader.readValue();
    if (!code.isString())
        throw CodecError("an error reply's code must be a string");
    EncodableValue message = reader.readValue();
    if (!message.isString() && !message.isNull())
        throw CodecError("an error reply's message must be a string or null");
    EncodableValue details = reader.readValue();
    reader.expectEnd();
    return MethodResult::error(*code.toString(), message.isNull() ? std::string() : *message.toString(),
                               std::move(details));
}

}  // namespace tavrix::engine
