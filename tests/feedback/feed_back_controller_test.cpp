// The feedback form's rules, toasts and submission flow; the last test sends
// through the real client to the local feedback service.

#include "App/api/http/http_api.h"
#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/feedback/feedback_validation.h"
#include "App/utils/device_utils.h"
#include "tests/feedback/http_rig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <stdexcept>

using namespace tavrix;
using tavrix::api::FeedBackReq;

namespace {

const QString kRequired = "Please describe your issue or suggestion";
const QString kInvalid =
    "Feedback content cannot contain only spaces or special characters, please enter valid content";
const QString kTooLong = "Feedback content cannot exceed 300 characters";
const QString kContact = "Please enter a valid phone number or email format";
const QString kNetwork = "Network connection error, please check network and try again";
const QString kTimeout = "Request timeout, please try again later";
const QString kServer = "Server error, please try again later";
const QString kSubmit = "Submit failed, please try again later";
const QString kThanks = "Thank you for your feedback, we will process it soon!";

struct FakeService {
    QList<FeedBackReq> requests;
    bool answer = true;
    QString throwText;
    FeedBackController* controller = nullptr;
    bool sawSubmitting = false;
};

QCoro::Task<bool> answerLikeFake(FeedBackReq request, FakeService* fake)
{
    fake->requests.append(request);
    fake->sawSubmitting = fake->controller->isSubmitting();
    if (!fake->throwText.isEmpty())
        throw std::runtime_error(fake->throwText.toStdString());
    co_return fake->answer;
}

QStringList toastTexts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const auto& call : spy)
        texts << call[1].toString();
    return texts;
}

class FeedBackControllerTest : public ::testing::Test {
protected:
    void SetUp() override { setOnline(true); }
    void TearDown() override { DeviceUtils::setConnectivitySource({}); }

    static void setOnline(bool online)
    {
        DeviceUtils::setConnectivitySource([online] {
            return online ? ConnectionKinds{ConnectionKind::wifi} : ConnectionKinds{ConnectionKind::none};
        });
    }

    FakeService fake;
    FeedBackController controller{[this](FeedBackReq r) { return answerLikeFake(std::move(r), &fake); }};
    QSignalSpy toasts{&controller, &FeedBackController::toastRequested};
    QSignalSpy pops{&controller, &FeedBackController::popUntilRequested};

    void submit(const QString& content, const QString& contact = {})
    {
        fake.controller = &controller;
        controller.setFeedbackText(content);
        controller.setContactText(contact);
        QCoro::waitFor(controller.submitFeedback());
    }
};

}  // namespace

struct TextCase {
    const char* text;
    bool valid;
};

class ContentRule : public ::testing::TestWithParam<TextCase> { };
TEST_P(ContentRule, NeedsALetterDigitOrIdeograph)
{
    EXPECT_EQ(feedback::isValidFeedbackContent(QString::fromUtf8(GetParam().text)), GetParam().valid)
        << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(Table, ContentRule,
                         ::testing::Values(TextCase{"", false}, TextCase{"     ", false}, TextCase{"!!!", false},
                                           TextCase{"？！。，", false}, TextCase{"  a  ", true}, TextCase{"7", true},
                                           TextCase{"触摸", true}, TextCase{"\u9fa5", true}, TextCase{"\u9fa6", false},
                                           TextCase{"\u4dff", false}, TextCase{"é", false}));

class ContactRule : public ::testing::TestWithParam<TextCase> { };
TEST_P(ContactRule, PhoneOrEmailOnly)
{
    EXPECT_EQ(feedback::isValidContact(QString::fromUtf8(GetParam().text)), GetParam().valid) << GetParam().text;
}
INSTANTIATE_TEST_SUITE_P(Table, ContactRule,
                         ::testing::Values(TextCase{"13912345678", true}, TextCase{"19912345678", true},
                                           TextCase{"12912345678", false}, TextCase{"1391234567", false},
                                           TextCase{"139123456789", false}, TextCase{"13912345678\n", false},
                                           TextCase{"user@example.com", true},
                                           TextCase{"first.last-x@mail.example.cn", true},
                                           TextCase{"user@localhost", false}, TextCase{"user@example.c", false},
                                           TextCase{"user@example.museum", false}, TextCase{"User@Example.COM", true},
                                           TextCase{"用户@example.com", false}, TextCase{"user example.com", false}));

struct FormCase {
    const char* content;
    const char* contact;
    QStringList toasts;
    bool valid;
};

class FormValidation : public FeedBackControllerTest, public ::testing::WithParamInterface<FormCase> { };
TEST_P(FormValidation, ShowsOneToastPerBrokenRule)
{
    controller.setFeedbackText(QString::fromUtf8(GetParam().content));
    controller.setContactText(QString::fromUtf8(GetParam().contact));
    EXPECT_EQ(controller.validateForm(), GetParam().valid);
    EXPECT_EQ(toastTexts(toasts), GetParam().toasts);
}
INSTANTIATE_TEST_SUITE_P(Table, FormValidation,
                         ::testing::Values(FormCase{"", "", {kRequired}, false},
                                           FormCase{"   ", "", {kRequired}, false},
                                           FormCase{"!!!", "", {kInvalid}, false},
                                           FormCase{"Touch fails", "", {}, true},
                                           FormCase{"Touch fails", "  13912345678 ", {}, true},
                                           FormCase{"Touch fails", "12912345678", {kContact}, false},
                                           FormCase{"", "user@localhost", {kRequired, kContact}, false}));

TEST_F(FeedBackControllerTest, ThreeHundredCharactersPassAndOneMoreIsTooLong)
{
    controller.setFeedbackText(QString(300, 'a'));
    EXPECT_TRUE(controller.validateForm());
    controller.setFeedbackText(QString(301, 'a'));
    EXPECT_FALSE(controller.validateForm());
    EXPECT_EQ(toastTexts(toasts), QStringList{kTooLong});
}

TEST_F(FeedBackControllerTest, CounterCountsUtf16UnitsOfTheUntrimmedText)
{
    controller.setFeedbackText(" ab ");
    EXPECT_EQ(controller.feedbackCount(), 4);
    EXPECT_EQ(controller.feedbackCountText(), "4/300");
    controller.setFeedbackText(QString::fromUtf8("😀"));
    EXPECT_EQ(controller.feedbackCount(), 2);
}

TEST_F(FeedBackControllerTest, SubmitButtonNeedsMeaningfulText)
{
    for (const char* text : {"", "    ", "!!!"}) {
        controller.setFeedbackText(text);
        EXPECT_FALSE(controller.isFormValid()) << text;
    }
    controller.setFeedbackText("x");
    EXPECT_TRUE(controller.isFormValid());
}

TEST_F(FeedBackControllerTest, SuccessClearsTheFormAndReturnsToSettings)
{
    submit("  The touch stops after sleep  ");
    ASSERT_EQ(fake.requests.size(), 1);
    const FeedBackReq& sent = fake.requests[0];
    EXPECT_EQ(sent.content, "The touch stops after sleep");
    EXPECT_EQ(sent.contact, std::nullopt);
    EXPECT_EQ(sent.version, "1.0.0");
    EXPECT_TRUE(fake.sawSubmitting);
    EXPECT_FALSE(controller.isSubmitting());
    EXPECT_EQ(controller.feedbackText(), "");
    EXPECT_EQ(controller.contactText(), "");
    EXPECT_EQ(controller.feedbackCount(), 0);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_FALSE(toasts[0][0].toBool());
    EXPECT_EQ(toasts[0][1].toString(), kThanks);
    ASSERT_EQ(pops.size(), 1);
    EXPECT_EQ(pops[0][0].toString(), "/settings");
}

TEST_F(FeedBackControllerTest, RefusedSubmissionKeepsTheTextAndSaysServerError)
{
    fake.answer = false;
    submit("Touch fails", " user@example.com ");
    ASSERT_EQ(fake.requests.size(), 1);
    EXPECT_EQ(fake.requests[0].contact, "user@example.com");
    EXPECT_EQ(toastTexts(toasts), QStringList{kServer});
    EXPECT_EQ(controller.feedbackText(), "Touch fails");
    EXPECT_FALSE(controller.isSubmitting());
    EXPECT_TRUE(pops.isEmpty());
}

TEST_F(FeedBackControllerTest, OfflineSendsNothing)
{
    setOnline(false);
    submit("Touch fails");
    EXPECT_TRUE(fake.requests.isEmpty());
    EXPECT_EQ(toastTexts(toasts), QStringList{kNetwork});
}

TEST_F(FeedBackControllerTest, InvalidFormSendsNothing)
{
    submit("!!!");
    EXPECT_TRUE(fake.requests.isEmpty());
    EXPECT_EQ(toastTexts(toasts), QStringList{kInvalid});
}

TEST_F(FeedBackControllerTest, ExceptionsBecomeToastsByTheirText)
{
    const QList<QPair<QString, QString>> cases{
        {"Connection refused", kNetwork},
        {"Network unreachable", kNetwork},
        {"Read TIMEOUT", kTimeout},
        {"Internal server fault", kServer},
        {"boom", kSubmit},
    };
    for (const auto& [thrown, expected] : cases) {
        toasts.clear();
        fake.throwText = thrown;
        submit("Touch fails");
        EXPECT_EQ(toastTexts(toasts), QStringList{expected}) << thrown.toStdString();
        EXPECT_FALSE(controller.isSubmitting());
    }
}

namespace {
using FeedBackEndToEnd = tavrix::test::HttpRig;
}

TEST_F(FeedBackEndToEnd, EmptyContactIsSentAsJsonNull)
{
    DeviceUtils::setConnectivitySource([] { return ConnectionKinds{ConnectionKind::ethernet}; });
    http::HttpApiClient* used = client.get();
    FeedBackController controller([used](FeedBackReq r) { return api::HttpApi::feedback(std::move(r), used); });
    QSignalSpy pops(&controller, &FeedBackController::popUntilRequested);
    controller.setFeedbackText("屏幕触摸失灵");
    controller.setContactText("   ");
    bool done = false;
    [](FeedBackController* c, bool* d) -> QCoro::Task<void> {
        co_await c->submitFeedback();
        *d = true;
    }(&controller, &done);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    DeviceUtils::setConnectivitySource({});

    ASSERT_EQ(service.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(service.requests()[0].body).object();
    EXPECT_TRUE(body.contains("contact"));
    EXPECT_TRUE(body.value("contact").isNull());
    EXPECT_EQ(body.value("content").toString(), "屏幕触摸失灵");
    EXPECT_EQ(body.keys().size(), 4);
    EXPECT_EQ(pops.size(), 1);
}

TEST_F(FeedBackEndToEnd, AFormThatNeverHearsBackEndsAndCanBeSentAgain)
{
    DeviceUtils::setConnectivitySource([] { return ConnectionKinds{ConnectionKind::ethernet}; });
    http::HttpApiClient* used = client.get();
    FeedBackController controller([used](FeedBackReq r) { return api::HttpApi::feedback(std::move(r), used); });
    QSignalSpy toasts(&controller, &FeedBackController::toastRequested);
    QSignalSpy pops(&controller, &FeedBackController::popUntilRequested);
    const auto submit = [&controller](bool* done) {
        [](FeedBackController* c, bool* d) -> QCoro::Task<void> {
            co_await c->submitFeedback();
            *d = true;
        }(&controller, done);
    };
    controller.setFeedbackText("屏幕触摸失灵");

    // The service takes every request and never answers: each try ends after
    // the receive limit, the retries keep their waits, and then the form
    // shows the failure.
    service.setFallback(feedbackservice::Answer::hold);
    bool done = false;
    submit(&done);
    EXPECT_TRUE(controller.isSubmitting());
    for (int retry = 0; retry < 3; ++retry) {
        expectWaitThenAdvance(retry + 1, 30000);
        expectWaitThenAdvance(retry + 1, QList<int64_t>{1000, 3000, 5000}[retry]);
    }
    expectWaitThenAdvance(4, 30000);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_FALSE(controller.isSubmitting());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0][0].toBool()) << "an error toast";
    EXPECT_EQ(controller.feedbackText(), "屏幕触摸失灵") << "the text is kept";

    // Sent again once the service answers.
    service.setFallback(feedbackservice::Answer::ok);
    done = false;
    submit(&done);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    DeviceUtils::setConnectivitySource({});
    EXPECT_EQ(service.requests().size(), 5);
    EXPECT_EQ(pops.size(), 1);
}
