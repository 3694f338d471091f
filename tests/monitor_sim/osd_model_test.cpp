// How the monitor answers OSD output reports, and the state file.

#include "core/osd_json.h"
#include "core/osd_model.h"
#include "daemon/state_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrix::monitorsim;

namespace {

Bytes query(std::uint8_t code)
{
    return {0x00, 0x6A, 0x2C, code, 0x04};
}

Bytes setReport(std::uint8_t code, unsigned value)
{
    return {0x00,
            0x6A,
            0x2A,
            code,
            0x02,
            static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

TEST(OsdModel, QueryAnswersWithCodeAtByteTwoAndValueAtByteThree)
{
    OsdState state = OsdState::factory();
    state.set(0x01, 80);
    const OsdOutcome out = applyOsdReport(state, query(0x01));
    ASSERT_TRUE(out.reply.has_value());
    Bytes expected(64, 0);
    expected[0] = 0x6A;
    expected[1] = 0x2C;
    expected[2] = 0x01;
    expected[3] = 80;
    EXPECT_EQ(*out.reply, expected);
    EXPECT_FALSE(out.stateChanged);

    for (const auto& setting : osdSettings()) {
        const OsdOutcome each = applyOsdReport(state, query(setting.code));
        ASSERT_TRUE(each.reply.has_value()) << setting.key;
        EXPECT_EQ((*each.reply)[2], setting.code);
        EXPECT_EQ((*each.reply)[3], state.get(setting.code));
    }
}

TEST(OsdModel, SetsApplyOnlyWithinTheDeviceRanges)
{
    struct Case {
        std::uint8_t code;
        unsigned value;
        bool applied;
    };
    const Case cases[] = {
        {0x01, 0, true},   {0x01, 100, true},  {0x01, 101, false},                      // brightness
        {0x03, 4, true},   {0x03, 5, false},                                            // sharpness
        {0x04, 4, true},   {0x04, 5, false},                                            // low blue light
        {0x05, 1, true},   {0x05, 2, true},    {0x05, 4, true},    {0x05, 3, false},    // colour mode
        {0x05, 0, false},  {0x05, 6, false},   {0x06, 255, true},  {0x06, 256, false},  // red gain; high byte set
        {0x09, 5, true},   {0x09, 6, false},                                            // scene mode
        {0x0A, 1, true},   {0x0A, 2, false},                                            // dynamic contrast
        {0x0B, 2, true},   {0x0B, 3, false},                                            // HDR
        {0x0C, 2, true},   {0x0C, 3, false},                                            // aspect ratio
        {0x0E, 100, true}, {0x0E, 101, false},                                          // volume
        {0x0F, 1, true},   {0x0F, 2, false},                                            // mute
        {0x10, 3, false},                                                               // menu language: read only
        {0x11, 1, false},  {0x00, 1, false},                                            // unknown codes
    };
    for (const auto& c : cases) {
        OsdState state = OsdState::factory();
        const OsdState before = state;
        const OsdOutcome out = applyOsdReport(state, setReport(c.code, c.value));
        EXPECT_FALSE(out.reply.has_value()) << "sets are not answered";
        if (c.applied) {
            EXPECT_EQ(state.get(c.code), c.value) << int(c.code) << "=" << c.value;
            EXPECT_TRUE(out.note.empty());
        } else {
            EXPECT_TRUE(state == before) << int(c.code) << "=" << c.value;
            EXPECT_FALSE(out.note.empty()) << int(c.code) << "=" << c.value;
        }
    }
}

TEST(OsdModel, ResetRestoresFactoryValues)
{
    OsdState state = OsdState::factory();
    applyOsdReport(state, setReport(0x01, 10));
    applyOsdReport(state, setReport(0x0E, 90));
    ASSERT_EQ(state.get(0x01), 10);

    OsdOutcome notOne = applyOsdReport(state, setReport(kResetCode, 2));
    EXPECT_EQ(state.get(0x01), 10);
    EXPECT_FALSE(notOne.note.empty());

    const OsdOutcome reset = applyOsdReport(state, Bytes{0x00, 0x6A, 0x2A, 0x0D, 0x02, 0x01, 0x00});
    EXPECT_TRUE(reset.stateChanged);
    EXPECT_TRUE(state == OsdState::factory());
    EXPECT_EQ(state.get(0x01), 50);
    EXPECT_EQ(state.get(0x0E), 50);
    EXPECT_FALSE(applyOsdReport(state, setReport(kResetCode, 1)).stateChanged);
}

TEST(OsdModel, MalformedReportsChangeNothing)
{
    const Bytes reports[] = {
        {},
        {0x00, 0x6A, 0x2C, 0x01},                    // query cut short
        {0x01, 0x6A, 0x2C, 0x01, 0x04},              // report number not 0
        {0x00, 0x6B, 0x2C, 0x01, 0x04},              // wrong lead byte
        {0x00, 0x6A, 0x2C, 0x01, 0x05},              // wrong fixed byte
        {0x00, 0x6A, 0x2A, 0x01, 0x02, 0x10},        // set cut short
        {0x00, 0x6A, 0x2A, 0x01, 0x03, 0x10, 0x00},  // wrong fixed byte
        {0x00, 0x6A, 0x2B, 0x01, 0x02, 0x10, 0x00},  // unknown operation
        {0x00, 0x6A, 0x2C, 0x0D, 0x04},              // reset cannot be queried
    };
    for (const auto& report : reports) {
        OsdState state = OsdState::factory();
        const OsdOutcome out = applyOsdReport(state, report);
        EXPECT_TRUE(state == OsdState::factory());
        EXPECT_FALSE(out.reply.has_value());
        EXPECT_FALSE(out.note.empty());
    }
}

TEST(OsdJson, RoundTripsInCodeOrder)
{
    OsdState state = OsdState::factory();
    state.set(0x01, 75);
    state.set(0x05, 2);
    state.set(0x10, 9);
    const std::string json = osdToJson(state);
    EXPECT_EQ(json.rfind("{\n  \"brightness\": 75,\n  \"contrast\": 50,", 0), 0u) << json;
    EXPECT_NE(json.find("\"language\": 9\n}"), std::string::npos) << json;
    const OsdJsonResult back = osdFromJson(json);
    ASSERT_TRUE(back.state.has_value()) << back.error;
    EXPECT_TRUE(*back.state == state);
    EXPECT_TRUE(back.warnings.empty());
}

TEST(OsdJson, BadValuesFallBackPerSettingWithAWarning)
{
    const OsdJsonResult r = osdFromJson(R"({"volume": 70, "colorMode": 3, "mute": -1, "extra": 1, "volume": 80})");
    ASSERT_TRUE(r.state.has_value()) << r.error;
    EXPECT_EQ(r.state->get(0x0E), 80);
    EXPECT_EQ(r.state->get(0x05), 5);  // factory colour mode
    EXPECT_EQ(r.state->get(0x0F), 0);
    EXPECT_EQ(r.state->get(0x01), 50);  // missing: factory
    EXPECT_EQ(r.warnings.size(), 4u);
}

TEST(OsdJson, UnusableTextIsAnError)
{
    const char* texts[] = {"",
                           "[]",
                           "{",
                           "{\"brightness\" 5}",
                           "{\"brightness\": 5.5}",
                           "{\"brightness\": \"5\"}",
                           "{\"brightness\": 5,}",
                           "{\"brightness\": 5} x",
                           "{\"a\\\"b\": 1}",
                           "{\"brightness\": true}"};
    for (const char* text : texts) {
        const OsdJsonResult r = osdFromJson(text);
        EXPECT_FALSE(r.state.has_value()) << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    EXPECT_TRUE(osdFromJson(" { } ").state.has_value());
}

TEST(OsdJson, ErrorSaysWhatIsWrongWithANumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{\"brightness\": 99999999999999999999}", "value of \"brightness\": number too large at offset 15"},
        {"{\"brightness\": -99999999999999999999}", "value of \"brightness\": number too small"},
        {"{\"brightness\": 5.5}", "value of \"brightness\": not a whole number"},
        {"{\"brightness\": 5e2}", "value of \"brightness\": not a whole number"},
        {"{\"brightness\": \"5\"}", "value of \"brightness\": not a number"},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(osdFromJson(text).error.rfind(error, 0), 0u) << text << " -> " << osdFromJson(text).error;
}

class StateFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    std::vector<std::string> logged;
    std::function<void(const std::string&)> log = [this](const std::string& line) { logged.push_back(line); };
    QTemporaryDir dir;
};

TEST_F(StateFileTest, SavesAndLoads)
{
    OsdState state = OsdState::factory();
    state.set(0x02, 33);
    ASSERT_EQ(saveStateFile(path("s.osd.json"), state), "");
    EXPECT_TRUE(loadStateFile(path("s.osd.json"), log) == state);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("s.osd.json.tmp"))));
    EXPECT_TRUE(loadStateFile(path("missing.json"), log) == OsdState::factory());
    EXPECT_TRUE(logged.empty());
}

TEST_F(StateFileTest, CorruptFileIsKeptAsideAndFactoryValuesUsed)
{
    const std::string file = path("s.osd.json");
    {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"brightness\": 7,");
    }
    EXPECT_TRUE(loadStateFile(file, log) == OsdState::factory());
    QFile aside(QString::fromStdString(file + ".corrupt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"brightness\": 7,"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(".corrupt"), std::string::npos);
}

TEST_F(StateFileTest, EveryCorruptFileKeepsItsOwnCopy)
{
    const std::string file = path("s.osd.json");
    const char* const contents[] = {"first", "second", "third"};
    for (const char* text : contents) {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_TRUE(loadStateFile(file, log) == OsdState::factory());
    }
    const std::pair<const char*, const char*> kept[] = {
        {".corrupt", "first"}, {".corrupt-2", "second"}, {".corrupt-3", "third"}};
    for (const auto& [suffix, text] : kept) {
        QFile aside(QString::fromStdString(file + suffix));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << suffix;
        EXPECT_EQ(aside.readAll(), QByteArray(text)) << suffix;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[2].find("kept as " + file + ".corrupt-3"), std::string::npos) << logged[2];
}

TEST_F(StateFileTest, ADirectoryAtTheStatePathIsRefusedAndLeftAlone)
{
    const std::string folder = path("s.osd.json");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    EXPECT_EQ(statePathProblem(folder), "state file " + folder + " is a directory");
    EXPECT_TRUE(loadStateFile(folder, log) == OsdState::factory());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + ".corrupt")));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("is a directory"), std::string::npos) << logged[0];

    EXPECT_EQ(statePathProblem(path("missing.json")), "");
    EXPECT_EQ(statePathProblem("/dev/null"), "state file /dev/null is not a regular file");
}

TEST(StateFilePath, SitsBesideTheSocket)
{
    EXPECT_EQ(defaultStatePath("/run/user/1000/tavrix-sim.sock"), "/run/user/1000/tavrix-sim.osd.json");
    EXPECT_EQ(defaultStatePath("/tmp/monitor"), "/tmp/monitor.osd.json");
    EXPECT_EQ(defaultStatePath("/tmp/.sock"), "/tmp/.sock.osd.json");
}

}  // namespace
