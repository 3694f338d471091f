// Arbitrary input to every decoder: a clear answer, never a crash or a read
// out of bounds (run under the sanitizer build to check the latter).

#include "core/connection.h"
#include "core/gesture_script.h"
#include "core/osd_json.h"
#include "daemon/monitor_service.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavrix::monitorsim;

namespace {

Bytes payloadOf(const Bytes& frame)
{
    return Bytes(frame.begin() + 4, frame.end());
}

// Real requests, then most of them damaged: bytes changed, cut or added.
Bytes randomPayload(std::mt19937& rng)
{
    static const std::vector<Bytes> templates = {
        payloadOf(FrameWriter(Msg::OpenPath).str("sim:osd").finish()),
        payloadOf(FrameWriter(Msg::OpenPath).str("sim:touch").finish()),
        payloadOf(FrameWriter(Msg::OpenIds).u16(0x1A86).u16(0xE5E3).str("").finish()),
        payloadOf(FrameWriter(Msg::Write).bytes(Bytes{0x00, 0x6A, 0x2C, 0x01, 0x04}).finish()),
        payloadOf(FrameWriter(Msg::Write).bytes(Bytes{0x00, 0x6A, 0x2A, 0x01, 0x02, 0x4B, 0x00}).finish()),
        payloadOf(FrameWriter(Msg::Write).bytes(Bytes{0x00, 0x6A, 0x2A, 0x0D, 0x02, 0x01, 0x00}).finish()),
        payloadOf(FrameWriter(Msg::Touch).u8(2).u16(10).u16(20).u16(4096).u16(0).finish()),
        payloadOf(FrameWriter(Msg::Plug).finish()),
        payloadOf(FrameWriter(Msg::Unplug).finish()),
        payloadOf(FrameWriter(Msg::Enumerate).finish()),
        payloadOf(FrameWriter(Msg::Status).finish()),
        payloadOf(FrameWriter(Msg::Writes).finish()),
        payloadOf(FrameWriter(Msg::OsdState).finish()),
    };
    Bytes payload = templates[rng() % templates.size()];
    for (auto damage = rng() % 6; damage > 2; --damage) {
        switch (rng() % 3) {
        case 0:
            if (!payload.empty())
                payload[rng() % payload.size()] = static_cast<std::uint8_t>(rng());
            break;
        case 1:
            payload.resize(rng() % (payload.size() + 1));
            break;
        default:
            payload.push_back(static_cast<std::uint8_t>(rng()));
            break;
        }
    }
    return payload;
}

TEST(Robustness, EveryRequestGetsExactlyOneAnswerToItsSender)
{
    int persisted = 0;
    MonitorService service(
        OsdState::factory(), [&](const OsdState&) { ++persisted; }, [](const std::string&) {});
    std::mt19937 rng(20240611);
    std::map<Msg, int> answerKinds;
    for (int i = 0; i < 20000; ++i) {
        const int client = 1 + i % 4;
        const Bytes payload = randomPayload(rng);
        const auto out = service.handle(client, payload);
        ASSERT_FALSE(out.empty());
        int answers = 0;
        for (const auto& o : out)
            if (!o.droppable && o.to == client && !isPushed(static_cast<Msg>(o.frame.at(4)))) {
                ++answers;
                ++answerKinds[static_cast<Msg>(o.frame.at(4))];
            }
        EXPECT_EQ(answers, 1) << "request " << i;
        EXPECT_EQ(out.back().to, client);
        if (rng() % 40 == 0)
            service.disconnected(client);
    }
    // The damaged requests were refused, and the intact ones went all the way.
    EXPECT_GT(answerKinds[Msg::Error], 1000);
    EXPECT_GT(answerKinds[Msg::Opened], 100);
    EXPECT_GT(answerKinds[Msg::Written], 100);
    EXPECT_GT(persisted, 10);
}

TEST(Robustness, StateFileAndScriptDecodersSurviveArbitraryText)
{
    std::mt19937 rng(7);
    const std::string alphabet = "{}\":,0123456789- \n\t.#abcdeghilmnorstuwxyz\\";
    const std::string seed = osdToJson(OsdState::factory());
    for (int i = 0; i < 5000; ++i) {
        std::string text = seed;
        for (int k = 0; k < 4; ++k)
            text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        const OsdJsonResult r = osdFromJson(text);
        EXPECT_NE(r.state.has_value(), !r.error.empty());

        std::string script;
        for (std::size_t k = rng() % 80; k > 0; --k)
            script += alphabet[rng() % alphabet.size()];
        const ScriptParse p = parseScript(script);
        EXPECT_TRUE(p.error.empty() || p.steps.empty());
    }
}

}  // namespace

TEST(Robustness, ASocketServedByAnotherUserIsRefused)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(tavrix::monitorsim::checkPeerOwner(fds[0], ::geteuid()), "");
    const std::string refused = tavrix::monitorsim::checkPeerOwner(fds[0], ::geteuid() + 1);
    EXPECT_NE(refused.find("refused"), std::string::npos) << refused;
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_NE(tavrix::monitorsim::checkPeerOwner(-1, ::geteuid()), "") << "an unusable socket is refused too";
}
