// monitor-sim: a virtual touch monitor for trying and testing the program
// without the hardware. `serve` runs the daemon; every other command talks to it.

#include "client/client_commands.h"
#include "daemon/server.h"
#include "daemon/state_file.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace tavrix::monitorsim;

namespace {

const char* const kHelp = R"(usage:
  monitor-sim serve [--socket PATH] [--state FILE]
  monitor-sim [--socket PATH] COMMAND

The socket defaults to $TAVRIX_MONITOR_SIM. The state file defaults to
<socket without .sock>.osd.json beside the socket.

commands:
  plug                  attach the monitor
  unplug                detach it (open handles fail, enumeration is empty)
  touch X,Y [X,Y ...]   one touch report, contacts in panel units 0..4096
  release               one touch report without contacts
  play FILE             run a gesture script (the commands above, `wait MS` with up
                        to three decimals, # comments)
      [--timestamps]    and print each step sent, after its CLOCK_MONOTONIC time
                        in seconds ("12.345678901 release")
  osd                   print the OSD settings as JSON
  writes                print every output report received, oldest first
  status                print whether it is plugged and how many handles are open

exit codes: 0 ok, 1 failure, 2 usage
)";

struct Options {
    std::string socketPath;
    std::string statePath;
    bool timestamps = false;
    std::vector<std::string> words;
};

// Returns an error text, or empty.
std::string parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--socket" || arg == "--state") {
            if (i + 1 >= argc)
                return arg + " needs a value";
            (arg == "--socket" ? options.socketPath : options.statePath) = argv[++i];
        } else if (arg == "--timestamps") {
            options.timestamps = true;
        } else if (arg.rfind("--", 0) == 0 && arg != "--help") {
            return "unknown option " + arg;
        } else {
            options.words.push_back(arg);
        }
    }
    if (options.socketPath.empty())
        if (const char* env = std::getenv("TAVRIX_MONITOR_SIM"))
            options.socketPath = env;
    return {};
}

int usage(const std::string& message)
{
    std::cerr << "monitor-sim: " << message << "\n\n" << kHelp;
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (auto error = parseOptions(argc, argv, options); !error.empty())
        return usage(error);
    if (options.words.empty())
        return usage("no command given");
    if (options.words[0] == "--help" || options.words[0] == "help") {
        std::cout << kHelp;
        return kExitOk;
    }
    if (options.socketPath.empty())
        return usage("no socket: pass --socket PATH or set TAVRIX_MONITOR_SIM");
    if (options.words[0] == "serve") {
        if (options.words.size() != 1 || options.timestamps)
            return usage("\"serve\" takes only --socket and --state");
        const std::string state = options.statePath.empty() ? defaultStatePath(options.socketPath) : options.statePath;
        return serve(options.socketPath, state);
    }
    if (!options.statePath.empty())
        return usage("--state belongs to \"serve\"");
    return runClientCommand(options.socketPath, options.words, options.timestamps);
}
