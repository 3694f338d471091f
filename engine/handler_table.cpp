#include "engine/handler_table.h"

#include <QtGlobal>

#include <exception>

namespace tavrix::engine {

void HandlerTable::set(const std::string& channel, BinaryMessageHandler handler)
{
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

void HandlerTable::dispatch(const std::string& channel, ByteBuffer message, BinaryReply reply) const
{
    auto it = m_handlers.find(channel);
    if (it == m_handlers.end()) {
        reply(ByteBuffer());
        return;
    }
    // A copy, so that a handler may replace or remove itself while it runs.
    BinaryMessageHandler handler = it->second;
    try {
        handler(std::move(message), std::move(reply));
    } catch (const std::exception& e) {
        qWarning("The handler of channel \"%s\" threw: %s", channel.c_str(), e.what());
    } catch (...) {
        qWarning("The handler of channel \"%s\" threw an unknown exception", channel.c_str());
    }
}

}  // namespace tavrix::engine
