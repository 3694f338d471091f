#include "App/display_tool/ffi_api.h"

#include "App/core/console.h"
#include "App/core/scheduler.h"
#include "App/display_tool/tool_process.h"
#include "App/utils/text_format.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavrix {
namespace {

using display_tool::DisplayPlacerConfig;

constexpr uint32_t kMaxDisplays = 32;
constexpr int64_t kVerifyDelayMs = 500;

void print(const QString& line)
{
    Console::print(line);
}

using text::errorText;

// Every run passes one argument ("list" or a whole screen configuration).
// A run that could not start is an error of the operation.
QCoro::Task<display_tool::ToolRun> runDisplayPlacer(QString toolPath, QString argument)
{
    const QStringList arguments{argument};
    display_tool::ToolRun run = co_await display_tool::runTool(toolPath, arguments);
    if (!run.started)
        throw std::runtime_error(QStringLiteral("displayplacer 无法运行: ").append(run.failure).toStdString());
    co_return run;
}

bool formatProblem(const QString& standardError)
{
    return standardError.contains(QLatin1String("could not find res:"))
        || (standardError.contains(QLatin1String("Screen ID"))
            && standardError.contains(QLatin1String("could not find")));
}

bool isSuccessExit(int exitCode)
{
    // The tool ends with 1 after some changes that did take effect.
    return exitCode == 0 || exitCode == 1;
}

}  // namespace

FfiApi::FfiApi(Scheduler& scheduler, display_tool::DisplayServices& services, QString executablePath)
    : m_scheduler(scheduler), m_services(services), m_executablePath(std::move(executablePath))
{
}

FfiApi& FfiApi::instance()
{
    static FfiApi api(Scheduler::instance(), display_tool::DisplayServices::instance(),
                      QCoreApplication::applicationFilePath());
    return api;
}

QString FfiApi::displayPlacerPath() const
{
    QString base = m_executablePath;
    base.remove(QStringLiteral("/Contents/MacOS/TAVRIX"));
    return base + QStringLiteral("/Contents/MacOS/displayplacer");
}

QCoro::Task<bool> FfiApi::ffiSetDisplayResolution(int64_t displayId, int64_t width, int64_t height, double refreshRate)
{
    co_return co_await setDisplayResolution(displayId, width, height, refreshRate);
}

QCoro::Task<bool> FfiApi::ffiSetDisplayRotation(int64_t displayId, int64_t rotation)
{
    co_return co_await setDisplayRotation(displayId, rotation);
}

QCoro::Task<std::optional<DisplayPlacerConfig>> FfiApi::readToolConfig(QString toolPath, int64_t displayId)
{
    if (!QFileInfo::exists(toolPath)) {
        print(QStringLiteral("❌ displayplacer 工具不可用: 文件不存在 ") + toolPath);
        co_return std::nullopt;
    }
    const display_tool::ToolRun list = co_await runDisplayPlacer(toolPath, QStringLiteral("list"));
    if (list.exitCode != 0) {
        print(QStringLiteral("❌ 无法获取显示器配置"));
        co_return std::nullopt;
    }
    print(QStringLiteral("📋 displayplacer list 输出:\n") + list.standardOutput);
    auto config = display_tool::parseDisplayPlacerOutput(list.standardOutput, displayId, print);
    if (!config)
        print(QStringLiteral("❌ 无法找到显示器 %1 的配置").arg(displayId));
    co_return config;
}

QCoro::Task<bool> FfiApi::setDisplayResolution(int64_t displayId, int64_t width, int64_t height, double refreshRate)
{
    try {
        print(QStringLiteral("🖥️ 设置显示器 %1 分辨率: %2x%3 @ %4Hz")
                  .arg(displayId)
                  .arg(width)
                  .arg(height)
                  .arg(refreshRate));
        const QString toolPath = displayPlacerPath();
        const std::optional<DisplayPlacerConfig> config = co_await readToolConfig(toolPath, displayId);
        if (!config)
            co_return false;
        const bool scaling = co_await checkResolutionScalingSupport(toolPath, displayId, width, height);
        const QString command = display_tool::buildResolutionCommand(*config, width, height, scaling, refreshRate);
        print(QStringLiteral("🔧 displayplacer 命令: ") + command);
        print(QStringLiteral("   分辨率: %1x%2, 刷新率: %3Hz, Scaling: %4, 旋转: %5")
                  .arg(width)
                  .arg(height)
                  .arg(std::lround(refreshRate))
                  .arg(scaling ? QStringLiteral("on") : QStringLiteral("off"))
                  .arg(config->rotation.value_or(0)));
        const display_tool::ToolRun run = co_await runDisplayPlacer(toolPath, command);
        print(QStringLiteral("displayplacer 退出码: %1").arg(run.exitCode));
        print(QStringLiteral("displayplacer 输出: ") + run.standardOutput);
        print(QStringLiteral("displayplacer 错误: ") + run.standardError);
        if (isSuccessExit(run.exitCode)) {
            print(QStringLiteral("✅ 分辨率设置成功"));
            co_return true;
        }
        if (formatProblem(run.standardError)) {
            print(QStringLiteral("⚠️ displayplacer 命令格式问题，但分辨率可能已成功"));
            co_return co_await verifyResolutionSuccess(displayId, width, height);
        }
        print(QStringLiteral("❌ 分辨率设置失败: ") + run.standardError);
        co_return false;
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 设置分辨率时出错: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> FfiApi::checkResolutionScalingSupport(QString toolPath, int64_t displayId, int64_t width,
                                                        int64_t height)
{
    try {
        const display_tool::ToolRun list = co_await runDisplayPlacer(toolPath, QStringLiteral("list"));
        if (list.exitCode != 0) {
            print(QStringLiteral("⚠️ 无法获取显示器模式列表，默认使用 scaling:on"));
            co_return true;
        }
        const std::optional<bool> scaling =
            display_tool::resolutionScalingInListing(list.standardOutput, displayId, width, height);
        if (!scaling) {
            print(QStringLiteral("⚠️ 未在模式列表中找到分辨率 %1x%2，默认使用 scaling:on")
                      .arg(width)
                      .arg(height));
            co_return true;
        }
        if (*scaling)
            print(QStringLiteral("✅ 分辨率 %1x%2 支持 Scaling").arg(width).arg(height));
        else
            print(QStringLiteral("⚠️ 分辨率 %1x%2 不支持 Scaling，将使用 scaling:off")
                      .arg(width)
                      .arg(height));
        co_return *scaling;
    } catch (const std::exception& e) {
        print(QStringLiteral("⚠️ 检查 Scaling 支持时出错: ") + errorText(e));
        co_return true;
    }
}

QCoro::Task<bool> FfiApi::verifyResolutionSuccess(int64_t displayId, int64_t width, int64_t height)
{
    try {
        co_await m_scheduler.delay(kVerifyDelayMs);
        const std::vector<DisplayInfo> displays = co_await getDisplayInfo();
        const auto display = std::find_if(displays.begin(), displays.end(),
                                          [&](const DisplayInfo& d) { return d.displayId == displayId; });
        if (display == displays.end())
            throw std::runtime_error(QStringLiteral("找不到显示器 %1").arg(displayId).toStdString());
        const auto actualWidth = static_cast<int64_t>(display->width);
        const auto actualHeight = static_cast<int64_t>(display->height);
        print(QStringLiteral("🔍 验证分辨率: 期望 %1x%2, 实际 %3x%4")
                  .arg(width)
                  .arg(height)
                  .arg(actualWidth)
                  .arg(actualHeight));
        co_return actualWidth == width&& actualHeight == height;
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 验证分辨率时出错: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> FfiApi::setDisplayRotation(int64_t displayId, int64_t rotation)
{
    try {
        print(QStringLiteral("🔄 设置显示器 %1 旋转: %2°").arg(displayId).arg(rotation));
        if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) {
            print(QStringLiteral("❌ 无效角度，只支持 0, 90, 180, 270"));
            co_return false;
        }
        const auto id = static_cast<uint32_t>(displayId);
        const std::optional<display_tool::CGRect> bounds = m_services.displayBounds(id);
        if (!bounds)
            throw std::runtime_error("CGDisplayBounds 不可用");
        if (bounds->width == 0 || bounds->height == 0) {
            print(QStringLiteral("❌ 显示器 %1 无效").arg(displayId));
            co_return false;
        }
        if (m_services.mainDisplayId() == id)
            print(QStringLiteral("⚠️ 主显示器可能无法旋转"));
        print(QStringLiteral("🔄 CGS框架不可用，使用备用旋转方案"));
        co_return co_await setDisplayRotationFallback(displayId, rotation);
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 设置显示器旋转时出错: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> FfiApi::setDisplayRotationFallback(int64_t displayId, int64_t rotation)
{
    try {
        const QString toolPath = displayPlacerPath();
        const std::optional<DisplayPlacerConfig> config = co_await readToolConfig(toolPath, displayId);
        if (!config)
            co_return false;
        const QString command = display_tool::buildRotationCommand(*config, rotation);
        print(QStringLiteral("🔧 displayplacer 旋转命令: ") + command);
        const display_tool::ToolRun run = co_await runDisplayPlacer(toolPath, command);
        print(QStringLiteral("displayplacer 退出码: %1").arg(run.exitCode));
        print(QStringLiteral("displayplacer 输出: ") + run.standardOutput);
        print(QStringLiteral("displayplacer 错误: ") + run.standardError);
        if (isSuccessExit(run.exitCode)) {
            print(QStringLiteral("✅ 备用方案旋转设置成功"));
            co_return true;
        }
        if (formatProblem(run.standardError)) {
            print(QStringLiteral("⚠️ displayplacer 命令格式问题，但旋转可能已成功"));
            co_return co_await verifyRotationSuccess(displayId, rotation);
        }
        print(QStringLiteral("❌ 备用方案旋转设置失败: ") + run.standardError);
        co_return false;
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 备用方案执行失败: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> FfiApi::verifyRotationSuccess(int64_t displayId, int64_t rotation)
{
    try {
        co_await m_scheduler.delay(kVerifyDelayMs);
        const display_tool::ToolRun list = co_await runDisplayPlacer(displayPlacerPath(), QStringLiteral("list"));
        if (list.exitCode != 0) {
            print(QStringLiteral("❌ 无法获取显示器配置进行验证"));
            co_return false;
        }
        const auto config = display_tool::parseDisplayPlacerOutput(list.standardOutput, displayId, print);
        if (!config) {
            print(QStringLiteral("❌ 无法找到显示器 %1 的配置进行验证").arg(displayId));
            co_return false;
        }
        const bool rotated = config->rotation.value_or(0) == rotation;
        print(rotated ? QStringLiteral("✅ 旋转验证成功") : QStringLiteral("❌ 旋转验证失败"));
        co_return rotated;
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 验证旋转时出错: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<std::vector<DisplayInfo>> FfiApi::getDisplayInfo()
{
    std::vector<DisplayInfo> result;
    const auto list = m_services.activeDisplayList(kMaxDisplays);
    if (!list) {
        print(QStringLiteral("获取显示器列表失败: CGGetActiveDisplayList 不可用"));
        co_return result;
    }
    if (list->error != 0) {
        print(QStringLiteral("获取显示器列表失败，错误代码: %1").arg(list->error));
        co_return result;
    }
    const std::optional<uint32_t> mainId = m_services.mainDisplayId();
    for (const uint32_t id : list->ids) {
        try {
            const auto bounds = m_services.displayBounds(id);
            const auto wide = m_services.pixelsWide(id);
            const auto high = m_services.pixelsHigh(id);
            if (!bounds || !wide || !high)
                throw std::runtime_error("显示器函数不可用");
            const std::map<QString, uint32_t> edid = getDisplayEDID(id);
            DisplayInfo info;
            info.displayId = id;
            info.x = bounds->x;
            info.y = bounds->y;
            info.width = *wide;
            info.height = *high;
            info.isMain = mainId == id;
            info.vendorId = edid.at(QStringLiteral("vendorId"));
            info.productId = edid.at(QStringLiteral("productId"));
            info.rotation = 0;
            print(QStringLiteral("显示器信息: ") + info.toString());
            result.push_back(std::move(info));
        } catch (const std::exception& e) {
            print(QStringLiteral("获取显示器 %1 信息时出错: ").arg(id) + errorText(e));
        }
    }
    co_return result;
}

std::map<QString, uint32_t> FfiApi::getDisplayEDID(uint32_t displayId)
{
    const auto vendor = m_services.vendorNumber(displayId);
    const auto model = m_services.modelNumber(displayId);
    const auto serial = m_services.serialNumber(displayId);
    if (!vendor || !model || !serial)
        throw std::runtime_error("EDID 函数不可用");
    return {{QStringLiteral("vendorId"), *vendor},
            {QStringLiteral("productId"), *model},
            {QStringLiteral("serialNumber"), *serial}};
}

bool FfiApi::checkAccessibilityPermission()
{
    const std::optional<bool> trusted = m_services.isProcessTrusted();
    if (!trusted) {
        print(QStringLiteral("❌ AXIsProcessTrusted 不可用，视为未授权"));
        return false;
    }
    return *trusted;
}

}  // namespace tavrix
