// The daemon as a child process, the hidapi stand-in loaded with dlopen, and
// the command-line client, together.

#include "core/connection.h"
#include "core/osd_json.h"
#include "core/wire.h"

#include <hidapi/hidapi.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace tavrix::monitorsim;

namespace {

constexpr int kWaitMs = 10000;  // upper bound for anything the daemon must deliver

// The stand-in's functions, bound by name the way the program binds hidapi.
struct HidApi {
    void* lib = nullptr;
    decltype(&hid_enumerate) enumerate = nullptr;
    decltype(&hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&hid_open) open = nullptr;
    decltype(&hid_open_path) openPath = nullptr;
    decltype(&hid_set_nonblocking) setNonblocking = nullptr;
    decltype(&hid_read) read = nullptr;
    decltype(&hid_read_timeout) readTimeout = nullptr;
    decltype(&hid_write) write = nullptr;
    decltype(&hid_close) close = nullptr;
    decltype(&hid_error) error = nullptr;
    decltype(&hid_get_product_string) productString = nullptr;
    decltype(&hid_get_serial_number_string) serialString = nullptr;
    decltype(&hid_version_str) versionStr = nullptr;

    // Loads `name` (a path, or a soname searched the usual way).
    static HidApi load(const char* name)
    {
        HidApi api;
        api.lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!api.lib)
            return api;
        bind(api.lib, "hid_enumerate", api.enumerate);
        bind(api.lib, "hid_free_enumeration", api.freeEnumeration);
        bind(api.lib, "hid_open", api.open);
        bind(api.lib, "hid_open_path", api.openPath);
        bind(api.lib, "hid_set_nonblocking", api.setNonblocking);
        bind(api.lib, "hid_read", api.read);
        bind(api.lib, "hid_read_timeout", api.readTimeout);
        bind(api.lib, "hid_write", api.write);
        bind(api.lib, "hid_close", api.close);
        bind(api.lib, "hid_error", api.error);
        bind(api.lib, "hid_get_product_string", api.productString);
        bind(api.lib, "hid_get_serial_number_string", api.serialString);
        bind(api.lib, "hid_version_str", api.versionStr);
        return api;
    }
    template <typename F>
    static void bind(void* lib, const char* symbol, F& out)
    {
        out = reinterpret_cast<F>(dlsym(lib, symbol));
    }
    bool complete() const
    {
        return enumerate && freeEnumeration && open && openPath && setNonblocking && read && readTimeout && write
            && close && error && productString && serialString && versionStr;
    }
};

const HidApi& hid()
{
    static const HidApi api = HidApi::load(MONITOR_SIM_SHIM_PATH);
    return api;
}

struct Enumerated {
    std::string path;
    unsigned vid, pid, usagePage, usage;
    std::wstring product;
};

std::vector<Enumerated> enumerate(unsigned short vid = 0, unsigned short pid = 0)
{
    std::vector<Enumerated> out;
    hid_device_info* head = hid().enumerate(vid, pid);
    for (auto* d = head; d; d = d->next)
        out.push_back({d->path ? d->path : "", d->vendor_id, d->product_id, d->usage_page, d->usage,
                       d->product_string ? d->product_string : L""});
    hid().freeEnumeration(head);
    return out;
}

struct ClientRun {
    int code = -1;
    std::string out;
    std::string err;
};

ClientRun runClient(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(MONITOR_SIM_BINARY, args);
    ClientRun run;
    if (!p.waitForFinished(kWaitMs * 3)) {
        p.kill();
        p.waitForFinished();
        run.err = "client did not finish";
        return run;
    }
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
}

Bytes hexBytes(const char* text)
{
    Bytes out;
    std::istringstream in(text);
    for (unsigned v; in >> std::hex >> v;)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

class Daemon {
public:
    Daemon(QString socket, QString state) : m_socket(std::move(socket)), m_state(std::move(state)) { }
    ~Daemon() { stop(); }

    // Starts the daemon and waits for its "serving" line.
    bool start()
    {
        m_proc.start(MONITOR_SIM_BINARY, {"serve", "--socket", m_socket, "--state", m_state});
        while (m_proc.waitForReadyRead(kWaitMs))
            if (m_proc.canReadLine() && m_proc.readLine().contains("serving on"))
                return true;
        return false;
    }
    // Stops it with SIGTERM; true when it exited by itself with code 0.
    bool stop()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return true;
        m_proc.terminate();
        if (m_proc.waitForFinished(kWaitMs))
            return m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
        m_proc.kill();
        m_proc.waitForFinished();
        return false;
    }
    bool running() const { return m_proc.state() == QProcess::Running; }
    QString log() { return QString::fromUtf8(m_proc.readAllStandardError()); }

private:
    QString m_socket;
    QString m_state;
    QProcess m_proc;
};

class MonitorSimEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hid().complete()) << dlerror();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        setenv("TAVRIX_MONITOR_SIM", socket.toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        for (hid_device* dev : opened)
            hid().close(dev);
        unsetenv("TAVRIX_MONITOR_SIM");
    }

    ClientRun client(QStringList args)
    {
        args.prepend(socket);
        args.prepend("--socket");
        return runClient(args);
    }

    hid_device* openPath(const char* path)
    {
        hid_device* dev = hid().openPath(path);
        if (dev) {
            EXPECT_EQ(hid().setNonblocking(dev, 1), 0);
            opened.push_back(dev);
        }
        return dev;
    }

    // Waits for the next input report; empty on timeout, {-1} marker via `result`.
    Bytes readReport(hid_device* dev, int* result = nullptr)
    {
        Bytes buf(128, 0xEE);
        const int n = hid().readTimeout(dev, buf.data(), buf.size(), kWaitMs);
        if (result)
            *result = n;
        buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buf;
    }

    int readNow(hid_device* dev)
    {
        unsigned char buf[128];
        return hid().read(dev, buf, sizeof buf);
    }

    int writeHex(hid_device* dev, const char* text)
    {
        const Bytes bytes = hexBytes(text);
        return hid().write(dev, bytes.data(), bytes.size());
    }

    QJsonObject jsonOf(const ClientRun& run)
    {
        EXPECT_EQ(run.code, 0) << run.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    }
    QJsonObject osd() { return jsonOf(client({"osd"})); }
    QJsonObject status() { return jsonOf(client({"status"})); }

    QTemporaryDir dir;
    QString socket = QDir(dir.path()).filePath("sim.sock");
    QString state = QDir(dir.path()).filePath("sim.osd.json");
    Daemon daemon{socket, state};
    std::vector<hid_device*> opened;
};

TEST_F(MonitorSimEndToEnd, EnumerationListsTheOsdInterfaceFirst)
{
    const auto all = enumerate();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].path, "sim:osd");
    EXPECT_EQ(all[0].usagePage, 0xFF00u);
    EXPECT_EQ(all[0].usage, 0x01u);
    EXPECT_EQ(all[1].path, "sim:touch");
    EXPECT_EQ(all[1].usagePage, 0x0Du);
    EXPECT_EQ(all[1].usage, 0x04u);
    for (const auto& d : all) {
        EXPECT_EQ(d.vid, 0x1A86u);
        EXPECT_EQ(d.pid, 0xE5E3u);
        EXPECT_EQ(d.product, L"Simulated Touch Monitor");
    }
    EXPECT_EQ(enumerate(0x1A86, 0xE5E3).size(), 2u);
    EXPECT_TRUE(enumerate(0x1234, 0).empty());
    EXPECT_STREQ(hid().versionStr(), HID_API_VERSION_STR);
}

TEST_F(MonitorSimEndToEnd, OpensInterfacesByPathOrByIds)
{
    hid_device* touch = openPath("sim:touch");
    ASSERT_NE(touch, nullptr);
    wchar_t text[64];
    ASSERT_EQ(hid().serialString(touch, text, 64), 0);
    EXPECT_STREQ(text, L"SIM-0001");
    ASSERT_EQ(hid().productString(touch, text, 5), 0);
    EXPECT_STREQ(text, L"Simu");  // cut to the buffer

    // By ids the first enumerated interface answers: the OSD one.
    hid_device* byIds = hid().open(0x1A86, 0xE5E3, L"SIM-0001");
    ASSERT_NE(byIds, nullptr);
    opened.push_back(byIds);
    EXPECT_EQ(hid().write(byIds, hexBytes("00 6a 2c 01 04").data(), 5), 5);
    EXPECT_EQ(readReport(byIds).at(2), 0x01);

    EXPECT_EQ(hid().open(0x1A86, 0xE5E3, L"OTHER"), nullptr);
    EXPECT_EQ(hid().openPath("sim:nothing"), nullptr);
    EXPECT_NE(std::wstring(hid().error(nullptr)).find(L"no device"), std::wstring::npos);
}

TEST_F(MonitorSimEndToEnd, TouchReachesEveryOpenTouchHandleByteForByte)
{
    hid_device* a = openPath("sim:touch");
    hid_device* b = openPath("sim:touch");
    hid_device* osdHandle = openPath("sim:osd");
    ASSERT_TRUE(a && b && osdHandle);
    EXPECT_EQ(readNow(a), 0) << "nothing queued yet";

    const ClientRun run = client({"touch", "100,200", "4096,4096"});
    ASSERT_EQ(run.code, 0) << run.err;
    const Bytes expected = hexBytes("01 01 00 64 00 c8 00 30  00 01 01 00 10 00 10 30"
                                    " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                    " 02 00 00 00");
    ASSERT_EQ(expected.size(), 84u);
    EXPECT_EQ(readReport(a), expected);
    EXPECT_EQ(readReport(b), expected);

    ASSERT_EQ(client({"release"}).code, 0);
    Bytes lifted(84, 0);
    lifted[0] = 0x01;
    EXPECT_EQ(readReport(a), lifted);
    EXPECT_EQ(readNow(osdHandle), 0) << "touch reports stay on the touch interface";
}

TEST_F(MonitorSimEndToEnd, OsdAnswersQueriesAppliesSetsAndResets)
{
    hid_device* dev = openPath("sim:osd");
    hid_device* other = openPath("sim:osd");
    ASSERT_TRUE(dev && other);

    ASSERT_EQ(writeHex(dev, "00 6a 2c 01 04"), 5);
    // The answer is queued before the write returns.
    unsigned char buf[64] = {};
    ASSERT_EQ(hid().read(dev, buf, sizeof buf), 64);
    EXPECT_EQ(buf[2], 0x01);
    EXPECT_EQ(buf[3], 50);
    EXPECT_EQ(readReport(other).at(3), 50) << "every reader of the interface sees the answer";

    ASSERT_EQ(writeHex(dev, "00 6a 2a 01 02 4b 00"), 7);  // brightness 75
    ASSERT_EQ(writeHex(dev, "00 6a 2a 0e 02 65 00"), 7);  // volume 101: refused
    const QJsonObject changed = osd();
    EXPECT_EQ(changed["brightness"].toInt(), 75);
    EXPECT_EQ(changed["volume"].toInt(), 50);
    ASSERT_EQ(writeHex(dev, "00 6a 2c 01 04"), 5);
    EXPECT_EQ(readReport(dev).at(3), 75);

    ASSERT_EQ(writeHex(dev, "00 6a 2a 0d 02 01 00"), 7);  // factory reset
    const ClientRun afterReset = client({"osd"});
    EXPECT_EQ(afterReset.out, osdToJson(OsdState::factory()));

    const ClientRun writes = client({"writes"});
    ASSERT_EQ(writes.code, 0) << writes.err;
    EXPECT_EQ(writes.out,
              "00 6a 2c 01 04\n"
              "00 6a 2a 01 02 4b 00\n"
              "00 6a 2a 0e 02 65 00\n"
              "00 6a 2c 01 04\n"
              "00 6a 2a 0d 02 01 00\n");
}

TEST_F(MonitorSimEndToEnd, UnplugFailsReadsAndEmptiesTheEnumeration)
{
    hid_device* touch = openPath("sim:touch");
    hid_device* osdHandle = openPath("sim:osd");
    ASSERT_TRUE(touch && osdHandle);

    ASSERT_EQ(client({"unplug"}).code, 0);
    int result = 0;
    readReport(touch, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(readNow(touch), -1);
    EXPECT_EQ(writeHex(osdHandle, "00 6a 2c 01 04"), -1);
    EXPECT_TRUE(enumerate().empty());
    EXPECT_EQ(hid().openPath("sim:touch"), nullptr);
    const ClientRun touchWhileUnplugged = client({"touch", "1,1"});
    EXPECT_EQ(touchWhileUnplugged.code, 1);
    EXPECT_NE(touchWhileUnplugged.err.find("unplugged"), std::string::npos);

    ASSERT_EQ(client({"plug"}).code, 0);
    EXPECT_EQ(enumerate().size(), 2u);
    EXPECT_EQ(readNow(touch), -1) << "a handle from before the unplug stays dead";
    hid_device* fresh = openPath("sim:touch");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(readNow(fresh), 0);
}

TEST_F(MonitorSimEndToEnd, OsdStatePersistsAcrossARestart)
{
    hid_device* dev = openPath("sim:osd");
    ASSERT_NE(dev, nullptr);
    ASSERT_EQ(writeHex(dev, "00 6a 2a 02 02 21 00"), 7);  // contrast 33
    ASSERT_TRUE(daemon.stop());
    EXPECT_FALSE(QFile::exists(socket)) << "the socket is removed on exit";
    EXPECT_EQ(readNow(dev), -1) << "the daemon going away is an unplug";

    ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
    EXPECT_EQ(osd()["contrast"].toInt(), 33);
}

TEST_F(MonitorSimEndToEnd, MalformedMessagesGetAnErrorAndTheDaemonCarriesOn)
{
    Connection raw;
    ASSERT_TRUE(raw.open(socket.toStdString())) << raw.error();
    const Bytes bad[] = {
        FrameWriter(static_cast<Msg>(0x7F)).finish(),             // unknown kind
        FrameWriter(Msg::Touch).u8(2).u16(1).finish(),            // contacts cut short
        FrameWriter(Msg::Enumerate).u8(0).finish(),               // fields where none belong
        FrameWriter(Msg::Write).bytes(Bytes{0, 1}).finish(),      // write without an open device
        FrameWriter(Msg::Touch).u8(1).u16(5000).u16(0).finish(),  // off the panel
        Bytes{0, 0, 0, 0},                                        // empty frame
    };
    for (const auto& frame : bad) {
        const auto answer = raw.request(frame, kWaitMs);
        ASSERT_TRUE(answer.has_value()) << raw.error();
        EXPECT_EQ(FrameReader(*answer).kind(), Msg::Error);
    }
    // The same connection still works.
    const auto list = raw.request(FrameWriter(Msg::Enumerate).finish(), kWaitMs);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(FrameReader(*list).kind(), Msg::DeviceList);

    // A frame too long to follow is refused and that connection closed.
    const auto huge = raw.request(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1}, kWaitMs);
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(FrameReader(*huge).kind(), Msg::Error);
    Bytes payload;
    EXPECT_EQ(raw.readFrame(payload, kWaitMs), Connection::Read::Closed);

    EXPECT_TRUE(daemon.running());
    EXPECT_TRUE(status()["plugged"].toBool());
}

TEST_F(MonitorSimEndToEnd, ClientsThatGoAwayReleaseTheirHandles)
{
    {
        Connection raw;
        ASSERT_TRUE(raw.open(socket.toStdString()));
        const auto opened = raw.request(FrameWriter(Msg::OpenPath).str("sim:touch").finish(), kWaitMs);
        ASSERT_TRUE(opened.has_value());
        ASSERT_EQ(FrameReader(*opened).kind(), Msg::Opened);
        EXPECT_EQ(status()["touchHandles"].toInt(), 1);
        // Leaves half a message behind as it goes.
        ASSERT_TRUE(raw.send(Bytes{20, 0, 0, 0, static_cast<std::uint8_t>(Msg::Touch)}));
    }
    hid_device* dev = openPath("sim:osd");
    ASSERT_NE(dev, nullptr);
    hid().close(dev);
    opened.clear();
    // Both connections were closed before the status client connected, so
    // the daemon sees them end before it reads the status request.
    const QJsonObject after = status();
    EXPECT_EQ(after["touchHandles"].toInt(), 0);
    EXPECT_EQ(after["osdHandles"].toInt(), 0);
    EXPECT_TRUE(daemon.running());
}

TEST_F(MonitorSimEndToEnd, PlayingAGestureSendsEveryReport)
{
    hid_device* touch = openPath("sim:touch");
    ASSERT_NE(touch, nullptr);
    const ClientRun run = client({"play", QDir(MONITOR_SIM_GESTURES_DIR).filePath("tap.txt")});
    ASSERT_EQ(run.code, 0) << run.err;
    int reports = 0;
    Bytes last;
    for (int result = 1; result > 0;) {
        Bytes report(84);
        result = hid().readTimeout(touch, report.data(), report.size(), reports < 11 ? kWaitMs : 0);
        if (result > 0) {
            ++reports;
            last = report;
        }
    }
    EXPECT_EQ(reports, 11);  // ten touching, one lifted
    EXPECT_EQ(last.at(80), 0);
}

// Each step of a played script is printed with the monotonic time it was
// sent at, in order and no earlier than the client started.
TEST_F(MonitorSimEndToEnd, PlayingWithTimestampsPrintsEveryStepWithItsSendingTime)
{
    timespec before{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const ClientRun run = client({"play", "--timestamps", QDir(MONITOR_SIM_GESTURES_DIR).filePath("tap.txt")});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::pair<double, std::string>> steps;
    double seconds = 0;
    std::string rest;
    while (lines >> seconds && std::getline(lines, rest))
        steps.emplace_back(seconds, rest);
    ASSERT_EQ(steps.size(), 11u) << run.out;  // the waits are not steps
    EXPECT_GE(steps.front().first, double(before.tv_sec) + double(before.tv_nsec) / 1e9);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(steps[i].second, " touch 2048,2048") << i;
    EXPECT_EQ(steps.back().second, " release");
    // tap.txt spreads its reports over 85 ms (the first one may leave a little late).
    EXPECT_GE(steps.back().first - steps.front().first, 0.080);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first) << i;
}

TEST_F(MonitorSimEndToEnd, ClientExitCodes)
{
    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    const QString badScript = QDir(dir.path()).filePath("bad.txt");
    {
        QFile f(badScript);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("touch 1,1\nwait soon\n");
    }
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"jump"}, 2, "unknown command"},
        {{"touch"}, 2, "at least one contact"},
        {{"touch", "1;2"}, 2, "not a contact"},
        {{"osd", "now"}, 2, "takes no arguments"},
        {{"play"}, 2, "one script file"},
        {{"--timestamps", "osd"}, 2, "--timestamps belongs to \"play\""},
        {{"serve", "--timestamps"}, 2, "takes only --socket and --state"},
        {{"--frobnicate", "osd"}, 2, "unknown option"},
        {{"play", QDir(dir.path()).filePath("missing.txt")}, 1, "cannot read"},
        {{"play", badScript}, 1, "line 2: \"wait\" needs one number"},
        {{"play", "/dev/zero"}, 1, "/dev/zero is larger than 1 MiB"},
        {{"play", dir.path()}, 1, "is a directory"},
        {{"touch", "5,5"}, 0, ""},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args.prepend(socket);
        args.prepend("--socket");
        const ClientRun run = runClient(args);
        EXPECT_EQ(run.code, c.code) << args.join(' ').toStdString() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }

    // The socket comes from TAVRIX_MONITOR_SIM when not given.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVRIX_MONITOR_SIM", socket);
    EXPECT_EQ(runClient({"status"}, env).code, 0);
    env.remove("TAVRIX_MONITOR_SIM");
    const ClientRun noSocket = runClient({"status"}, env);
    EXPECT_EQ(noSocket.code, 2);
    EXPECT_NE(noSocket.err.find("TAVRIX_MONITOR_SIM"), std::string::npos);

    ASSERT_TRUE(daemon.stop());
    const ClientRun noDaemon = client({"status"});
    EXPECT_EQ(noDaemon.code, 1);
    EXPECT_NE(noDaemon.err.find("cannot reach the simulator"), std::string::npos) << noDaemon.err;
}

TEST_F(MonitorSimEndToEnd, WithoutADaemonThereIsNoMonitor)
{
    ASSERT_TRUE(daemon.stop());
    EXPECT_TRUE(enumerate().empty());
    EXPECT_EQ(hid().openPath("sim:touch"), nullptr);
    EXPECT_NE(std::wstring(hid().error(nullptr)).find(L"cannot reach"), std::wstring::npos);

    unsetenv("TAVRIX_MONITOR_SIM");
    EXPECT_TRUE(enumerate().empty());
    EXPECT_EQ(hid().open(0x1A86, 0xE5E3, nullptr), nullptr);
    EXPECT_NE(std::wstring(hid().error(nullptr)).find(L"TAVRIX_MONITOR_SIM"), std::wstring::npos);
}

TEST_F(MonitorSimEndToEnd, ASecondDaemonOnTheSameSocketIsRefused)
{
    Daemon second(socket, QDir(dir.path()).filePath("other.json"));
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(second.log().contains("already serving"));
    EXPECT_TRUE(status()["plugged"].toBool()) << "the first one is untouched";
}

TEST_F(MonitorSimEndToEnd, ADirectoryAsStateFileIsRefused)
{
    const QString folder = QDir(dir.path()).filePath("state-folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    Daemon second(QDir(dir.path()).filePath("other.sock"), folder);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(second.log().contains("is a directory")) << second.log().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + ".corrupt"));
}

// The program finds hidapi by soname; with LD_LIBRARY_PATH pointing at the
// stand-in's folder that must be the stand-in. Checked in a child copy of this
// test program, because the search path is fixed when a process starts.
TEST(MonitorSimLoading, SonameLookupFindsTheStandIn)
{
    if (qEnvironmentVariableIsSet("MONITOR_SIM_SONAME_PROBE")) {
        const HidApi api = HidApi::load("libhidapi-hidraw.so.0");
        ASSERT_TRUE(api.lib) << dlerror();
        ASSERT_TRUE(api.complete());
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(api.enumerate), &info), 0);
        EXPECT_STREQ(info.dli_fname, MONITOR_SIM_SHIM_PATH);
        unsetenv("TAVRIX_MONITOR_SIM");
        EXPECT_EQ(api.enumerate(0, 0), nullptr) << "no socket, no monitor";
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MONITOR_SIM_SONAME_PROBE", "1");
    env.insert("LD_LIBRARY_PATH", QFileInfo(MONITOR_SIM_SHIM_PATH).absolutePath());
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=MonitorSimLoading.SonameLookupFindsTheStandIn"});
    ASSERT_TRUE(child.waitForFinished(kWaitMs * 3));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
