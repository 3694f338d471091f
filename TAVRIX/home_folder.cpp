#include "TAVRIX/home_folder.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace tavrix::host {

bool ensureHomeFolder()
{
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return true;
    const passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/' && account->pw_dir[1] != '\0') {
        qputenv("HOME", QByteArray(account->pw_dir));
        return true;
    }
    std::fputs("TAVRIX: HOME is not set and this user has no home folder: nowhere to keep the preferences and "
               "the log\n",
               stderr);
    return false;
}

}  // namespace tavrix::host
