/*
 * Answers display questions and carries out display changes by exchanging whole layouts with a
 * CompositorConfig. Questions go through State::snapshot(), which asks the compositor anew unless
 * a SnapshotHold is alive and a reading is already kept. Mode, rotation and origin changes share
 * State::change(), which edits a copy of a new reading, applies it, reads it back and compares.
 * Callbacks hear of differences from the last recorded placements, whether a change was made here
 * or signalled by the compositor. Watching starts with the first registered callback and ends with
 * the last one removed or with the destructor.
 */
#include "input_relay/platform/compositor/compositor_display_system.h"

#include "input_relay/plugin_log.h"

namespace tavrix::platform::compositor {

struct CompositorDisplaySystem::State {
    std::unique_ptr<CompositorConfig> config;
    int holds = 0;
    std::shared_ptr<const Layout> held;
    // Remembers that the reading under a hold failed, so later questions in that hold get null at
    // once instead of asking again.
    bool heldFailed = false;
    uint64_t reads = 0;

    ReconfigurationCallbacks callbacks;
    bool watching = false;
    std::map<DisplayId, DisplayPlacement> lastPlacements;
    DisplayId lastMain = 0;

    // The layout for this question: the held one, or a fresh reading (null
    // when the compositor does not answer).
    std::shared_ptr<const Layout> snapshot()
    {
        if (held || heldFailed)
            return held;
        auto layout = fresh();
        if (holds > 0) {
            held = layout;
            heldFailed = !layout;
        }
        return layout;
    }

    std::shared_ptr<const Layout> fresh()
    {
        ++reads;
        QString error;
        std::optional<Layout> layout = config->read(&error);
        if (!layout) {
            input_relay::pluginLog(QStringLiteral(" ❌ 无法读取合成器的显示器布局: ") + error);
            return nullptr;
        }
        return std::make_shared<const Layout>(std::move(*layout));
    }

    // Tells the callbacks what changed since the last reading they were told of.
    void announce(const Layout& now)
    {
        const auto placed = placements(now);
        const Output* main = now.main();
        const DisplayId mainId = main ? displayIdFor(main->connector) : 0;
        const auto changes = placementChanges(lastPlacements, lastMain, placed, mainId);
        // The baseline moves on before the callbacks run, so a change made from inside a callback
        // is compared with this layout, not the older one.
        lastPlacements = placed;
        lastMain = mainId;
        if (!changes.empty())
            callbacks.announce(changes);
    }

    void compositorChanged()
    {
        // The kept reading describes the old layout, so it goes even while a hold is alive; the
        // next question then keeps a new one. If the reading below fails, the baseline stays and a
        // later announcement covers the whole difference.
        held.reset();
        heldFailed = false;
        if (const auto now = fresh())
            announce(*now);
    }

    // Edits a fresh copy of the layout, hands it to the compositor and reads
    // it back. `edit` returns false for a request that does not fit the layout.
    template <typename Edit>
    int change(Edit edit)
    {
        held.reset();
        heldFailed = false;
        const auto current = fresh();
        if (!current)
            return DisplayError::Failure;
        Layout wanted = *current;
        if (!edit(wanted))
            return DisplayError::IllegalArgument;
        // Runs before the comparison, so an edit may leave displays at negative positions. A
        // request that ends in the present layout, such as the mode already shown, succeeds
        // without an apply.
        moveToOrigin(wanted);
        if (wanted == *current)
            return DisplayError::NoError;
        QString error;
        if (!config->apply(wanted, &error)) {
            input_relay::pluginLog(QStringLiteral(" ❌ 合成器拒绝了显示器更改: ") + error);
            return DisplayError::Failure;
        }
        const auto after = fresh();
        if (!after)
            return DisplayError::Failure;
        // Comes before the result is judged, so callbacks also learn of a change the compositor
        // altered. Its own signal for the same layout then finds no difference to announce.
        if (watching)
            announce(*after);
        const QString differs = differences(wanted, *after);
        if (!differs.isEmpty()) {
            input_relay::pluginLog(QStringLiteral(" ❌ 合成器没有按要求更改显示器: ") + differs);
            return DisplayError::CannotComplete;
        }
        return DisplayError::NoError;
    }
};

namespace {

class Hold : public SnapshotHold {
public:
    // Holds nest by counting: with two alive, the first to go leaves the reading in place. The
    // reference requires that a hold does not outlive the display system.
    explicit Hold(CompositorDisplaySystem::State& state) : m_state(state) { ++m_state.holds; }
    ~Hold() override
    {
        if (--m_state.holds == 0) {
            m_state.held.reset();
            m_state.heldFailed = false;
        }
    }

private:
    CompositorDisplaySystem::State& m_state;
};

}  // namespace

CompositorDisplaySystem::CompositorDisplaySystem(std::unique_ptr<CompositorConfig> config)
    : d(std::make_unique<State>())
{
    d->config = std::move(config);
}

CompositorDisplaySystem::~CompositorDisplaySystem()
{
    // The watch callback keeps a bare pointer to State, so watching has to end before `d` is
    // destroyed.
    if (d->watching)
        d->config->unwatch();
}

std::unique_ptr<SnapshotHold> CompositorDisplaySystem::holdSnapshot()
{
    return std::make_unique<Hold>(*d);
}

uint64_t CompositorDisplaySystem::layoutReads() const
{
    return d->reads;
}

std::optional<std::vector<DisplayId>> CompositorDisplaySystem::activeDisplays(uint32_t maxDisplays)
{
    const auto layout = d->snapshot();
    if (!layout)
        return std::nullopt;
    // With three enabled displays and maxDisplays 2, the first two in the compositor's order are
    // returned. An empty list means none is enabled; nullopt means no answer.
    std::vector<DisplayId> ids = enabledDisplays(*layout);
    if (ids.size() > maxDisplays)
        ids.resize(maxDisplays);
    return ids;
}

DisplayId CompositorDisplaySystem::mainDisplay()
{
    const auto layout = d->snapshot();
    const Output* main = layout ? layout->main() : nullptr;
    return main ? displayIdFor(main->connector) : 0;
}

std::optional<DisplayRecord> CompositorDisplaySystem::record(DisplayId display)
{
    const auto layout = d->snapshot();
    const Output* output = layout ? layout->find(display) : nullptr;
    return output ? recordFor(*layout, *output) : std::nullopt;
}

std::optional<Output> CompositorDisplaySystem::output(DisplayId display)
{
    const auto layout = d->snapshot();
    const Output* found = layout ? layout->find(display) : nullptr;
    // Returns a copy, as the layout may be freed when this call ends. Unlike record(), it also
    // returns a switched-off output, so callers check current().
    return found ? std::optional<Output>(*found) : std::nullopt;
}

int CompositorDisplaySystem::setMode(DisplayId display, const DisplayMode& mode)
{
    return d->change([&](Layout& layout) {
        Output* output = layout.find(display);
        if (!output || !output->current())
            return false;
        for (size_t i = 0; i < output->modes.size(); ++i) {
            // modeId is a hash that cannot be turned back into the compositor's string, so each
            // mode's id is hashed and compared. The other fields of `mode` play no part.
            if (modeIdFor(output->modes[i].id) != mode.modeId)
                continue;
            const QRect before = layoutRect(*output, layout.units);
            output->currentMode = int(i);
            keepNeighboursAdjacent(layout, *output, before);
            return true;
        }
        return false;
    });
}

int CompositorDisplaySystem::setRotation(DisplayId display, int degrees)
{
    return d->change([&](Layout& layout) {
        Output* output = layout.find(display);
        if (!output || !output->current())
            return false;
        const std::optional<int> transform = transformFor(degrees, output->transform);
        if (!transform)
            return false;
        // Has to be taken before the transform changes. Turning an unturned 1920x1080 output at
        // (0, 0), scale 1, by 90 degrees makes it 1080x1920, so a neighbour at x = 1920 moves 840
        // left to 1080.
        const QRect before = layoutRect(*output, layout.units);
        output->transform = *transform;
        keepNeighboursAdjacent(layout, *output, before);
        return true;
    });
}

int CompositorDisplaySystem::applyOrigins(const DisplayOrigins& origins)
{
    return d->change([&](Layout& layout) {
        const Output* oldMain = layout.main();
        if (!oldMain)
            return false;
        // A copy, because the loop below also moves the old main display: read through the
        // pointer, its position would become (0, 0) partway and later outputs would not be
        // shifted.
        const QPoint oldOrigin = oldMain->position;
        // Every display is placed in the global space of the request; the one
        // given (0, 0) is the new main display, the others keep their place
        // relative to the old one.
        Output* newMain = nullptr;
        for (auto& output : layout.outputs)
            output.position -= oldOrigin;
        for (const auto& [id, origin] : origins) {
            Output* output = layout.find(id);
            if (!output || !output->current())
                return false;
            output->position = QPoint(origin.first, origin.second);
            if (origin.first == 0 && origin.second == 0)
                newMain = output;
        }
        // With the old main display at (0, 0) and another at (1920, 0), a request for (-1920, 0)
        // and (0, 0) makes the second one primary. change() then shifts both right by 1920, so
        // afterwards only this flag tells which is main. Without a (0, 0) in the request the flags
        // stay as they were.
        if (newMain)
            for (auto& output : layout.outputs)
                output.primary = &output == newMain;
        return true;
    });
}

BeginConfigurationResult CompositorDisplaySystem::beginConfiguration()
{
    return {DisplayError::NoError,
            std::make_unique<CollectedOriginsConfiguration>(
                [this](const DisplayOrigins& origins) { return applyOrigins(origins); })};
}

int CompositorDisplaySystem::registerReconfigurationCallback(ReconfigurationCallback callback,
                                                             ReconfigurationToken* token)
{
    if (!callback || !token)
        return DisplayError::IllegalArgument;
    if (!d->watching) {
        // Sets the baseline, so the first announcement reports only what changed after
        // registration. It bypasses a held reading, which may be older.
        if (const auto now = d->fresh()) {
            d->lastPlacements = placements(*now);
            const Output* main = now->main();
            d->lastMain = main ? displayIdFor(main->connector) : 0;
        }
        d->config->watch([state = d.get()] { state->compositorChanged(); });
        d->watching = true;
    }
    *token = d->callbacks.add(std::move(callback));
    return DisplayError::NoError;
}

void CompositorDisplaySystem::removeReconfigurationCallback(ReconfigurationToken token)
{
    d->callbacks.remove(token);
    if (d->callbacks.empty() && d->watching) {
        d->config->unwatch();
        d->watching = false;
    }
}

}  // namespace tavrix::platform::compositor
