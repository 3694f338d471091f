#pragma once
// Tells a watcher (the live touch view) each recognised gesture and the
// action it caused. While nobody watches, a report costs one test: the texts
// are built only when there is a watcher to read them.

#include <QString>

#include <functional>
#include <utility>

namespace tavrix {

class GestureObserver {
public:
    using Sink = std::function<void(const QString& gesture, const QString& action)>;

    // `watching` answers whether somebody listens right now; `sink` receives
    // the texts then.
    void connect(std::function<bool()> watching, Sink sink)
    {
        m_watching = std::move(watching);
        m_sink = std::move(sink);
    }

    bool watching() const { return m_sink && (!m_watching || m_watching()); }

    // `gesture`: a UTF-8 name such as "two-finger scroll up"; `action`: a
    // callable that builds the action's text, called only for a watcher.
    template <typename ActionText>
    void report(const char* gesture, ActionText&& action) const
    {
        if (watching())
            m_sink(QString::fromUtf8(gesture), std::forward<ActionText>(action)());
    }

private:
    std::function<bool()> m_watching;
    Sink m_sink;
};

}  // namespace tavrix
