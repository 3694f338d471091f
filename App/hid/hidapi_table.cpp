#include "App/hid/hidapi_table.h"

#include <dlfcn.h>

#include <QStringList>

namespace tavrix {

bool HidApi::isComplete() const
{
    return enumerate && freeEnumeration && openPath && open && setNonblocking && read && write && close;
}

namespace {

template <typename Fn>
bool bindSymbol(void* library, const char* name, Fn& slot, QStringList& missing)
{
    slot = reinterpret_cast<Fn>(dlsym(library, name));
    if (!slot)
        missing << QString::fromLatin1(name);
    return slot != nullptr;
}

// Binds every function from one opened library; lists the missing ones.
HidApi bindFrom(void* library, QStringList& missing)
{
    HidApi api;
    bindSymbol(library, "hid_enumerate", api.enumerate, missing);
    bindSymbol(library, "hid_free_enumeration", api.freeEnumeration, missing);
    bindSymbol(library, "hid_open_path", api.openPath, missing);
    bindSymbol(library, "hid_open", api.open, missing);
    bindSymbol(library, "hid_set_nonblocking", api.setNonblocking, missing);
    bindSymbol(library, "hid_read", api.read, missing);
    bindSymbol(library, "hid_write", api.write, missing);
    bindSymbol(library, "hid_close", api.close, missing);
    api.error = reinterpret_cast<decltype(api.error)>(dlsym(library, "hid_error"));
    return api;
}

}  // namespace

HidApiBinding bindHidApi()
{
    QStringList failures;
    for (const char* name : kHidApiLibraryNames) {
        void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failures << QString::fromLocal8Bit(dlerror());
            continue;
        }
        QStringList missing;
        HidApi api = bindFrom(library, missing);
        if (missing.isEmpty())
            return {std::make_shared<const HidApi>(api), {}};
        failures << QStringLiteral("%1: missing %2").arg(QString::fromLatin1(name), missing.join(QStringLiteral(", ")));
        dlclose(library);
    }
    return {nullptr, failures.join(QStringLiteral("; "))};
}

}  // namespace tavrix
