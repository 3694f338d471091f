#include "App/global/global.h"
#include "App/utils/sp.h"
#include "temp_store.h"

#include <QCoro/QCoroTask>

namespace tavrix {
namespace {

class GlobalApiTest : public test::TempStoreTest {
protected:
    void TearDown() override
    {
        Global::setApi(std::nullopt);
        TempStoreTest::TearDown();
    }
};

TEST_F(GlobalApiTest, BuiltInOriginWhenNothingIsStored)
{
    EXPECT_EQ(Global::api(), "https://api.tavrix.com/prod-api");
}

TEST_F(GlobalApiTest, StoredOrigin)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://feedback.example.com", "https://feedback.example.com/prod-api"},
        {"https://feedback.example.com/", "https://feedback.example.com/prod-api"},
        {"https://10.0.0.2:8443", "https://10.0.0.2:8443/prod-api"},
        // Plain http only to this machine (a local stand-in of the service).
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/prod-api"},
        {"http://localhost:8080", "http://localhost:8080/prod-api"},
        {"http://[::1]:8080", "http://[::1]:8080/prod-api"},
        {"http://127.0.0.1.example.com", "https://api.tavrix.com/prod-api"},
        {"http://10.0.0.2:8080", "https://api.tavrix.com/prod-api"},
        // Not a plain https origin: the built-in one is used.
        {"http://feedback.example.com", "https://api.tavrix.com/prod-api"},
        {"https://feedback.example.com/other", "https://api.tavrix.com/prod-api"},
        {"https://feedback.example.com?x=1", "https://api.tavrix.com/prod-api"},
        {"https://user:pw@feedback.example.com", "https://api.tavrix.com/prod-api"},
        {"feedback.example.com", "https://api.tavrix.com/prod-api"},
        {"", "https://api.tavrix.com/prod-api"},
    };
    for (const auto& [stored, api] : cases) {
        ASSERT_TRUE(QCoro::waitFor(Sp::setString(Global::kApiOriginKey, stored)));
        EXPECT_EQ(Global::api(), api) << stored;
    }
}

TEST_F(GlobalApiTest, OverrideReplacesTheWholeAddressUntilCleared)
{
    ASSERT_TRUE(QCoro::waitFor(Sp::setString(Global::kApiOriginKey, "https://feedback.example.com")));
    Global::setApi(QString("http://127.0.0.1:8080/prod-api"));
    EXPECT_EQ(Global::api(), "http://127.0.0.1:8080/prod-api");
    Global::setApi(std::nullopt);
    EXPECT_EQ(Global::api(), "https://feedback.example.com/prod-api");
}

}  // namespace
TEST_F(GlobalApiTest, UpdateFeedKeepsItsPathOnTheConfiguredHost)
{
    EXPECT_EQ(Global::updateFeedUrl(), "https://update.tavrix.com/montior/appcast.xml");
    ASSERT_TRUE(QCoro::waitFor(Sp::setString(Global::kUpdateOriginKey, "https://mirror.example.com")));
    EXPECT_EQ(Global::updateFeedUrl(), "https://mirror.example.com/montior/appcast.xml");
    ASSERT_TRUE(QCoro::waitFor(Sp::setString(Global::kUpdateOriginKey, "file:///etc/passwd")));
    EXPECT_EQ(Global::updateFeedUrl(), "https://update.tavrix.com/montior/appcast.xml");
}

}  // namespace tavrix
