#pragma once
// The update framework over an appcast feed: a check downloads the feed and
// looks for the newest item newer than the running version; install
// downloads that item's enclosure, checks its length and its Ed25519
// signature, and only then hands the file to the desktop (a .deb to the
// package installer, anything else by opening its folder). A download that
// fails any check is deleted: nothing unverified is kept or opened, and one
// left behind by a program that was killed is deleted at the next start.
// The feed request ends: it has a connect limit, a limit on the whole
// exchange and a limit on the feed's size; a download that stalls ends too.
// A check or download that failed or ran out of time leaves the way free
// for the next.

#include "App/core/life_token.h"
#include "App/core/scheduler.h"
#include "App/update/auto_updater.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tavrix::update {

struct AppcastUpdaterOptions {
    QUrl feedUrl;
    QString currentVersion;
    QString publicKeyPath;  // PEM Ed25519 public key
    QString downloadDir;
    // Opens a file or folder on the desktop; false when it could not.
    std::function<bool(const QUrl&)> open;
    // Limits of the feed request (0: none): until it is on the wire, the
    // whole exchange, and the feed's bytes (a feed is a few kilobytes).
    int64_t feedConnectTimeoutMs = 15000;
    int64_t feedTimeoutMs = 60000;
    qint64 maxFeedBytes = 4 * 1024 * 1024;
    // A download may take long, but not stall: the longest wait for its
    // next piece (it connects within the feed's connect limit).
    int64_t downloadStallTimeoutMs = 60000;
    // Whose clock the limits run on; null: the program's scheduler.
    Scheduler* scheduler = nullptr;

    // The application's settings: feed from the preferences, key from the
    // shipped assets, downloads to the user's download folder.
    static AppcastUpdaterOptions forApplication(const QString& currentVersion);
};

class AppcastUpdater : public AutoUpdater {
    Q_OBJECT
public:
    explicit AppcastUpdater(AppcastUpdaterOptions options, QObject* parent = nullptr);

    QCoro::Task<void> checkForUpdates(bool inBackground) override;
    QCoro::Task<void> installUpdate() override;

    // Where a download of the item is written once verified.
    QString targetPath(const AppcastItem& item) const;

private:
    QCoro::Task<QByteArray> fetchFeed();
    Scheduler& scheduler() const { return m_options.scheduler ? *m_options.scheduler : Scheduler::instance(); }
    void removeStaleDownloads() const;
    QCoro::Task<QString> downloadVerified(AppcastItem item);
    void handOver(const QString& filePath);
    // Made for the first check: most runs check at most once a day.
    QNetworkAccessManager& network();

    AppcastUpdaterOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;  // see network()
    std::optional<AppcastItem> m_found;
    bool m_busy = false;
    // Last, so it ends first: a wait that resumes while the members go stops.
    LifeToken m_life;
};

}  // namespace tavrix::update
