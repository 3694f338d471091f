#include "App/update/appcast_updater.h"

#include "App/core/guarded_wait.h"
#include "App/global/global.h"
#include "App/update/ed25519_signature.h"
#include "App/utils/log.h"

#include "App/utils/reply_ptr.h"
#include "App/utils/reply_timeouts.h"

#include <QCoro/QCoroNetworkReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QStandardPaths>

#include <memory>

namespace tavrix::update {

namespace {

constexpr const char* kUpdateKeyAsset = ":/assets/key/update_public_key.pem";
// A download is written under its name with this suffix until verified.
const QString kPartialSuffix = QStringLiteral(".part");

// A downloaded file that is deleted unless released.
class PartialFile {
public:
    explicit PartialFile(const QString& path) : m_file(path) { }
    ~PartialFile()
    {
        // Covers the exits of downloadVerified by exception, so a refused or broken download
        // leaves no file behind. Closing comes first, as some systems cannot remove an open file.
        if (!m_released) {
            m_file.close();
            m_file.remove();
        }
    }
    QFile& file() { return m_file; }
    void release() { m_released = true; }

private:
    QFile m_file;
    bool m_released = false;
};

QString replyError(QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A server's refusal is reported by its status, such as 404; without an HTTP answer the
    // attribute is invalid and Qt's own text is used.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    return reply.errorString();
}

bool isDebianPackage(const QString& path)
{
    return path.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive);
}

}  // namespace

AppcastUpdaterOptions AppcastUpdaterOptions::forApplication(const QString& currentVersion)
{
    AppcastUpdaterOptions options;
    options.feedUrl = QUrl(Global::updateFeedUrl());
    options.currentVersion = currentVersion;
    options.publicKeyPath = QString::fromLatin1(kUpdateKeyAsset);
    options.downloadDir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(QStringLiteral("Tavrix"));
    options.open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return options;
}

AppcastUpdater::AppcastUpdater(AppcastUpdaterOptions options, QObject* parent)
    : AutoUpdater(parent), m_options(std::move(options))
{
    removeStaleDownloads();
}

QNetworkAccessManager& AppcastUpdater::network()
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return *m_network;
}

void AppcastUpdater::removeStaleDownloads() const
{
    if (m_options.downloadDir.isEmpty())
        return;
    const QDir dir(m_options.downloadDir);
    // Leftovers exist when the program ended mid-download, before PartialFile could clean up. The
    // pattern takes each .part file in the folder, whatever wrote it.
    for (const QString& name : dir.entryList({QStringLiteral("*") + kPartialSuffix}, QDir::Files | QDir::Hidden)) {
        if (QFile::remove(dir.filePath(name)))
            Log::i(QStringLiteral("Removed an unfinished update download: ") + name);
    }
}

QString AppcastUpdater::targetPath(const AppcastItem& item) const
{
    // Only the last path segment of the address names the file, so a feed
    // cannot steer the download out of its folder.
    QString name = QFileInfo(item.url.path()).fileName();
    // A path ending in a slash gives no name, and a leading dot would mean a hidden file or a
    // folder step such as "..", so both get a name like update-2.1.0.
    if (name.isEmpty() || name.startsWith('.'))
        name = QStringLiteral("update-") + item.comparableVersion();
    return QDir(m_options.downloadDir).filePath(name);
}

QCoro::Task<QByteArray> AppcastUpdater::fetchFeed()
{
    ReplyPtr reply(network().get(QNetworkRequest(m_options.feedUrl)));
    QNetworkReply* raw = reply.get();
    const ReplyTimeouts timeouts(scheduler(), raw, {m_options.feedConnectTimeoutMs, 0, m_options.feedTimeoutMs});
    // Read as it arrives, so that a feed past the limit is never held whole.
    QByteArray feed;
    bool tooLarge = false;
    const auto take = [raw, &feed, &tooLarge, limit = m_options.maxFeedBytes] {
        if (tooLarge || !raw->isOpen())
            return;
        feed += raw->readAll();
        if (limit > 0 && feed.size() > limit) {
            tooLarge = true;
            feed.clear();
            raw->abort();
        }
    };
    const QMetaObject::Connection reading = QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    co_await untilClosed(m_life, qCoro(raw).waitForFinished());
    QObject::disconnect(reading);
    take();

    if (timeouts.expired() != ReplyTimeouts::Expired::none)
        throw UpdateError(QStringLiteral("Update feed request timed out while %1")
                              .arg(ReplyTimeouts::describe(timeouts.expired()))
                              .toStdString());
    if (tooLarge)
        throw UpdateError(
            QStringLiteral("The update feed is larger than %1 bytes").arg(m_options.maxFeedBytes).toStdString());
    if (raw->error() != QNetworkReply::NoError)
        throw UpdateError(QStringLiteral("Update feed request failed: %1").arg(replyError(*raw)).toStdString());
    co_return feed;
}

QCoro::Task<void> AppcastUpdater::checkForUpdates(bool inBackground)
{
    Q_UNUSED(inBackground);
    if (!m_options.feedUrl.isValid() || m_options.feedUrl.scheme().isEmpty())
        throw UpdateError("No update feed address is configured");
    if (m_busy)
        co_return;
    m_busy = true;
    emit checkingForUpdate();
    QString failure;
    std::optional<AppcastItem> newest;
    try {
        const QByteArray feed = co_await untilClosed(m_life, fetchFeed());
        newest = newestNewerItem(parseAppcast(feed, m_options.feedUrl), m_options.currentVersion);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    m_busy = false;
    m_found = newest;
    if (!failure.isEmpty()) {
        Log::w(QStringLiteral("Update check failed: ") + failure);
        emit updateError(failure);
    } else if (newest) {
        Log::i(QStringLiteral("Update available: ") + newest->displayVersion());
        emit updateAvailable(*newest);
    } else {
        emit updateNotAvailable();
    }
}

QCoro::Task<QString> AppcastUpdater::downloadVerified(AppcastItem item)
{
    if (item.edSignature.isEmpty())
        throw SignatureError("The update is not signed");
    if (item.length <= 0)
        throw UpdateError("The update feed gives no length for the download");
    if (!QDir().mkpath(m_options.downloadDir))
        throw UpdateError(QStringLiteral("Cannot create %1").arg(m_options.downloadDir).toStdString());

    const QString target = targetPath(item);
    PartialFile partial(target + kPartialSuffix);
    if (!partial.file().open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UpdateError(partial.file().errorString().toStdString());

    ReplyPtr reply(network().get(QNetworkRequest(item.url)));
    QNetworkReply* raw = reply.get();
    const ReplyTimeouts timeouts(scheduler(), raw,
                                 {m_options.feedConnectTimeoutMs, m_options.downloadStallTimeoutMs, 0});
    bool tooLong = false;
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, &partial, &tooLong, length = item.length] {
        const QByteArray chunk = raw->readAll();
        if (partial.file().size() + chunk.size() > length) {
            tooLong = true;
            raw->abort();
            return;
        }
        partial.file().write(chunk);
    });
    QObject::connect(
        raw, &QNetworkReply::downloadProgress, this,
        [this, length = item.length](qint64 received, qint64) { emit downloadProgress(received, length); });
    co_await untilClosed(m_life, qCoro(raw).waitForFinished());
    partial.file().close();

    if (timeouts.expired() != ReplyTimeouts::Expired::none)
        throw UpdateError(QStringLiteral("Download timed out while %1")
                              .arg(ReplyTimeouts::describe(timeouts.expired()))
                              .toStdString());
    if (tooLong)
        throw UpdateError("The download is longer than the update feed says");
    if (raw->error() != QNetworkReply::NoError)
        throw UpdateError(QStringLiteral("Download failed: %1").arg(replyError(*raw)).toStdString());
    if (partial.file().size() != item.length) {
        throw UpdateError(QStringLiteral("The download is incomplete: %1 of %2 bytes")
                              .arg(partial.file().size())
                              .arg(item.length)
                              .toStdString());
    }
    verifyEd25519File(partial.file().fileName(), item.edSignature, m_options.publicKeyPath);

    QFile::remove(target);
    if (!partial.file().rename(target))
        throw UpdateError(partial.file().errorString().toStdString());
    partial.release();
    co_return target;
}

QCoro::Task<void> AppcastUpdater::installUpdate()
{
    if (!m_found)
        throw UpdateError("No update has been found to install");
    if (m_busy)
        co_return;
    m_busy = true;
    const AppcastItem item = *m_found;
    QString failure;
    QString path;
    try {
        path = co_await untilClosed(m_life, downloadVerified(item));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    m_busy = false;
    if (!failure.isEmpty()) {
        Log::e(QStringLiteral("Update download refused: ") + failure);
        emit updateError(failure);
        co_return;
    }
    emit updateDownloaded(item, path);
    handOver(path);
}

void AppcastUpdater::handOver(const QString& filePath)
{
    if (!m_options.open)
        return;
    // A Debian package goes straight to the desktop's handler for it; for another file its folder
    // is opened and the rest is left to the user.
    const QString target = isDebianPackage(filePath) ? filePath : QFileInfo(filePath).absolutePath();
    if (!m_options.open(QUrl::fromLocalFile(target)))
        Log::w(QStringLiteral("Could not open ") + target);
}

}  // namespace tavrix::update
