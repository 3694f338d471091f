#include "input_relay/platform/x11/x11_desktop_actions.h"

#include "input_relay/platform/x11/x11_event_poster.h"
#include "input_relay/plugin_log.h"

namespace tavrix::platform::x11 {

using input_relay::pluginLog;

X11DesktopActions::X11DesktopActions(X11EventPoster& events, DesktopShortcuts shortcuts)
    : m_events(events), m_shortcuts(std::move(shortcuts))
{
}

bool X11DesktopActions::perform(DesktopAction action)
{
    const QStringList& chord = m_shortcuts.chordFor(action);
    if (chord.isEmpty()) {
        pluginLog(QStringLiteral(" ⚠️ 桌面 %1 没有此手势的快捷键，未发送").arg(m_shortcuts.desktop));
        return false;
    }
    const bool sent = m_events.postChord(std::vector<QString>(chord.begin(), chord.end()));
    if (sent)
        pluginLog(QStringLiteral(" ✅ 桌面快捷键已发送 (%1): %2").arg(m_shortcuts.desktop, chord.join(u'+')));
    return sent;
}

}  // namespace tavrix::platform::x11
