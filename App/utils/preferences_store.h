#pragma once
// The preferences file behind Sp: a JSON object of booleans, integers and
// strings. Every write replaces the whole file atomically, so a crash leaves
// either the old file or the new one. A file that cannot be read or parsed is
// moved aside (never overwritten) and the store starts empty. Temporary files
// of a save that was killed half-way are removed when the store is first
// read. A tool beside TAVRIX opens the file as a guest: it does neither (the
// running TAVRIX may be saving), and an unusable file makes it write nothing.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix {

class PreferencesStore {
public:
    enum class Role {
        owner,  // TAVRIX: sets an unusable file aside, removes what interrupted saves left
        guest,  // a tool beside it: leaves both alone; an unusable file reads as empty, nothing is written
    };

    explicit PreferencesStore(QString path, Role role = Role::owner);

    const QString& path() const { return m_path; }

    // nullopt when the key is missing or holds another type.
    std::optional<int64_t> getInt(const QString& key);
    std::optional<bool> getBool(const QString& key);
    std::optional<QString> getString(const QString& key);
    // Any JSON number, whole or not.
    std::optional<double> getReal(const QString& key);
    // The stored value as it is, whatever its type (Undefined when missing).
    QJsonValue value(const QString& key);

    // False when the file could not be written; the stored value is then unchanged.
    bool setInt(const QString& key, int64_t value);
    bool setBool(const QString& key, bool value);
    bool setString(const QString& key, const QString& value);
    bool setReal(const QString& key, double value);
    bool setValue(const QString& key, const QJsonValue& value) { return write(key, value); }

    // Why the file is not used (a guest keeps it, or it could not be moved aside), or
    // empty when it is; reads the file first if that has not happened yet.
    QString unusableReason();

    // Reads the file again, for a change another program made: a readable
    // file replaces every value; a missing one, or one that cannot be read
    // (perhaps half-written by an editor), leaves the values as they were and
    // is neither moved nor overwritten by this call. False in that last case.
    bool reload();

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
    Role m_role;
    QJsonObject m_values;
    bool m_loaded = false;
    // Set when an unusable file is kept or could not be moved aside: writing would destroy it.
    bool m_readOnly = false;
    QString m_unusableReason;
};

}  // namespace tavrix
