#pragma once
// Launch at login on Linux desktops: an XDG autostart entry
// (~/.config/autostart/com.tavrix.desktop.desktop). Its state is read back
// from the file: a missing file, or Hidden=true, means off.

#include <QString>

namespace tavrix::host {

class AutostartEntry {
public:
    static constexpr const char* kFileName = "com.tavrix.desktop.desktop";

    // `path`: the entry file; `executable`: the program it starts.
    AutostartEntry(QString path, QString executable);
    // The user's entry for the running program.
    static AutostartEntry forCurrentUser();

    bool isEnabled() const;
    // Writes (atomically) or removes the entry; false when the file system
    // refused (the state then stays what isEnabled() reads).
    bool setEnabled(bool enabled) const;

    const QString& path() const { return m_path; }
    // The entry's text for `executable`.
    static QString contents(const QString& executable);
    // One argument of an Exec line, quoted by the desktop entry rules.
    static QString quoteExecArgument(const QString& argument);

private:
    QString m_path;
    QString m_executable;
};

}  // namespace tavrix::host
