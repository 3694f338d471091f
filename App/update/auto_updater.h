#pragma once
// The update framework as the application sees it: a check-for-updates
// request, an install request for the update a check found, and six events.
// Failures while checking or downloading arrive as updateError events; the
// requests themselves throw UpdateError only when they cannot be made.

#include "App/update/appcast.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <stdexcept>

namespace tavrix::update {

class UpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AutoUpdater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AutoUpdater() override = default;

    virtual QCoro::Task<void> checkForUpdates(bool inBackground) = 0;
    // Downloads, verifies and hands over the update the last check found.
    virtual QCoro::Task<void> installUpdate() = 0;

    // The updater the application uses; nullptr until start-up made one.
    static AutoUpdater* instance();
    static void setInstance(AutoUpdater* updater);

signals:
    void checkingForUpdate();
    void updateAvailable(const tavrix::update::AppcastItem& item);
    void updateNotAvailable();
    void updateError(const QString& message);
    void updateDownloaded(const tavrix::update::AppcastItem& item, const QString& filePath);
    // Raised before the application quits to install. The appcast updater
    // hands verified files to the desktop instead and never quits for them.
    void beforeQuitForUpdate(const tavrix::update::AppcastItem& item);
    void downloadProgress(qint64 received, qint64 total);
};

}  // namespace tavrix::update
