#include "state_file.h"

#include "core/osd_json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace monitorsim {

OsdState loadStateFile(const std::string& path, const std::function<void(const std::string&)>& log)
{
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
    const std::string aside = path + ".corrupt";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        log("state file " + path + " is not usable (" + parsed.error + "); kept as " + aside +
            ", using factory settings");
    else
        log("state file " + path + " is not usable (" + parsed.error + ") and could not be moved aside: " +
            std::strerror(errno) + "; using factory settings");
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
    const bool hasSuffix = base.size() > suffix.size() &&
                           base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                           (slash == std::string::npos || slash + 1 < base.size() - suffix.size());
    if (hasSuffix)
        base.resize(base.size() - suffix.size());
    return base + ".osd.json";
}

} // namespace monitorsim
