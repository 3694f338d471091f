#include "input_relay/platform/display_system_base.h"

namespace tavrix::platform {

ReconfigurationToken ReconfigurationCallbacks::add(ReconfigurationCallback callback)
{
    const ReconfigurationToken token = m_nextToken++;
    m_callbacks.emplace(token, std::move(callback));
    return token;
}

void ReconfigurationCallbacks::announce(const std::vector<std::pair<DisplayId, uint32_t>>& changes) const
{
    // A copy: a callback may register or remove callbacks.
    const auto callbacks = m_callbacks;
    for (const auto& [id, flags] : changes)
        for (const auto& [token, callback] : callbacks)
            callback(id, DisplayChange::BeginConfiguration);
    for (const auto& [id, flags] : changes)
        for (const auto& [token, callback] : callbacks)
            callback(id, flags);
}

}  // namespace tavrix::platform
