#include "App/update/auto_updater.h"

#include <QPointer>

namespace tavrix::update {

namespace {
QPointer<AutoUpdater> g_instance;
}

AutoUpdater* AutoUpdater::instance()
{
    return g_instance.data();
}

void AutoUpdater::setInstance(AutoUpdater* updater)
{
    g_instance = updater;
}

}  // namespace tavrix::update
