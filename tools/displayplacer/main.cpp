// displayplacer list
// displayplacer "id:<screen id> res:WxH hz:N color_depth:8 enabled:true scaling:on|off origin:(x,y) degree:R" ...
// displayplacer --help
//
// Lists the displays with their modes, or applies one configuration per
// screen argument, through the platform layer (TAVRIX_PLATFORM=sim|x11|mutter|kwin forces
// a backend, as for the application). The platform's own diagnostic lines go
// to standard error, so standard output carries only the listing.

#include "input_relay/platform/display_system.h"
#include "input_relay/platform/platform.h"
#include "input_relay/plugin_log.h"
#include "tools/displayplacer/screen_apply.h"
#include "tools/displayplacer/screen_listing.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

using namespace tavrix;

namespace {

// Equals ApplyResult::kNotFound, so status 2 covers both a malformed command line and a
// configuration rejected before any change, as the usage text promises.
constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage:\n"
    "  displayplacer list\n"
    "      Shows every enabled screen: its persistent, contextual and serial ids, type,\n"
    "      resolution, refresh rate (Hertz), colour depth, scaling, origin, rotation, and\n"
    "      the modes it offers. The first lines are a command that restores the current\n"
    "      arrangement.\n"
    "  displayplacer \"id:<screenId> res:<width>x<height> hz:<num> color_depth:<num> enabled:true\n"
    "                 scaling:<on/off> origin:(<x>,<y>) degree:<0/90/180/270>\" ...\n"
    "      Applies one configuration per screen argument. Only id is required; other\n"
    "      fields left out keep their current value. <screenId> is the persistent or the\n"
    "      contextual screen id. All screens given are placed together, in any order: the\n"
    "      screen at origin (0,0) is the main display, the others are placed relative to\n"
    "      it. Screens not given that touch the right or bottom edge of a screen whose\n"
    "      size changes move with that edge. Screens may not overlap, each must share an\n"
    "      edge with the others, and the desktop may not grow beyond 16384 pixels.\n"
    "  displayplacer --help\n"
    "\n"
    "Exit status: 0 applied or listed; 2 usage error, a value out of range, a screen,\n"
    "resolution or refresh rate that could not be found, or a layout that would lose\n"
    "windows (nothing was changed); 3 the system refused a change or showed another\n"
    "layout (what had changed was put back).\n";

void writeErr(const QString& text)
{
    // The text goes in as an argument to "%s", not as the format, so a percent sign in a message
    // prints as it is. The temporary byte array lives until the call ends, which keeps constData()
    // valid.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    // arguments() needs a constructed QCoreApplication. Dropping the first entry, the program
    // name, leaves an empty list when nothing was typed.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    // Help that was asked for goes to standard output with status 0; the same text after a mistake
    // goes to standard error with status 2, so a script reading the output never takes it for a
    // listing.
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")
        || arguments.first() == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    std::vector<displayplacer::ScreenConfig> configs;
    const bool listing = arguments.first() == QLatin1String("list");
    if (listing && arguments.size() > 1) {
        writeErr(QStringLiteral("list takes no further arguments"));
        return kExitUsage;
    }
    if (!listing) {
        // Every argument is parsed before the platform is created, so a malformed last argument
        // ends the run before the first one has had any effect.
        for (const QString& argument : arguments) {
            auto parsed = displayplacer::parseScreenConfig(argument);
            if (const QString* error = std::get_if<QString>(&parsed)) {
                writeErr(*error);
                std::fputs(kUsage, stderr);
                return kExitUsage;
            }
            configs.push_back(std::get<displayplacer::ScreenConfig>(std::move(parsed)));
        }
    }

    // Must come before createPlatform(), so that lines logged while the backend starts are caught
    // too. Being declared first it is also destroyed last, and still catches lines logged while
    // the platform shuts down.
    input_relay::ScopedPluginLogCapture toStderr([](const QString& line) { writeErr(line.trimmed()); });
    // Declared before the snapshot, so the display system outlives the handle taken from it.
    const std::unique_ptr<platform::Platform> system = platform::createPlatform();
    if (!system || !system->displays) {
        writeErr(QStringLiteral("no display system is available"));
        return displayplacer::ApplyResult::kRefused;
    }
    // One reading of the layout serves the whole listing or plan (on Wayland
    // each reading is a round trip to the compositor, or a kscreen-doctor run).
    const auto snapshot = system->displays->holdSnapshot();
    if (listing) {
        const auto text = displayplacer::listScreens(*system->displays);
        if (!text) {
            writeErr(QStringLiteral("the system could not list its screens"));
            return displayplacer::ApplyResult::kRefused;
        }
        // fputs adds no newline, so the listing is printed exactly as built.
        std::fputs(text->toUtf8().constData(), stdout);
        return 0;
    }
    // Both outcomes come back in the result: the message is printed only when there is one, and
    // exitCode becomes the process status unchanged.
    const displayplacer::ApplyResult result = displayplacer::applyScreenConfigs(*system->displays, configs);
    if (!result.error.isEmpty())
        writeErr(result.error);
    return result.exitCode;
}
