#include "App/plugin_registrant.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tavrix {
namespace {

TEST(PluginRegistrant, AFailingPluginIsNamedAndDoesNotStopTheNext)
{
    std::vector<std::string> registered;
    testing::internal::CaptureStdout();
    const bool first = registerPluginGuarded("BrokenPlugin", [] { throw std::runtime_error("no device"); });
    const bool second = registerPluginGuarded("GoodPlugin", [&] { registered.push_back("GoodPlugin"); });
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(registered, std::vector<std::string>{"GoodPlugin"});
    EXPECT_NE(out.find("`BrokenPlugin` threw an error: no device"), std::string::npos) << out;
    EXPECT_NE(out.find("may not function as expected"), std::string::npos) << out;
    EXPECT_EQ(out.find("GoodPlugin"), std::string::npos) << out;
}

}  // namespace
}  // namespace tavrix
