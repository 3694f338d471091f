#include "App/utils/connectivity.h"
#include "App/utils/device_utils.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace tavrix {
namespace {

using K = ConnectionKind;

struct NetworkCase {
    const char* name;
    ConnectionKinds kinds;
    bool online;
};

const NetworkCase kNetworkCases[] = {
    {"NothingReported", {}, false},    {"None", {K::none}, false},
    {"VpnOnly", {K::vpn}, false},      {"BluetoothOnly", {K::bluetooth}, false},
    {"OtherOnly", {K::other}, false},  {"VpnBluetoothOther", {K::vpn, K::bluetooth, K::other}, false},
    {"Mobile", {K::mobile}, true},     {"Wifi", {K::wifi}, true},
    {"Ethernet", {K::ethernet}, true}, {"VpnOverWifi", {K::vpn, K::wifi}, true},
};

class HasNetworkTest : public ::testing::TestWithParam<NetworkCase> {
protected:
    void TearDown() override { DeviceUtils::setConnectivitySource({}); }
};

TEST_P(HasNetworkTest, OnlyMobileWifiOrEthernetCount)
{
    EXPECT_EQ(hasNetwork(GetParam().kinds), GetParam().online);

    const ConnectionKinds kinds = GetParam().kinds;
    DeviceUtils::setConnectivitySource([kinds] { return kinds; });
    EXPECT_EQ(QCoro::waitFor(DeviceUtils::getConnectivity()), kinds);
    EXPECT_EQ(QCoro::waitFor(DeviceUtils::hasNetwork()), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HasNetworkTest, ::testing::ValuesIn(kNetworkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectivityTest, InterfaceTypesMapToKinds)
{
    const std::pair<QNetworkInterface::InterfaceType, ConnectionKind> cases[] = {
        {QNetworkInterface::Ethernet, K::ethernet}, {QNetworkInterface::Wifi, K::wifi},
        {QNetworkInterface::Phonet, K::mobile},     {QNetworkInterface::Virtual, K::vpn},
        {QNetworkInterface::CanBus, K::other},      {QNetworkInterface::Unknown, K::other},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(connectionKindOf(type), kind) << type;
}

TEST(ConnectivityTest, SystemReportsEachKindOnceOrNone)
{
    const ConnectionKinds kinds = systemConnectivity();
    ASSERT_FALSE(kinds.isEmpty());
    for (ConnectionKind kind : kinds)
        EXPECT_EQ(kinds.count(kind), 1);
    if (kinds.contains(K::none)) {
        EXPECT_EQ(kinds.size(), 1);
    }
}

TEST(DeviceInfoTest, PackageAndSystemInformation)
{
    const auto info = QCoro::waitFor(DeviceUtils::getAppInfo());
    EXPECT_EQ(info.keys(), (QStringList{"appName", "buildNumber", "packageName", "version"}));
    EXPECT_EQ(info.value("appName"), "TAVRIX");
    EXPECT_EQ(info.value("packageName"), "com.tavrix.desktop");
    EXPECT_EQ(info.value("version"), QCoro::waitFor(DeviceUtils::getPackInfo()));
    EXPECT_TRUE(info.value("version").contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
    EXPECT_FALSE(info.value("buildNumber").isEmpty());

    const auto kernel = QCoro::waitFor(DeviceUtils::getDeviceOsVersion());
    ASSERT_TRUE(kernel.has_value());
    EXPECT_EQ(*kernel, QSysInfo::kernelVersion());
}

}  // namespace
}  // namespace tavrix
