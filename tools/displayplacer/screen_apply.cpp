/*
 * Turns parsed screen arguments into display changes in two phases. The first only reads: it
 * resolves each argument to a Plan and a PlaceChange, and has arrangeScreens compute the target
 * layout, so any failure there returns with the displays untouched. The second sets modes and
 * rotations, then origins, and records an undo for each completed step in a Journal. The layout is
 * then read again and compared with the target, because a call that reports success may still
 * leave something else on screen. The order matters: target origins are computed for the new
 * sizes.
 */
#include "tools/displayplacer/screen_apply.h"

#include "input_relay/display/mode_selection.h"
#include "tools/displayplacer/screen_arrangement.h"
#include "tools/displayplacer/screen_identity.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace tavrix::displayplacer {
namespace {

namespace DisplayError = platform::DisplayError;
using input_relay::wholeHertz;
using platform::DisplayId;
using platform::DisplayMode;

// One screen argument after checking. config points into the caller's vector, which therefore has
// to outlive the plan; it is kept so that messages can quote the id as the user wrote it.
struct Plan {
    const ScreenConfig* config = nullptr;
    DisplayId id = 0;
    std::optional<DisplayMode> mode;  // to switch to; none: keep
    std::optional<int> degree;        // to turn to; none: keep
};

// Rebuilds the mode part of an argument for error messages, from only the fields that were given.
// A rate written with a decimal point shows two decimals (59.88), a whole one stays short (60).
QString describe(const ScreenConfig& c)
{
    QStringList parts;
    if (c.resolution)
        parts << QStringLiteral("res:%1x%2").arg(c.resolution->first).arg(c.resolution->second);
    if (c.hertz)
        parts << QStringLiteral("hz:%1").arg(c.hertzExact ? QString::number(*c.hertz, 'f', 2)
                                                          : QString::number(*c.hertz));
    if (c.colorDepth)
        parts << QStringLiteral("color_depth:%1").arg(*c.colorDepth);
    if (c.scaling)
        parts << QStringLiteral("scaling:%1").arg(*c.scaling ? "on" : "off");
    return parts.join(QLatin1Char(' '));
}

// Runs two passes, so a persistent id match on any screen wins over a contextual number match on
// another. A single pass would let the map order decide when one text fits both.
std::optional<DisplayId> findScreen(const QString& wanted, const std::map<DisplayId, QString>& persistent)
{
    for (const auto& [id, name] : persistent)
        if (name == wanted)
            return id;
    for (const auto& [id, name] : persistent)
        if (QString::number(id) == wanted)
            return id;
    return std::nullopt;
}

// The mode with the asked size whose rate rounds to the asked rate's whole
// hertz, so hz:60 and hz:59.88 both find a 59.88 Hz mode. A rate written
// with a decimal point picks the closest such mode first; otherwise the
// current mode, the asked scaling and desktop-usable modes come first, then
// the closest.
std::optional<DisplayMode> findMode(const std::vector<DisplayMode>& modes, const DisplayMode& current,
                                    const ScreenConfig& config)
{
    // Fields left out are filled from the current mode: with only hz given, the size has to stay
    // the same, so a rate offered just at other sizes is not found.
    const int64_t width = config.resolution ? config.resolution->first : current.width;
    const int64_t height = config.resolution ? config.resolution->second : current.height;
    const double rate = config.hertz.value_or(current.refreshRate);
    const auto hertz = wholeHertz(rate);
    const bool exactRate = config.hertz && config.hertzExact;
    const bool scaling = config.scaling.value_or(current.isHiDPI());
    std::optional<DisplayMode> best;
    std::tuple<double, int> bestKey;
    for (const DisplayMode& mode : modes) {
        // Size and whole hertz are hard conditions; the key below only ranks the modes that pass
        // them. If the wanted rate has no whole hertz value, nothing matches.
        if (mode.width != width || mode.height != height || !hertz || wholeHertz(mode.refreshRate) != hertz)
            continue;
        const int preference =
            (mode.isHiDPI() == scaling ? 2 : 0) + (mode.usableForDesktop ? 1 : 0) + (mode == current ? 4 : 0);
        const double distance = std::fabs(mode.refreshRate - rate);
        // The smallest key wins, so the preference is negated to put higher scores first. For
        // hz:59.94 against modes at 59.94 and 60.00, the distances 0 and 0.06 decide before any
        // preference. For hz:60 the preference decides first, and the distance only separates
        // equal scores.
        const auto key =
            exactRate ? std::tuple<double, int>(distance, -preference) : std::tuple<double, int>(-preference, distance);
        // The strict comparison keeps the earlier mode in the system's list when two keys are
        // equal.
        if (!best || key < bestKey) {
            best = mode;
            bestKey = key;
        }
    }
    return best;
}

// Mode sizes are taken as unrotated, while the arrangement needs the area covered on the desktop:
// a 1920x1080 mode at 90 degrees covers 1080x1920.
std::pair<int64_t, int64_t> shownSize(const DisplayMode& mode, int degrees)
{
    if (degrees == 90 || degrees == 270)
        return {mode.height, mode.width};
    return {mode.width, mode.height};
}

// The screens that show something, where the system has them now.
Arrangement readArrangement(platform::DisplaySystem& displays, const std::vector<DisplayId>& ids,
                            const std::map<DisplayId, QString>& names)
{
    Arrangement arrangement;
    arrangement.main = displays.mainDisplay();
    for (const DisplayId id : ids) {
        const platform::DisplayBounds b = displays.bounds(id);
        // A screen without a mode or with an empty area has no edges to share, so it is left out
        // instead of counting as detached or overlapping.
        if (!displays.currentMode(id) || b.width <= 0 || b.height <= 0)
            continue;
        // names.at throws for an unknown id, so names has to cover every id passed in. Bounds are
        // floating point and are rounded, which lets two readings be compared exactly.
        arrangement.screens.push_back(
            {id, names.at(id), std::lround(b.x), std::lround(b.y), std::lround(b.width), std::lround(b.height)});
    }
    return arrangement;
}

// One arrangement change: the main display first, at (0,0), then every other
// screen relative to it, so no backend resolves an origin against a main
// display that is about to change.
int applyArrangement(platform::DisplaySystem& displays, const Arrangement& arrangement)
{
    platform::BeginConfigurationResult begun = displays.beginConfiguration();
    // A missing configuration that carries no error code becomes Failure; returning NoError here
    // would make the caller record a change that never happened.
    if (!begun.configuration)
        return begun.error != DisplayError::NoError ? begun.error : DisplayError::Failure;
    std::vector<const ScreenPlace*> order;
    for (const ScreenPlace& s : arrangement.screens)
        if (s.id == arrangement.main)
            order.insert(order.begin(), &s);
        else
            order.push_back(&s);
    // The pointers in order refer to arrangement.screens, which stays unmodified throughout. Apart
    // from the main display, screens keep their listed order.
    for (const ScreenPlace* s : order) {
        const int error = begun.configuration->configureOrigin(s->id, int32_t(s->x), int32_t(s->y));
        if (error != DisplayError::NoError) {
            // One refused origin abandons the whole configuration, so the origins staged before it
            // are not completed on their own.
            begun.configuration->cancel();
            return error;
        }
    }
    return begun.configuration->complete(true);
}

// Unlike names.at, this accepts an id without a name, as can happen for the main display when the
// system reports none of the listed screens as main.
QString nameOf(DisplayId id, const std::map<DisplayId, QString>& names)
{
    const auto it = names.find(id);
    return it != names.end() ? it->second : QStringLiteral("none");
}

QString placeText(const ScreenPlace& s)
{
    return QStringLiteral("%1x%2 at (%3,%4)").arg(s.width).arg(s.height).arg(s.x).arg(s.y);
}

// What the system shows that differs from what was asked; empty when nothing.
QString shownDifference(platform::DisplaySystem& displays, const std::vector<DisplayId>& ids,
                        const std::map<DisplayId, QString>& names, const Arrangement& target,
                        const std::vector<Plan>& plans)
{
    // Modes and rotations are compared before places, so the message names the cause and not the
    // wrong size that follows from it. A screen that has lost its current mode also counts as
    // different.
    for (const Plan& plan : plans) {
        if (plan.mode && displays.currentMode(plan.id) != plan.mode)
            return QStringLiteral("screen %1 did not take res:%2x%3")
                .arg(nameOf(plan.id, names))
                .arg(plan.mode->width)
                .arg(plan.mode->height);
        if (plan.degree && std::lround(displays.rotation(plan.id)) != *plan.degree)
            return QStringLiteral("screen %1 did not turn to degree:%2").arg(nameOf(plan.id, names)).arg(*plan.degree);
    }
    const Arrangement shown = readArrangement(displays, ids, names);
    if (shown.main != target.main)
        return QStringLiteral("the main display is %1 instead of %2")
            .arg(nameOf(shown.main, names), nameOf(target.main, names));
    // Looks up each target screen by id, so the order in which the system lists the screens makes
    // no difference.
    for (const ScreenPlace& wanted : target.screens) {
        const auto it = std::find_if(shown.screens.begin(), shown.screens.end(),
                                     [&](const ScreenPlace& s) { return s.id == wanted.id; });
        if (it == shown.screens.end())
            return QStringLiteral("screen %1 shows nothing").arg(wanted.name);
        if (!(*it == wanted))
            return QStringLiteral("screen %1 is %2 instead of %3").arg(wanted.name, placeText(*it), placeText(wanted));
    }
    return {};
}

// The changes made so far, to be put back, newest first, when a later step
// fails.
class Journal {
public:
    // Call this only after the step has succeeded: fail() runs every recorded undo and takes an
    // empty journal to mean that nothing was changed.
    void add(QString what, std::function<int()> undo) { m_steps.push_back({std::move(what), std::move(undo)}); }

    ApplyResult fail(QString message)
    {
        QStringList notUndone;
        // A failing undo does not stop the loop; the remaining steps are still put back, and the
        // failed ones are collected by name for the message.
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
            if (step->undo() != DisplayError::NoError)
                notUndone << step->what;
        if (m_steps.empty())
            message += QStringLiteral("; nothing was changed");
        else if (notUndone.isEmpty())
            message += QStringLiteral("; the changes already made were undone");
        else
            message += QStringLiteral("; undoing %1 failed too").arg(notUndone.join(QStringLiteral(", ")));
        return {ApplyResult::kRefused, message};
    }

private:
    // what completes the phrase "undoing ... failed too", and undo returns a DisplayError code
    // like the calls it reverses.
    struct Step {
        QString what;
        std::function<int()> undo;
    };
    std::vector<Step> m_steps;
};

}  // namespace

// Up to the creation of the journal, this function only reads from the system, and a rejected
// argument can simply return. From there on, failures have to go through journal.fail so that
// completed steps are undone.
ApplyResult applyScreenConfigs(platform::DisplaySystem& displays, const std::vector<ScreenConfig>& configs)
{
    const auto ids = displays.activeDisplays(32);
    if (!ids)
        return {ApplyResult::kRefused, QStringLiteral("the system could not list its screens")};
    const auto persistent = persistentIds(displays, *ids);

    std::vector<Plan> plans;
    std::map<DisplayId, PlaceChange> changes;
    for (const ScreenConfig& config : configs) {
        Plan plan;
        plan.config = &config;
        const auto id = findScreen(config.id, persistent);
        if (!id)
            return {ApplyResult::kNotFound,
                    QStringLiteral("Screen ID %1 could not find a connected screen with this id").arg(config.id)};
        plan.id = *id;
        // changes also serves as the record of screens already seen, since each accepted argument
        // adds an entry below even if it moves nothing. The key is the resolved id, so giving one
        // screen by its persistent id and again by its contextual id is caught.
        if (changes.count(*id))
            return {ApplyResult::kNotFound, QStringLiteral("Screen ID %1 is given more than once").arg(config.id)};
        // enabled is optional: left out or true passes, and only an explicit false is rejected.
        if (config.enabled == false)
            return {ApplyResult::kNotFound,
                    QStringLiteral("Screen ID %1: turning a screen off is not supported").arg(config.id)};
        if (config.colorDepth && *config.colorDepth != 8)
            return {ApplyResult::kNotFound,
                    QStringLiteral("could not find %1 for screen id:%2").arg(describe(config), config.id)};
        if (config.degree && *config.degree != 0 && *config.degree != 90 && *config.degree != 180
            && *config.degree != 270)
            return {ApplyResult::kNotFound,
                    QStringLiteral("could not find degree:%1 for screen id:%2").arg(*config.degree).arg(config.id)};
        const auto current = displays.currentMode(*id);
        if (config.resolution || config.hertz || config.scaling) {
            const auto modes = displays.allModes(*id);
            // Without a current mode there is nothing to fill the omitted fields from, so the
            // request ends as not found.
            const auto mode = current && modes ? findMode(*modes, *current, config) : std::nullopt;
            if (!mode)
                return {ApplyResult::kNotFound,
                        QStringLiteral("could not find %1 for screen id:%2").arg(describe(config), config.id)};
            // A match that is already current leaves plan.mode empty, which avoids a needless mode
            // switch and a needless undo step.
            if (!(*mode == *current))
                plan.mode = mode;
        }
        const int degrees = int(std::lround(displays.rotation(*id)));
        if (config.degree && *config.degree != degrees)
            plan.degree = config.degree;
        // Also protects the *current below: a planned mode exists only if there was a current one,
        // and a planned turn requires config.degree, which is rejected here when the screen has no
        // mode.
        if (!current && (config.origin || config.degree))
            return {ApplyResult::kNotFound, QStringLiteral("Screen ID %1 shows nothing to place").arg(config.id)};
        PlaceChange& change = changes[*id];
        // The size is set only when the mode or rotation changes; otherwise the arrangement keeps
        // the size it read. With degree:90 alone, a current 1920x1080 mode gives 1080x1920.
        if (plan.mode || plan.degree)
            change.size = shownSize(plan.mode.value_or(*current), plan.degree.value_or(degrees));
        if (config.origin)
            change.origin = *config.origin;
        plans.push_back(plan);
    }

    // Serves twice: as the starting point for the new layout and as the state that the
    // arrangement's undo returns to.
    const Arrangement before = readArrangement(displays, *ids, persistent);
    auto arranged = arrangeScreens(before, changes);
    if (const QString* problem = std::get_if<QString>(&arranged))
        return {ApplyResult::kNotFound, QStringLiteral("could not arrange the screens: ") + *problem};
    // Refers into arranged, which therefore has to stay alive and unmodified until the end of the
    // function.
    const Arrangement& target = std::get<Arrangement>(arranged);

    Journal journal;
    for (const Plan& plan : plans) {
        if (plan.mode) {
            // Read before setMode, as this is the value the undo restores. A mode is planned only
            // for a screen that had a current one.
            const DisplayMode previous = *displays.currentMode(plan.id);
            if (const int error = displays.setMode(plan.id, *plan.mode); error != DisplayError::NoError)
                return journal.fail(QStringLiteral("could not apply res:%1x%2 to screen id:%3 (error %4)")
                                        .arg(plan.mode->width)
                                        .arg(plan.mode->height)
                                        .arg(plan.config->id)
                                        .arg(error));
            // id and previous are captured by value because the loop variables are gone by the
            // time an undo runs; displays is the caller's object and outlives the journal.
            journal.add(QStringLiteral("the mode of screen id:%1").arg(plan.config->id),
                        [&displays, id = plan.id, previous] { return displays.setMode(id, previous); });
        }
        if (plan.degree) {
            const int previous = int(std::lround(displays.rotation(plan.id)));
            // If the turn is refused, this screen's mode change is already in the journal, so it
            // is put back as well.
            if (const int error = displays.setRotation(plan.id, *plan.degree); error != DisplayError::NoError)
                return journal.fail(QStringLiteral("could not apply degree:%1 to screen id:%2 (error %3)")
                                        .arg(*plan.degree)
                                        .arg(plan.config->id)
                                        .arg(error));
            journal.add(QStringLiteral("the rotation of screen id:%1").arg(plan.config->id),
                        [&displays, id = plan.id, previous] { return displays.setRotation(id, previous); });
        }
    }

    // Reads the layout again because mode and rotation changes may have moved screens. If it
    // already equals the target, no configuration is started, so repeating the current settings
    // changes nothing.
    if (!(readArrangement(displays, *ids, persistent) == target)) {
        if (const int error = applyArrangement(displays, target); error != DisplayError::NoError)
            return journal.fail(QStringLiteral("could not change the arrangement (error %1)").arg(error));
        journal.add(QStringLiteral("the arrangement"),
                    [&displays, before] { return applyArrangement(displays, before); });
    }

    if (const QString difference = shownDifference(displays, *ids, persistent, target, plans); !difference.isEmpty())
        return journal.fail(QStringLiteral("the system does not show the layout asked for: ") + difference);
    // A default result means applied, with status 0 and no message.
    return {};
}

}  // namespace tavrix::displayplacer
