#include "tests/touch/touch_rig.h"

#include "App/hid/hid_platform.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/touch_console.h"

#include <algorithm>

namespace tavrix::test {

Report& Report::slot(int index, int x, int y, uint8_t flag, uint8_t marker)
{
    // Slot i covers bytes 8i to 8i+7, so index must be 0 to 9: slot 9 ends at byte 79, slot 10
    // would reach 87, past the 84.
    const size_t base = size_t(index) * 8;
    bytes[base + 1] = flag;
    bytes[base + 3] = uint8_t(x & 0xFF);
    bytes[base + 4] = uint8_t((x >> 8) & 0xFF);
    bytes[base + 5] = uint8_t(y & 0xFF);
    bytes[base + 6] = uint8_t((y >> 8) & 0xFF);
    bytes[base + 7] = marker;
    return *this;
}

Report Report::touches(std::initializer_list<std::pair<int, int>> points)
{
    Report r;
    int i = 0;
    for (const auto& [x, y] : points)
        r.slot(i++, x, y);
    return r;
}

TouchRig::TouchRig()
{
    m_previousConsole = Console::setSink([this](const QString& line) { console.push_back(line); });
    InputRelay::attach(&pair.first());
    HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(hid.api()));
    // An identity mapping: the touch monitor at the origin, 4096 points square.
    plugin.displays = {touchDisplayMap(2, 0, 0, 4096, 4096)};
    m_touch = FakeInterface{0x1A86, 0xE5E3, L"SN-TOUCH", L"KV7", std::string(kTouchPath), 0x0D, 0x04};
    m_osd = FakeInterface{0x1A86, 0xE5E3, L"SN-TOUCH", L"KV7", std::string(kOsdPath), 0xFF00, 0x01};
}

TouchRig::~TouchRig()
{
    // The controller goes first, while the relay, HID platform and console sink it may use are
    // still in place.
    controller.reset();
    InputRelay::setDisplayConfigurationChangedCallback({});
    InputRelay::attach(nullptr);
    HidPlatform::setInstance(nullptr);
    Console::setSink(std::move(m_previousConsole));
}

void TouchRig::addOsdInterface()
{
    hid.interfaces.push_back(m_osd);
    hid.openablePaths.insert(kOsdPath);
}

void TouchRig::addTouchInterface()
{
    hid.interfaces.push_back(m_touch);
    hid.openablePaths.insert(kTouchPath);
}

void TouchRig::unplug()
{
    hid.interfaces.clear();
    hid.openablePaths.clear();
    // As in hidapi, -1 is a read error, while 0 means no data yet.
    hid.readResultWhenIdle = -1;
}

void TouchRig::replug()
{
    hid.readResultWhenIdle = 0;
    addTouchInterface();
}

void TouchRig::start(bool compositorHandlesTouch)
{
    controller = std::make_unique<HidTouchController>(clock);
    controller->setCompositorHandlesTouch(compositorHandlesTouch);
    // Connected before onInit so that toasts raised during initialisation are recorded too.
    QObject::connect(controller.get(), &HidTouchController::toastRequested, [this](const QString& key, int ms) {
        toasts.push_back(Toast{key, ms, clock.nowMs()});
    });
    controller->onInit();
    settle();
}

bool TouchRig::startConnected()
{
    addTouchInterface();
    start();
    return controller->isConnected();
}

void TouchRig::settle()
{
    // A delivery can make new timers due, so timers run again until a pass delivers nothing.
    do {
        clock.runDue();
    } while (pair.deliverAll() > 0);
}

void TouchRig::stepTo(int64_t t)
{
    settle();
    while (clock.nowMs() < t) {
        clock.advance(1);
        settle();
    }
}

void TouchRig::at(int64_t t, const Report& report)
{
    // Stopping at t - 1 keeps earlier polls from taking the report: for t = 50 it is queued at 49,
    // then the clock ticks to 50.
    stepTo(t - 1);
    hid.inputReports.push_back(report.bytes);
    stepTo(t);
}

void TouchRig::deliver(const std::vector<uint8_t>& block)
{
    controller->parseTouchData(block);
    settle();
}

bool TouchRig::printed(const QString& fragment) const
{
    return countPrinted(fragment) > 0;
}

int TouchRig::countPrinted(const QString& fragment) const
{
    // Counts lines, so a fragment occurring twice in one line counts once.
    return int(std::count_if(console.begin(), console.end(), [&](const QString& l) { return l.contains(fragment); }));
}

}  // namespace tavrix::test
