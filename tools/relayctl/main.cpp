// relayctl [--platform sim|x11|mutter|kwin] [--listen SECONDS] METHOD [JSON]
//
// Loads the input plugin on its own platform thread, sends one call on the
// "input_relay" channel and prints the reply value as JSON. JSON numbers
// keep their kind: 1 is an integer, 1.0 a double; without JSON the call has
// no argument. With --listen it then prints every
// "onDisplayConfigurationChanged" it receives for SECONDS, one JSON line each.
// Exit status: 0 success, 2 usage error, not implemented or a non-finite
// number in the arguments, 1 error reply, a setter answering false, or failure.
// `relayctl methods` lists the method table; --help explains all this.
// The plugin's own console lines go to stderr, so stdout carries only JSON.

#include "engine/method_channel.h"
#include "engine/platform_thread.h"
#include "engine/plugin_registrar.h"
#include "input_relay/input_relay_plugin.h"
#include "tools/relayctl/help_text.h"
#include "tools/relayctl/json_value.h"
#include "tools/relayctl/method_listing.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

using namespace tavrix;

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitNotImplemented = 2;
constexpr int kExitUsage = 2;  // as tavrix-osd and displayplacer

struct Options {
    std::string platform;  // empty: automatic
    std::optional<double> listenSeconds;
    std::string method;
    engine::EncodableValue arguments;
};

// The real standard output; file descriptor 1 is pointed at stderr for the
// plugin's console lines.
FILE* jsonOut = stdout;

void routeConsoleToStderr()
{
    std::fflush(stdout);
    const int json = dup(STDOUT_FILENO);
    if (json < 0)
        return;
    if (FILE* out = fdopen(json, "w")) {
        jsonOut = out;
        dup2(STDERR_FILENO, STDOUT_FILENO);
    } else {
        close(json);
    }
}

void printLine(FILE* stream, const std::string& text)
{
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

int usage(const std::string& problem)
{
    printLine(stderr, "relayctl: " + problem);
    printLine(stderr, "usage: relayctl [--platform sim|x11|mutter|kwin] [--listen SECONDS] METHOD [JSON]");
    return kExitUsage;
}

// nullopt after printing the problem.
std::optional<Options> parseOptions(const QStringList& args)
{
    Options o;
    int i = 1;
    for (; i < args.size() && args[i].startsWith(QLatin1String("--")); ++i) {
        const QString option = args[i];
        if (i + 1 >= args.size()) {
            usage(option.toStdString() + " needs a value");
            return std::nullopt;
        }
        const QString value = args[++i];
        if (option == QLatin1String("--platform")) {
            static const QStringList kPlatforms = {"sim", "x11", "mutter", "kwin"};
            if (!kPlatforms.contains(value)) {
                usage("--platform must be sim, x11, mutter or kwin");
                return std::nullopt;
            }
            o.platform = value.toStdString();
        } else if (option == QLatin1String("--listen")) {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !(seconds >= 0) || seconds > 24 * 3600) {
                usage("--listen needs a number of seconds (0 to 86400)");
                return std::nullopt;
            }
            o.listenSeconds = seconds;
        } else {
            usage("unknown option " + option.toStdString());
            return std::nullopt;
        }
    }
    if (i >= args.size()) {
        usage("no method given");
        return std::nullopt;
    }
    o.method = args[i++].toStdString();
    if (i < args.size()) {
        const tools::JsonParseResult parsed = tools::parseJson(args[i++].toStdString());
        if (!parsed.ok) {
            usage("the arguments are not JSON: " + parsed.error);
            return std::nullopt;
        }
        o.arguments = parsed.value;
    }
    if (i < args.size()) {
        usage("too many arguments");
        return std::nullopt;
    }
    return o;
}

// Setters answer whether the change was made.
bool isSetter(const std::string& method)
{
    return method.size() > 3 && method.compare(0, 3, "set") == 0;
}

int exitCodeFor(const std::string& method, const engine::MethodResult& result)
{
    if (result.isSuccess()) {
        printLine(jsonOut, tools::toJson(result.value()));
        if (isSetter(method) && result.value().toBool() == false) {
            printLine(stderr, "relayctl: " + method + " answered false: the change was not made");
            return kExitFailure;
        }
        return kExitSuccess;
    }
    if (result.isNotImplemented()) {
        printLine(stderr, "relayctl: not implemented");
        return kExitNotImplemented;
    }
    const engine::MethodError& e = result.error();
    printLine(stderr,
              "relayctl: error " + e.code + (e.message.empty() ? "" : ": " + e.message)
                  + (e.details.isNull() ? "" : " " + tools::toJson(e.details)));
    return kExitFailure;
}

int listMethods()
{
    routeConsoleToStderr();
    input_relay::InputRelayPlugin plugin(platform::createPlatform("sim"));
    for (const std::string& line : tools::describeMethods(plugin.methodTable()))
        printLine(jsonOut, line);
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::fputs(tools::kRelayctlHelp, stdout);
        return kExitSuccess;
    }
    if (args.size() == 2 && args[1] == QLatin1String("methods"))
        return listMethods();
    const auto options = parseOptions(args);
    if (!options)
        return kExitUsage;
    if (tools::containsNonFinite(options->arguments)) {
        printLine(stderr, "relayctl: the arguments hold a NaN or infinite number; nothing was sent");
        return kExitNotImplemented;
    }
    routeConsoleToStderr();

    engine::PlatformThread platformThread;
    platformThread.start();
    QObject uiContext;
    engine::ThreadedMessengerPair messengers(&uiContext, platformThread.context());
    std::unique_ptr<engine::PluginRegistry> registry;
    platformThread.runBlocking([&] {
        registry = std::make_unique<engine::PluginRegistry>(messengers.platformMessenger());
        input_relay::InputRelayPlugin::registerWith(registry->registrarForPlugin(input_relay::kPluginKey),
                                                    platform::createPlatform(options->platform));
    });

    engine::MethodChannel channel(messengers.uiMessenger(), input_relay::kChannelName);
    if (options->listenSeconds) {
        channel.setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResponder responder) {
            if (call.method != input_relay::kDisplayChangedMethod) {
                responder.notImplemented();
                return;
            }
            printLine(jsonOut, tools::toJson(call.arguments));
            responder.success();
        });
    }

    int exitCode = kExitFailure;
    channel.invokeMethod(options->method, options->arguments, [&](engine::MethodResult result) {
        exitCode = exitCodeFor(options->method, result);
        if (options->listenSeconds)
            QTimer::singleShot(static_cast<int>(*options->listenSeconds * 1000), &app, &QCoreApplication::quit);
        else
            app.quit();
    });
    app.exec();

    // The plugin lives on the platform thread; it goes there too.
    platformThread.runBlocking([&] { registry.reset(); });
    platformThread.stop();
    return exitCode;
}
