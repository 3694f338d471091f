#pragma once
// The standard message codec (values <-> bytes) and the standard method codec
// (method calls and their three kinds of reply <-> bytes).

#include "engine/encodable_value.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::engine {

using ByteBuffer = std::vector<uint8_t>;

// Thrown for bytes that are not a well-formed encoding: truncated input,
// an unknown type tag, a size that runs past the end, trailing bytes.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

struct MethodError {
    std::string code;
    std::string message;  // empty when the sender gave none
    EncodableValue details;
};

// One reply: success with a value, an error, or "not implemented"
// (an empty reply on the wire).
class MethodResult {
public:
    static MethodResult success(EncodableValue value = {});
    static MethodResult error(std::string code, std::string message = {}, EncodableValue details = {});
    static MethodResult notImplemented();

    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isError() const { return m_kind == Kind::Error; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }

    const EncodableValue& value() const { return m_value; }
    const MethodError& error() const { return m_error; }

private:
    enum class Kind { Success, Error, NotImplemented };
    Kind m_kind = Kind::NotImplemented;
    EncodableValue m_value;
    MethodError m_error;
};

class StandardMessageCodec {
public:
    static const StandardMessageCodec& instance();
    ByteBuffer encode(const EncodableValue& value) const;
    // Throws CodecError on malformed input; never reads out of bounds.
    EncodableValue decode(const uint8_t* data, size_t size) const;
    EncodableValue decode(const ByteBuffer& bytes) const { return decode(bytes.data(), bytes.size()); }
};

class StandardMethodCodec {
public:
    static const StandardMethodCodec& instance();

    ByteBuffer encodeMethodCall(const MethodCall& call) const;
    MethodCall decodeMethodCall(const ByteBuffer& bytes) const;  // throws CodecError
    // The method name a call starts with, read without decoding the rest;
    // nullopt when the bytes do not start with one.
    std::optional<std::string_view> peekMethodName(const ByteBuffer& bytes) const;

    // Not implemented encodes as an empty buffer.
    ByteBuffer encodeResult(const MethodResult& result) const;
    MethodResult decodeResult(const ByteBuffer& bytes) const;  // throws CodecError
};

}  // namespace tavrix::engine
