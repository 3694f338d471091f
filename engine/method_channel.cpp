#include "engine/method_channel.h"

#include <QtGlobal>

#include <coroutine>
#include <optional>
#include <utility>

namespace tavrix::engine {

namespace {

const char* const kDecodeError = "DECODE_ERROR";

const StandardMethodCodec& codec()
{
    return StandardMethodCodec::instance();
}

}  // namespace

MethodResponder::MethodResponder(BinaryReply reply) : m_reply(std::move(reply)) { }

MethodResponder::MethodResponder(MethodResponder&& other) noexcept : m_reply(std::exchange(other.m_reply, nullptr)) { }

MethodResponder& MethodResponder::operator=(MethodResponder&& other) noexcept
{
    if (this != &other) {
        if (m_reply)
            notImplemented();
        m_reply = std::exchange(other.m_reply, nullptr);
    }
    return *this;
}

MethodResponder::~MethodResponder()
{
    if (m_reply)
        notImplemented();
}

void MethodResponder::success(EncodableValue value)
{
    reply(MethodResult::success(std::move(value)));
}

void MethodResponder::error(std::string code, std::string message, EncodableValue details)
{
    reply(MethodResult::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResponder::notImplemented()
{
    reply(MethodResult::notImplemented());
}

void MethodResponder::reply(const MethodResult& result)
{
    if (!m_reply) {
        qWarning("A method call was answered more than once; the extra answer is ignored");
        return;
    }
    BinaryReply send = std::exchange(m_reply, nullptr);
    send(codec().encodeResult(result));
}

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

void MethodChannel::invokeMethod(const std::string& method, EncodableValue arguments,
                                 std::function<void(MethodResult)> onResult)
{
    ByteBuffer message = codec().encodeMethodCall(MethodCall{method, std::move(arguments)});
    if (!onResult) {
        m_messenger.send(m_name, std::move(message));
        return;
    }
    m_messenger.send(m_name, std::move(message), [onResult = std::move(onResult)](ByteBuffer reply) {
        MethodResult result;
        try {
            result = codec().decodeResult(reply);
        } catch (const CodecError& e) {
            result = MethodResult::error(kDecodeError, e.what());
        }
        onResult(std::move(result));
    });
}

namespace {

// Suspends a coroutine until the reply of one call arrives; does not suspend
// at all when the messenger answers before send() returns.
class ReplyAwaiter {
public:
    ReplyAwaiter(MethodChannel& channel, std::string method, EncodableValue arguments)
        : m_channel(channel),
          m_method(std::move(method)),
          m_arguments(std::move(arguments)),
          m_state(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        m_channel.invokeMethod(m_method, std::move(m_arguments), [state = m_state](MethodResult result) {
            if (state->result) {
                qWarning("A method call's reply arrived twice; the extra reply is ignored");
                return;
            }
            state->result = std::move(result);
            if (state->suspended)
                state->handle.resume();
        });
        if (m_state->result)
            return false;
        m_state->suspended = true;
        return true;
    }

    MethodResult await_resume() { return std::move(*m_state->result); }

private:
    struct State {
        std::coroutine_handle<> handle;
        std::optional<MethodResult> result;
        bool suspended = false;
    };

    MethodChannel& m_channel;
    std::string m_method;
    EncodableValue m_arguments;
    std::shared_ptr<State> m_state;
};

}  // namespace

QCoro::Task<MethodResult> MethodChannel::call(std::string method, EncodableValue arguments)
{
    // The call is sent before the first suspension, so the channel itself
    // need not outlive the wait.
    co_return co_await ReplyAwaiter(*this, std::move(method), std::move(arguments));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    m_messenger.setMessageHandler(m_name, handler ? decodingHandler(std::move(handler)) : BinaryMessageHandler());
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler, MethodNames callerThreadMethods)
{
    if (!handler) {
        setMethodCallHandler(std::move(handler));
        return;
    }
    m_messenger.setMessageHandlerWithCallerThreadFilter(
        m_name, decodingHandler(std::move(handler)),
        [methods = std::move(callerThreadMethods)](const ByteBuffer& message) {
            const std::optional<std::string_view> method = codec().peekMethodName(message);
            return method && methods.find(*method) != methods.end();
        });
}

BinaryMessageHandler MethodChannel::decodingHandler(MethodCallHandler handler)
{
    return [handler = std::move(handler)](ByteBuffer message, BinaryReply reply) {
        MethodCall call;
        try {
            call = codec().decodeMethodCall(message);
        } catch (const CodecError&) {
            // Unusable arguments read as an absent method, like an unknown
            // name: handlers never answer with an error reply.
            reply(codec().encodeResult(MethodResult::notImplemented()));
            return;
        }
        handler(call, MethodResponder(std::move(reply)));
    };
}

}  // namespace tavrix::engine
