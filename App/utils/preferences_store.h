#pragma once
// The preferences file behind Sp: a JSON object of booleans, integers and
// strings. Every write replaces the whole file atomically, so a crash leaves
// either the old file or the new one. A file that cannot be read or parsed is
// moved aside (never overwritten) and the store starts empty. Temporary files
// of a save that was killed half-way are removed when the store is first read.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix {

class PreferencesStore {
public:
    explicit PreferencesStore(QString path);

    const QString& path() const { return m_path; }

    // nullopt when the key is missing or holds another type.
    std::optional<int64_t> getInt(const QString& key);
    std::optional<bool> getBool(const QString& key);
    std::optional<QString> getString(const QString& key);

    // False when the file could not be written; the stored value is then unchanged.
    bool setInt(const QString& key, int64_t value);
    bool setBool(const QString& key, bool value);
    bool setString(const QString& key, const QString& value);

    // The store the application shares (Sp, Global). Its file defaults to
    // AppConfigLocation/preferences.json.
    static PreferencesStore& shared();
    static void setSharedFile(const QString& path);
    static QString defaultFile();

    // Far beyond any real preferences (a few kilobytes); a larger file is set aside unread.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

private:
    void ensureLoaded();
    void removeInterruptedSaves();
    void loadFromDisk();
    void setAsideUnusableFile(const QString& reason);
    std::optional<QJsonValue> find(const QString& key);
    bool write(const QString& key, const QJsonValue& value);

    QString m_path;
    QJsonObject m_values;
    bool m_loaded = false;
    // Set when an unusable file could not be moved aside: writing would destroy it.
    bool m_readOnly = false;
};

}  // namespace tavrix
