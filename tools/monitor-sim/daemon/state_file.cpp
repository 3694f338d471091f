#include "state_file.h"

#include "core/osd_json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tavrix::monitorsim {

namespace {

// Plenty for a developer's machine; beyond that something else is wrong.
constexpr int kMaxCorruptCopies = 1000;

// Moves `path` to the first free "<path>.corrupt[-N]" without replacing an
// earlier copy. Empty on failure with `reason` set.
std::string moveAside(const std::string& path, std::string& reason)
{
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string aside = path + ".corrupt" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return {};
        }
    }
    reason = "already " + std::to_string(kMaxCorruptCopies) + " corrupt copies beside it";
    return {};
}

}  // namespace

std::string statePathProblem(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : "state file " + path + ": " + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "state file " + path + " is a directory";
    if (!S_ISREG(info.st_mode))
        return "state file " + path + " is not a regular file";
    return {};
}

OsdState loadStateFile(const std::string& path, const std::function<void(const std::string&)>& log)
{
    if (const std::string problem = statePathProblem(path); !problem.empty()) {
        log(problem + "; left alone, using factory settings");
        return OsdState::factory();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno != ENOENT)
            log("cannot read the state file " + path + ": " + std::strerror(errno) + "; using factory settings");
        return OsdState::factory();
    }
    std::ostringstream text;
    text << in.rdbuf();
    const OsdJsonResult parsed = osdFromJson(text.str());
    for (const auto& warning : parsed.warnings)
        log("state file " + path + ": " + warning);
    if (parsed.state)
        return *parsed.state;
    std::string reason;
    if (const std::string aside = moveAside(path, reason); !aside.empty())
        log("state file " + path + " is not usable (" + parsed.error + "); kept as " + aside
            + ", using factory settings");
    else
        log("state file " + path + " is not usable (" + parsed.error + ") and could not be moved aside: " + reason
            + "; using factory settings");
    return OsdState::factory();
}

std::string saveStateFile(const std::string& path, const OsdState& state)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << osdToJson(state);
        out.flush();
        if (!out)
            return "cannot write " + temp + ": " + std::strerror(errno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temp.c_str());
        return "cannot replace " + path + ": " + reason;
    }
    return {};
}

std::string defaultStatePath(const std::string& socketPath)
{
    const std::string suffix = ".sock";
    std::string base = socketPath;
    const auto slash = base.rfind('/');
    const bool hasSuffix = base.size() > suffix.size()
        && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0
        && (slash == std::string::npos || slash + 1 < base.size() - suffix.size());
    if (hasSuffix)
        base.resize(base.size() - suffix.size());
    return base + ".osd.json";
}

}  // namespace tavrix::monitorsim
