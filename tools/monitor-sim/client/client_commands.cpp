#include "client_commands.h"

#include "client/script_file.h"
#include "core/connection.h"
#include "core/gesture_script.h"
#include "core/wire.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

namespace tavrix::monitorsim {

namespace {

constexpr int kAnswerTimeoutMs = 5000;

Bytes stepFrame(const ScriptStep& step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Plug:
        return FrameWriter(Msg::Plug).finish();
    case ScriptStep::Kind::Unplug:
        return FrameWriter(Msg::Unplug).finish();
    case ScriptStep::Kind::Touch:
    case ScriptStep::Kind::Wait:
        break;
    }
    FrameWriter w(Msg::Touch);
    w.u8(static_cast<std::uint8_t>(step.contacts.size()));
    for (const auto& c : step.contacts)
        w.u16(c.x).u16(c.y);
    return w.finish();
}

// Sends one request; returns the error text, or empty with `text` set for
// Text answers.
std::string ask(Connection& conn, const Bytes& request, std::string* text = nullptr)
{
    const auto answer = conn.request(request, kAnswerTimeoutMs);
    if (!answer)
        return conn.error();
    FrameReader r(*answer);
    switch (r.kind()) {
    case Msg::Ok:
        return {};
    case Msg::Text:
        if (auto t = r.str(); t && text) {
            *text = *t;
            return {};
        }
        break;
    case Msg::Error:
        if (auto t = r.str())
            return *t;
        break;
    default:
        break;
    }
    return "unexpected answer from the simulator";
}

// "wait 8", "wait 600.250": as the script says it.
std::string describeWait(std::chrono::microseconds wait)
{
    const auto count = wait.count();
    std::string text = "wait " + std::to_string(count / 1000);
    if (const auto fraction = count % 1000; fraction != 0) {
        char decimals[8];
        std::snprintf(decimals, sizeof decimals, ".%03d", static_cast<int>(fraction));
        text += decimals;
    }
    return text;
}

// "touch 1,2 3,4", "release", "plug", "unplug": the step as a script line.
std::string describe(const ScriptStep& step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Plug:
        return "plug";
    case ScriptStep::Kind::Unplug:
        return "unplug";
    case ScriptStep::Kind::Wait:
        return describeWait(step.wait);
    case ScriptStep::Kind::Touch:
        break;
    }
    if (step.contacts.empty())
        return "release";
    std::string text = "touch";
    for (const auto& c : step.contacts)
        text += " " + std::to_string(c.x) + "," + std::to_string(c.y);
    return text;
}

class ConnectionPlayer : public ScriptPlayer {
public:
    ConnectionPlayer(Connection& conn, bool timestamps)
        : m_conn(conn), m_timestamps(timestamps), m_start(std::chrono::steady_clock::now())
    {
    }
    std::string perform(const ScriptStep& step) override
    {
        timespec sent{};
        clock_gettime(CLOCK_MONOTONIC, &sent);
        std::string error = ask(m_conn, stepFrame(step));
        // Printed after the answer, so that writing the line does not delay the step.
        if (m_timestamps && error.empty())
            std::printf("%lld.%09ld %s\n", static_cast<long long>(sent.tv_sec), sent.tv_nsec, describe(step).c_str());
        return error;
    }
    void waitUntil(std::chrono::microseconds sinceStart) override
    {
        std::this_thread::sleep_until(m_start + sinceStart);
    }

private:
    Connection& m_conn;
    bool m_timestamps;
    std::chrono::steady_clock::time_point m_start;
};

int fail(const std::string& message)
{
    std::cerr << "monitor-sim: " << message << "\n";
    return kExitFailure;
}

int usage(const std::string& message)
{
    std::cerr << "monitor-sim: " << message << " (see monitor-sim --help)\n";
    return kExitUsage;
}

int play(Connection& conn, const std::string& file, bool timestamps)
{
    std::string text;
    if (auto error = readScriptFile(file, text); !error.empty())
        return fail(error);
    const ScriptParse script = parseScript(text);
    if (!script.error.empty())
        return fail(file + ": " + script.error);
    ConnectionPlayer player(conn, timestamps);
    const std::string error = playScript(script.steps, player);
    std::fflush(stdout);
    if (!error.empty())
        return fail(file + ": " + error);
    return kExitOk;
}

}  // namespace

int runClientCommand(const std::string& socketPath, const std::vector<std::string>& words, bool timestamps)
{
    const std::string& name = words.at(0);
    const bool isQuery = name == "osd" || name == "writes" || name == "status";
    const bool isStep = name == "plug" || name == "unplug" || name == "touch" || name == "release";
    if (!isQuery && !isStep && name != "play")
        return usage("unknown command \"" + name + "\"");

    ScriptStep step;
    std::string error;
    if (isStep && !parseStep(words, step, error))
        return usage(error);
    if ((isQuery && words.size() != 1) || (name == "play" && words.size() != 2))
        return usage(name == "play" ? "\"play\" needs one script file" : "\"" + name + "\" takes no arguments");
    if (timestamps && name != "play")
        return usage("--timestamps belongs to \"play\"");

    Connection conn;
    if (!conn.open(socketPath))
        return fail(conn.error());
    if (name == "play")
        return play(conn, words[1], timestamps);
    if (isStep) {
        if (auto problem = ask(conn, stepFrame(step)); !problem.empty())
            return fail(problem);
        return kExitOk;
    }
    const Msg kind = name == "osd" ? Msg::OsdState : name == "writes" ? Msg::Writes : Msg::Status;
    std::string text;
    if (auto problem = ask(conn, FrameWriter(kind).finish(), &text); !problem.empty())
        return fail(problem);
    std::cout << text << std::flush;
    return kExitOk;
}

}  // namespace tavrix::monitorsim
