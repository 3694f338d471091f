#include "engine/handler_table.h"

#include <QtGlobal>

#include <exception>

namespace tavrix::engine {

void HandlerTable::set(const std::string& channel, BinaryMessageHandler handler, CallerThreadFilter mayRunOnCaller)
{
    if (handler)
        m_handlers[channel] = Entry{std::move(handler), std::move(mayRunOnCaller)};
    else
        m_handlers.erase(channel);
}

bool HandlerTable::mayRunOnCaller(const std::string& channel, const ByteBuffer& message) const
{
    auto it = m_handlers.find(channel);
    return it != m_handlers.end() && it->second.mayRunOnCaller && it->second.mayRunOnCaller(message);
}

void HandlerTable::dispatch(const std::string& channel, ByteBuffer message, BinaryReply reply) const
{
    auto it = m_handlers.find(channel);
    if (it == m_handlers.end()) {
        reply(ByteBuffer());
        return;
    }
    // A copy, so that a handler may replace or remove itself while it runs.
    BinaryMessageHandler handler = it->second.handler;
    try {
        handler(std::move(message), std::move(reply));
    } catch (const std::exception& e) {
        qWarning("The handler of channel \"%s\" threw: %s", channel.c_str(), e.what());
    } catch (...) {
        qWarning("The handler of channel \"%s\" threw an unknown exception", channel.c_str());
    }
}

}  // namespace tavrix::engine
