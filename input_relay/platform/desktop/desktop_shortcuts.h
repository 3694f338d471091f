#pragma once
// Which keyboard shortcut carries out each desktop action on a Linux desktop:
// a built-in table chosen by XDG_CURRENT_DESKTOP, each entry replaceable from
// a small settings file. A chord is a list of key names (X keysym names, with
// Ctrl/Alt/Shift/Super accepted for the left modifier keys); an empty chord
// means the desktop has nothing for that action.

#include "input_relay/platform/desktop_actions.h"

#include <QString>
#include <QStringList>

namespace tavrix::platform {

struct DesktopShortcuts {
    QString desktop;  // the table's name: "GNOME", "KDE", "Xfce", "Cinnamon/MATE", "default"
    QStringList nextWorkspace;
    QStringList previousWorkspace;
    QStringList overview;

    const QStringList& chordFor(DesktopAction action) const;

    // The table for an XDG_CURRENT_DESKTOP value (a colon-separated list,
    // the first known name wins).
    static DesktopShortcuts forDesktop(const QString& xdgCurrentDesktop);
    // "Ctrl+Alt+Right" -> {"Control_L", "Alt_L", "Right"}; an empty text is
    // the empty chord. Sets `error` and returns an empty chord when a part is empty.
    static QStringList parseChord(const QString& text, QString* error = nullptr);
    // Applies the [shortcuts] group of an INI file: keys "next", "previous"
    // and "overview"; a key left out keeps the table's chord, an empty value
    // turns the action off. A missing file changes nothing; a value that
    // cannot be read keeps the table's chord and is reported in `problems`,
    // as is a file that is not a regular one or is larger than the limit
    // (nothing of it is applied).
    void applySettingsFile(const QString& path, QStringList* problems = nullptr);
    static constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;

    // Where the settings file lives: the application's configuration folder.
    static QString settingsFilePath();
};

}  // namespace tavrix::platform
