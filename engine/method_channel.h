#pragma once
// A named channel of method calls over a messenger, with the standard method codec.

#include "engine/binary_messenger.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace tavrix::engine {

// Method names, looked up without a copy of the name read from a message.
using MethodNames = std::set<std::string, std::less<>>;

// Answers one method call. Exactly one of the three must be called, once;
// a responder destroyed without answering replies "not implemented".
class MethodResponder {
public:
    explicit MethodResponder(BinaryReply reply);
    MethodResponder(MethodResponder&&) noexcept;
    MethodResponder& operator=(MethodResponder&&) noexcept;
    ~MethodResponder();

    void success(EncodableValue value = {});
    void error(std::string code, std::string message = {}, EncodableValue details = {});
    void notImplemented();
    void reply(const MethodResult& result);

private:
    BinaryReply m_reply;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResponder responder)>;

class MethodChannel {
public:
    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return m_name; }

    // Fire and forget, or with a callback for the reply. A reply that cannot
    // be decoded reaches the callback as an error with code "DECODE_ERROR".
    void invokeMethod(const std::string& method, EncodableValue arguments = {},
                      std::function<void(MethodResult)> onResult = {});

    // Awaitable form of invokeMethod.
    QCoro::Task<MethodResult> call(std::string method, EncodableValue arguments = {});

    // A call whose bytes cannot be decoded is answered with an error reply
    // "DECODE_ERROR" and never reaches the handler.
    void setMethodCallHandler(MethodCallHandler handler);
    // As above; calls of the methods named here never pause, wait or block,
    // so the messenger may run them on the caller's thread (see
    // BinaryMessenger::setMessageHandlerWithCallerThreadFilter).
    void setMethodCallHandler(MethodCallHandler handler, MethodNames callerThreadMethods);

private:
    static BinaryMessageHandler decodingHandler(MethodCallHandler handler);

    BinaryMessenger& m_messenger;
    std::string m_name;
};

}  // namespace tavrix::engine
