#include "App/utils/openssl_library.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <stdexcept>

namespace tavrix::openssl {

namespace {

// Beside the file this code was loaded from: libApp.so in the build and
// install trees alike, whatever the program's own folder.
QString libraryPath()
{
    Dl_info info{};
    const QString folder = dladdr(reinterpret_cast<void*>(&libraryPath), &info) && info.dli_fname
        ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
        : QString();
    return folder + QStringLiteral("/libtavrix_openssl.so");
}

const Calls* load()
{
    QLibrary library(libraryPath());
    const auto entry = reinterpret_cast<CallsEntry>(library.resolve(kCallsSymbol));
    if (!entry)
        throw std::runtime_error(
            QStringLiteral("Cannot load %1: %2").arg(library.fileName(), library.errorString()).toStdString());
    return entry();  // the library stays loaded: QLibrary unloads only when asked
}

}  // namespace

const Calls& calls()
{
    static const Calls* const loaded = load();
    return *loaded;
}

void PublicKeyFree::operator()(PublicKey* key) const
{
    calls().freePublicKey(key);
}

Key loadPublicKey(const QString& path, KeyKind kind)
{
    return Key(calls().loadPublicKey(path, kind));
}

}  // namespace tavrix::openssl
