#include "App/shell/toast_hub.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

using Type = ToastHub::ToastType;

class ToastHubTest : public ::testing::Test {
protected:
    VirtualScheduler clock;
    ToastHub hub{clock};
};

TEST_F(ToastHubTest, ShowsForThreeSecondsExactly)
{
    hub.setHostPresent(true);
    hub.show(QStringLiteral("新设备连接成功"), Type::success);
    EXPECT_TRUE(hub.visible());
    EXPECT_EQ(hub.message(), QStringLiteral("新设备连接成功"));
    EXPECT_EQ(hub.iconPath(), QStringLiteral("assets/images/svg/ic_check_circle.svg"));
    clock.advance(2999);
    EXPECT_TRUE(hub.visible());
    clock.advance(1);
    EXPECT_FALSE(hub.visible());
}

TEST_F(ToastHubTest, ASecondToastReplacesTheFirstAndRunsItsOwnThreeSeconds)
{
    hub.setHostPresent(true);
    hub.show(QStringLiteral("first"), Type::info);
    clock.advance(800);
    hub.show(QStringLiteral("second"), Type::error);
    EXPECT_EQ(hub.message(), QStringLiteral("second"));
    EXPECT_EQ(hub.type(), Type::error);
    clock.advance(2999);
    EXPECT_TRUE(hub.visible()) << "the first toast's timer must not hide the second";
    clock.advance(1);
    EXPECT_FALSE(hub.visible());
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(ToastHubTest, AClickDismissesAtOnce)
{
    hub.setHostPresent(true);
    hub.show(QStringLiteral("x"));
    hub.dismiss();
    EXPECT_FALSE(hub.visible());
    EXPECT_EQ(clock.pendingCount(), 0u) << "the hide timer went with it";
    EXPECT_TRUE(hub.iconPath().isEmpty()) << "neutral toasts have no icon";
}

TEST_F(ToastHubTest, WithoutAHostRetriesThreeTimesThenFallsBack)
{
    hub.show(QStringLiteral("no layer yet"), Type::warning);
    EXPECT_FALSE(hub.visible());
    EXPECT_EQ(hub.retryCount(), 1);
    clock.advance(99);
    EXPECT_EQ(hub.retryCount(), 1);
    clock.advance(1);
    EXPECT_EQ(hub.retryCount(), 2);
    clock.advance(100);
    EXPECT_EQ(hub.retryCount(), 3);
    clock.advance(100);
    EXPECT_EQ(hub.retryCount(), 0) << "retries used up: the console fallback resets the counter";
    EXPECT_FALSE(hub.visible());
    EXPECT_EQ(clock.pendingCount(), 0u) << "no further retry";
}

TEST_F(ToastHubTest, AHostAppearingDuringTheRetriesShowsTheToast)
{
    hub.show(QStringLiteral("late layer"), Type::info);
    clock.advance(100);
    hub.setHostPresent(true);
    clock.advance(100);
    EXPECT_TRUE(hub.visible());
    EXPECT_EQ(hub.message(), QStringLiteral("late layer"));
    EXPECT_EQ(hub.retryCount(), 0);
}

TEST_F(ToastHubTest, ARetryOfADestroyedHubDoesNothing)
{
    auto doomed = std::make_unique<ToastHub>(clock);
    doomed->show(QStringLiteral("gone"));
    ASSERT_EQ(clock.pendingCount(), 1u);
    doomed.reset();
    clock.advance(100);  // the retry finds its hub gone (the sanitizer build catches a touch)
    EXPECT_EQ(clock.pendingCount(), 0u) << "a dead hub starts no further retries";
}

}  // namespace
}  // namespace tavrix
