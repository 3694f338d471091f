#pragma once
// The appcast feed: an RSS document whose items carry a build version, a
// short version string and an enclosure (url, length, type, Ed25519
// signature) in the common appcast namespace.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace tavrix::update {

inline constexpr const char* kAppcastNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

struct AppcastItem {
    QString title;
    QString version;             // the build version ("version")
    QString shortVersionString;  // the version shown to people
    QUrl url;
    qint64 length = -1;  // -1 when the feed does not say
    QString type;
    QString edSignature;  // Base64, empty when unsigned

    // The version compared with the running application's version: the
    // short version string when given, else the build version.
    QString comparableVersion() const;
    QString displayVersion() const { return comparableVersion(); }
};

class AppcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Items with an enclosure, in feed order; relative enclosure addresses are
// resolved against feedUrl. Throws AppcastError for XML that is not well
// formed or is not an RSS channel.
QList<AppcastItem> parseAppcast(const QByteArray& xml, const QUrl& feedUrl = {});

// The newest item newer than currentVersion, or nullopt.
std::optional<AppcastItem> newestNewerItem(const QList<AppcastItem>& items, const QString& currentVersion);

}  // namespace tavrix::update

Q_DECLARE_METATYPE(tavrix::update::AppcastItem)
