#pragma once
// A compositor for the display system's tests: it holds a layout, takes a
// whole layout back the way mutter and KWin do, and can refuse a change or
// show something other than what was asked.

#include "input_relay/platform/compositor/compositor_display_system.h"

#include <functional>

namespace tavrix::test {

struct FakeCompositorState {
    platform::compositor::Layout layout;
    int reads = 0;
    std::vector<platform::compositor::Layout> applied;
    QString refusal;  // non-empty: apply fails with it
    // Changes what the compositor shows after an apply it accepted.
    std::function<void(platform::compositor::Layout&)> alter;
    std::function<void()> changed;  // set while watched
};

class FakeCompositor : public platform::compositor::CompositorConfig {
public:
    explicit FakeCompositor(FakeCompositorState& state) : m_state(state) { }

    std::optional<platform::compositor::Layout> read(QString*) override
    {
        ++m_state.reads;
        return m_state.layout;
    }
    bool apply(const platform::compositor::Layout& wanted, QString* error) override
    {
        if (!m_state.refusal.isEmpty()) {
            *error = m_state.refusal;
            return false;
        }
        m_state.applied.push_back(wanted);
        m_state.layout = wanted;
        if (m_state.alter)
            m_state.alter(m_state.layout);
        return true;
    }
    bool watch(std::function<void()> changed) override
    {
        m_state.changed = std::move(changed);
        return true;
    }
    void unwatch() override { m_state.changed = nullptr; }

private:
    FakeCompositorState& m_state;
};

}  // namespace tavrix::test
