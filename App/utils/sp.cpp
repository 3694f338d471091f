#include "App/utils/sp.h"

#include "App/utils/preferences_store.h"

namespace tavrix {

// Each call completes before it returns (the tasks start eagerly); they stay
// tasks so that callers do not depend on the store being local.

QCoro::Task<std::optional<int64_t>> Sp::getInt(QString key)
{
    co_return PreferencesStore::shared().getInt(key);
}

QCoro::Task<std::optional<bool>> Sp::getBool(QString key)
{
    co_return PreferencesStore::shared().getBool(key);
}

QCoro::Task<std::optional<QString>> Sp::getString(QString key)
{
    co_return PreferencesStore::shared().getString(key);
}

QCoro::Task<bool> Sp::setInt(QString key, int64_t value)
{
    co_return PreferencesStore::shared().setInt(key, value);
}

QCoro::Task<bool> Sp::setBool(QString key, bool value)
{
    co_return PreferencesStore::shared().setBool(key, value);
}

QCoro::Task<bool> Sp::setString(QString key, QString value)
{
    co_return PreferencesStore::shared().setString(key, value);
}

void Sp::setStoreFile(const QString& path)
{
    PreferencesStore::setSharedFile(path);
}

QString Sp::storeFile()
{
    return PreferencesStore::shared().path();
}

}  // namespace tavrix
