/*
 * Turns a desktop's name into three key chords and lets an INI file replace them one at a time.
 * The built-in chords are kept as text and go through the same parser as the user's, so both end
 * up as the same key names. forDesktop comes first because it fills the whole struct;
 * applySettingsFile then overwrites single chords in place, and chordFor reads out the result. An
 * empty chord is a valid value here, so parse failures are told apart by the error text and not by
 * an empty list.
 */
#include "input_relay/platform/desktop/desktop_shortcuts.h"

#include "engine/regular_file.h"

#include <QSettings>
#include <QStandardPaths>

namespace tavrix::platform {

namespace {

struct TableEntry {
    const char* name;
    const char* match;  // lower-case part of an XDG_CURRENT_DESKTOP entry
    const char* next;
    const char* previous;
    // Xfce and the default entry leave this empty, which parses to the empty chord.
    const char* overview;
};

// Moving the fingers left brings the next workspace in from the right.
constexpr TableEntry kTable[] = {
    {"GNOME", "gnome", "Super+Page_Down", "Super+Page_Up", "Super_L"},
    {"KDE", "kde", "Ctrl+Super+Right", "Ctrl+Super+Left", "Super+W"},
    {"Xfce", "xfce", "Ctrl+Alt+Right", "Ctrl+Alt+Left", ""},
    {"Cinnamon/MATE", "cinnamon", "Ctrl+Alt+Right", "Ctrl+Alt+Left", "Ctrl+Alt+Up"},
    {"Cinnamon/MATE", "mate", "Ctrl+Alt+Right", "Ctrl+Alt+Left", "Ctrl+Alt+Up"},
};
// Without workspaces to count on: switch application instead.
constexpr TableEntry kDefault = {"default", "", "Alt+Tab", "Alt+Shift+Tab", ""};

// No error pointer is passed, so a table chord with an empty part would become an empty chord
// without any report.
DesktopShortcuts fromEntry(const TableEntry& e)
{
    return DesktopShortcuts{QString::fromLatin1(e.name), DesktopShortcuts::parseChord(QString::fromLatin1(e.next)),
                            DesktopShortcuts::parseChord(QString::fromLatin1(e.previous)),
                            DesktopShortcuts::parseChord(QString::fromLatin1(e.overview))};
}

// Only the comparison ignores case. Other names come back as written, because X keysym names are
// case-sensitive: "Page_Down" must not become "page_down".
QString keyName(const QString& part)
{
    const QString lower = part.toLower();
    if (lower == u"ctrl" || lower == u"control")
        return QStringLiteral("Control_L");
    if (lower == u"alt")
        return QStringLiteral("Alt_L");
    if (lower == u"shift")
        return QStringLiteral("Shift_L");
    if (lower == u"super" || lower == u"meta" || lower == u"win")
        return QStringLiteral("Super_L");
    return part;
}

}  // namespace

const QStringList& DesktopShortcuts::chordFor(DesktopAction action) const
{
    switch (action) {
    case DesktopAction::nextWorkspace:
        return nextWorkspace;
    case DesktopAction::previousWorkspace:
        return previousWorkspace;
    case DesktopAction::overview:
        break;
    }
    return overview;
}

DesktopShortcuts DesktopShortcuts::forDesktop(const QString& xdgCurrentDesktop)
{
    // The desktop's own list sets the priority, not the table: "ubuntu:GNOME" finds nothing for
    // "ubuntu", then matches "gnome". The match is a substring, so "X-Cinnamon" finds "cinnamon".
    for (const QString& entry : xdgCurrentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString lower = entry.trimmed().toLower();
        for (const TableEntry& e : kTable) {
            if (lower.contains(QLatin1String(e.match)))
                return fromEntry(e);
        }
    }
    return fromEntry(kDefault);
}

QStringList DesktopShortcuts::parseChord(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList keys;
    // Empty parts are kept by this split so that they can be refused: "Ctrl++Right" gives "Ctrl",
    // "" and "Right", and the whole chord is dropped rather than shortened to Ctrl+Right.
    for (const QString& part : trimmed.split(u'+')) {
        if (part.trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("\"%1\" has an empty key").arg(text);
            return {};
        }
        keys << keyName(part.trimmed());
    }
    return keys;
}

void DesktopShortcuts::applySettingsFile(const QString& path, QStringList* problems)
{
    // Checked before QSettings reads it, which would read a FIFO or device
    // without end; the three short lines fit many times over.
    const engine::RegularFileRead file = engine::readRegularFile(path, kMaxSettingsFileBytes);
    if (file.status == engine::RegularFileRead::Status::missing)
        return;
    if (file.status == engine::RegularFileRead::Status::refused) {
        if (problems)
            *problems << QStringLiteral("%1 %2").arg(path, file.problem);
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        if (problems)
            *problems << QStringLiteral("%1 cannot be read").arg(path);
        return;
    }
    settings.beginGroup(QStringLiteral("shortcuts"));
    // The pointers lead to this object's own chords, so each good value takes effect at once and
    // stays even if a later key is refused.
    const std::pair<const char*, QStringList*> keys[] = {
        {"next", &nextWorkspace}, {"previous", &previousWorkspace}, {"overview", &overview}};
    for (const auto& [key, chord] : keys) {
        const QString name = QString::fromLatin1(key);
        // Tells a key left out from one with an empty value: the first keeps its chord, the second
        // goes on to parseChord and clears it.
        if (!settings.contains(name))
            continue;
        const QVariant value = settings.value(name);
        // QSettings reads a value with commas as a list: not a chord.
        if (value.typeId() != QMetaType::QString) {
            if (problems)
                *problems << QStringLiteral("%1: \"%2\" is not one shortcut").arg(path, name);
            continue;
        }
        QString error;
        const QStringList parsed = parseChord(value.toString(), &error);
        // Tests the error text because an empty list is also what a deliberately empty value
        // gives.
        if (!error.isEmpty()) {
            if (problems)
                *problems << QStringLiteral("%1: %2: %3").arg(path, name, error);
            continue;
        }
        *chord = parsed;
    }
}

QString DesktopShortcuts::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/desktop-shortcuts.ini");
}

}  // namespace tavrix::platform
