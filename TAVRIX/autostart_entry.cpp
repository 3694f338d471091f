#include "TAVRIX/autostart_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace tavrix::host {

AutostartEntry::AutostartEntry(QString path, QString executable)
    : m_path(std::move(path)), m_executable(std::move(executable))
{
}

AutostartEntry AutostartEntry::forCurrentUser()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return AutostartEntry(config + QStringLiteral("/autostart/") + QLatin1String(kFileName),
                          QCoreApplication::applicationFilePath());
}

bool AutostartEntry::isEnabled() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Hidden=")))
            return line.mid(7).trimmed() != QLatin1String("true");
    }
    return true;
}

bool AutostartEntry::setEnabled(bool enabled) const
{
    if (!enabled)
        return !QFile::exists(m_path) || QFile::remove(m_path);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(contents(m_executable).toUtf8());
    return file.commit();
}

QString AutostartEntry::contents(const QString& executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=TAVRIX\n"
                          "Comment=Touch monitor companion\n"
                          "Exec=%1\n"
                          "Icon=com.tavrix.desktop\n"
                          "Terminal=false\n"
                          "Hidden=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quoteExecArgument(executable));
}

QString AutostartEntry::quoteExecArgument(const QString& argument)
{
    // Inside double quotes, ", `, $ and \ are escaped with a backslash; a
    // literal % is doubled (field codes); every argument is quoted so that
    // spaces and reserved characters never split or expand it.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The entry file's own escape rule doubles each backslash once more.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace tavrix::host
