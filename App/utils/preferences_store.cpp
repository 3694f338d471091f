#include "App/utils/preferences_store.h"

#include "App/core/scheduler.h"
#include "App/utils/log.h"
#include "engine/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariant>

#include <memory>

namespace tavrix {

namespace {

std::unique_ptr<PreferencesStore>& sharedSlot()
{
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

void reportError(const QString& message)
{
    qWarning().noquote() << message;
    Log::e(message);
}

struct FileContent {
    enum class Status { missing, read, unusable };
    Status status = Status::missing;
    QJsonObject values;
    QString problem;  // unusable: why, as "<file> …" goes on
};

FileContent readFile(const QString& path)
{
    const engine::RegularFileRead file = engine::readRegularFile(path, PreferencesStore::kMaxFileBytes);
    if (file.status == engine::RegularFileRead::Status::missing)
        return {};
    if (file.status == engine::RegularFileRead::Status::refused)
        return {FileContent::Status::unusable, {}, file.problem};

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {FileContent::Status::unusable,
                {},
                QString("is not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)};
    if (!document.isObject())
        return {FileContent::Status::unusable, {}, "does not hold a JSON object"};
    return {FileContent::Status::read, document.object(), {}};
}

}  // namespace

PreferencesStore::PreferencesStore(QString path, Role role) : m_path(std::move(path)), m_role(role) { }

PreferencesStore& PreferencesStore::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<PreferencesStore>(defaultFile());
    return *slot;
}

void PreferencesStore::setSharedFile(const QString& path)
{
    sharedSlot() = std::make_unique<PreferencesStore>(path);
}

QString PreferencesStore::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/preferences.json";
}

void PreferencesStore::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_role == Role::owner)
        removeInterruptedSaves();
    loadFromDisk();
}

void PreferencesStore::removeInterruptedSaves()
{
    // A save writes "<file>.XXXXXX" beside the store and renames it over the
    // store; one killed in between leaves that file behind. Only names of
    // exactly that shape are touched.
    const QFileInfo store(m_path);
    const QRegularExpression leftover(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(store.fileName()) + "\\.[A-Za-z0-9]{6}"));
    const QDir folder = store.absoluteDir();
    for (const QString& name : folder.entryList({store.fileName() + ".??????"}, QDir::Files | QDir::Hidden)) {
        if (!leftover.match(name).hasMatch())
            continue;
        if (!QFile::remove(folder.filePath(name)))
            reportError(QString("Could not remove %1 left by an interrupted save").arg(folder.filePath(name)));
    }
}

void PreferencesStore::loadFromDisk()
{
    FileContent file = readFile(m_path);
    if (file.status == FileContent::Status::unusable)
        setAsideUnusableFile(file.problem);
    else
        m_values = std::move(file.values);  // missing: a fresh installation, every key is missing
}

bool PreferencesStore::reload()
{
    FileContent file = readFile(m_path);
    m_loaded = true;
    switch (file.status) {
    case FileContent::Status::missing:
        return true;
    case FileContent::Status::unusable:
        reportError(QString("Preferences file %1 %2; keeping the values read before").arg(m_path, file.problem));
        return false;
    case FileContent::Status::read:
        break;
    }
    m_values = std::move(file.values);
    m_readOnly = false;
    m_unusableReason.clear();
    return true;
}

QString PreferencesStore::unusableReason()
{
    ensureLoaded();
    return m_unusableReason;
}

void PreferencesStore::setAsideUnusableFile(const QString& reason)
{
    if (m_role == Role::guest) {
        m_readOnly = true;
        m_unusableReason = reason;
        return;
    }
    const QString stamp = Scheduler::instance().wallClock().toLocalTime().toString("yyyyMMddHHmmss");
    const QString base = m_path + ".corrupt-" + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) && n < 100; ++n)
        target = base + "-" + QString::number(n);

    if (QFile::rename(m_path, target)) {
        reportError(QString("Preferences file %1 %2; moved it to %3 and starting with empty preferences")
                        .arg(m_path, reason, target));
        return;
    }
    m_readOnly = true;
    m_unusableReason = reason;
    reportError(QString("Preferences file %1 %2 and could not be moved aside; "
                        "using empty preferences without saving so the file is kept")
                    .arg(m_path, reason));
}

std::optional<QJsonValue> PreferencesStore::find(const QString& key)
{
    ensureLoaded();
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<int64_t> PreferencesStore::getInt(const QString& key)
{
    const auto value = find(key);
    // Only whole numbers written as integers count; 5.0 or 1e3 are reals.
    if (!value || value->toVariant().typeId() != QMetaType::LongLong)
        return std::nullopt;
    return value->toInteger();
}

std::optional<bool> PreferencesStore::getBool(const QString& key)
{
    const auto value = find(key);
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

std::optional<double> PreferencesStore::getReal(const QString& key)
{
    const auto value = find(key);
    if (!value || !value->isDouble())
        return std::nullopt;
    return value->toDouble();
}

QJsonValue PreferencesStore::value(const QString& key)
{
    return find(key).value_or(QJsonValue(QJsonValue::Undefined));
}

std::optional<QString> PreferencesStore::getString(const QString& key)
{
    const auto value = find(key);
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

bool PreferencesStore::setInt(const QString& key, int64_t value)
{
    return write(key, QJsonValue(qint64(value)));
}

bool PreferencesStore::setBool(const QString& key, bool value)
{
    return write(key, QJsonValue(value));
}

bool PreferencesStore::setReal(const QString& key, double value)
{
    return write(key, QJsonValue(value));
}

bool PreferencesStore::setString(const QString& key, const QString& value)
{
    return write(key, QJsonValue(value));
}

bool PreferencesStore::write(const QString& key, const QJsonValue& value)
{
    ensureLoaded();
    if (m_readOnly)
        return false;

    QJsonObject updated = m_values;
    updated.insert(key, value);

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(updated).toJson(QJsonDocument::Indented);
    // The explicit flush matters: commit() alone would publish a file cut
    // short by a full disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        reportError(QString("Could not save preference \"%1\" to %2: %3").arg(key, m_path, file.errorString()));
        return false;
    }
    m_values = std::move(updated);
    return true;
}

}  // namespace tavrix
