/*
 * Collects display origins for one transaction, works out which change flags each display gets
 * between two layouts, and passes such flags to registered callbacks. The list placementChanges
 * returns has the form announce takes, with each display in it once.
 */
#include "input_relay/platform/display_system_base.h"

namespace tavrix::platform {

int CollectedOriginsConfiguration::configureOrigin(DisplayId display, int32_t x, int32_t y)
{
    if (m_done)
        return DisplayError::IllegalArgument;
    m_origins.push_back({display, {x, y}});
    return DisplayError::NoError;
}

int CollectedOriginsConfiguration::complete(bool)
{
    if (m_done)
        return DisplayError::IllegalArgument;
    // Set before the call, so the transaction is used up even if applying fails; a retry needs a
    // new one.
    m_done = true;
    return m_apply(m_origins);
}

void CollectedOriginsConfiguration::cancel()
{
    m_done = true;
    m_origins.clear();
}

ReconfigurationToken ReconfigurationCallbacks::add(ReconfigurationCallback callback)
{
    // Tokens count up from 1 and are not reused after a removal, so an old token cannot remove a
    // newer callback.
    const ReconfigurationToken token = m_nextToken++;
    m_callbacks.emplace(token, std::move(callback));
    return token;
}

std::vector<std::pair<DisplayId, uint32_t>> placementChanges(const std::map<DisplayId, DisplayPlacement>& before,
                                                             DisplayId mainBefore,
                                                             const std::map<DisplayId, DisplayPlacement>& after,
                                                             DisplayId mainAfter)
{
    std::vector<std::pair<DisplayId, uint32_t>> changes;
    // Merges flags into a display's existing entry: one that moved (0x2 | 0x1000) and also became
    // main (0x4) is reported once, with 0x1006.
    const auto note = [&](DisplayId id, uint32_t flags) {
        for (auto& change : changes)
            if (change.first == id) {
                change.second |= flags;
                return;
            }
        changes.push_back({id, flags});
    };
    for (const auto& [id, placed] : before)
        if (!after.count(id))
            note(id, DisplayChange::Remove | DisplayChange::Disabled | DisplayChange::DesktopShapeChanged);
    for (const auto& [id, placed] : after) {
        const auto old = before.find(id);
        if (old == before.end()) {
            note(id, DisplayChange::Add | DisplayChange::Enabled | DisplayChange::DesktopShapeChanged);
            continue;
        }
        const DisplayPlacement& was = old->second;
        if (was.modeId != placed.modeId || was.rotation != placed.rotation || was.bounds.width != placed.bounds.width
            || was.bounds.height != placed.bounds.height)
            note(id, DisplayChange::SetMode | DisplayChange::DesktopShapeChanged);
        if (was.bounds.x != placed.bounds.x || was.bounds.y != placed.bounds.y)
            note(id, DisplayChange::Moved | DisplayChange::DesktopShapeChanged);
    }
    if (mainAfter != mainBefore) {
        // Only displays still present get SetMain. A main display that was unplugged has its
        // Remove entry already, and an id of 0 for no main display gets none unless the map holds
        // it.
        if (after.count(mainAfter))
            note(mainAfter, DisplayChange::SetMain);
        if (after.count(mainBefore))
            note(mainBefore, DisplayChange::SetMain);
    }
    return changes;
}

void ReconfigurationCallbacks::announce(const std::vector<std::pair<DisplayId, uint32_t>>& changes) const
{
    // A copy: a callback may register or remove callbacks.
    const auto callbacks = m_callbacks;
    // All begin flags go out before any real change. Because of the copy, a callback removed
    // midway is still called in this round, and one added waits for the next.
    for (const auto& [id, flags] : changes)
        for (const auto& [token, callback] : callbacks)
            callback(id, DisplayChange::BeginConfiguration);
    for (const auto& [id, flags] : changes)
        for (const auto& [token, callback] : callbacks)
            callback(id, flags);
}

}  // namespace tavrix::platform
