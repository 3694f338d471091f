#include "App/app/modules/system_display_settings/system_display_view_model.h"

#include "App/app/modules/system_display_settings/system_display_page_binding.h"
#include "App/app/services/system_display_controller.h"
#include "App/core/controller_registry.h"

#include <QVariantMap>

#include <cmath>

namespace tavrix {

namespace {

QVariantMap item(const QVariant& value, const QString& text)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

// A text entry of a plugin map; empty when absent or not a text.
QString textEntry(const engine::EncodableMap& map, const char* key)
{
    const engine::EncodableValue* value = map.find(key);
    const std::string* text = value ? value->toString() : nullptr;
    return text ? QString::fromStdString(*text) : QString();
}

}  // namespace

SystemDisplayViewModel::SystemDisplayViewModel(QObject* parent) : QObject(parent)
{
    connect(&m_layout, &DisplayLayoutModel::displaySelected, this, &SystemDisplayViewModel::displaySelected);
    // A page follows the system display side once the home controller has
    // registered it (bound once, at the page's creation).
    const auto controller =
        ControllerRegistry::instance().obtain<SystemDisplayController>(Lifetime::registeredElsewhere);
    if (controller.get())
        bindSystemDisplayPage(*this, *controller.get());
}

void SystemDisplayViewModel::setState(SystemDisplayState state)
{
    m_state = std::move(state);
    m_layout.setDisplays(m_state.displays,
                         m_state.selectedDisplay ? std::optional<int64_t>(m_state.selectedDisplay->displayId)
                                                 : std::nullopt);
    emit changed();
}

QString SystemDisplayViewModel::selectedTitle() const
{
    return hasSelection() ? m_state.selectedDisplay->getDisplayName() : QString();
}

QVariantList SystemDisplayViewModel::resolutionItems() const
{
    QVariantList list;
    if (resolutionLoading())
        return list;
    for (int i = 0; i < int(m_state.resolutions.size()); ++i)
        list.append(item(i, m_state.resolutions[i].name));
    return list;
}

QVariant SystemDisplayViewModel::resolutionValue() const
{
    return m_state.currentResolutionIndex ? QVariant(*m_state.currentResolutionIndex) : QVariant();
}

QString SystemDisplayViewModel::refreshRateLabel(double rate)
{
    return QString::number(std::llround(rate)) + QStringLiteral(" Hz");
}

QVariantList SystemDisplayViewModel::refreshRateItems() const
{
    QVariantList list;
    if (refreshRateLoading())
        return list;
    for (double rate : m_state.refreshRates)
        list.append(item(rate, refreshRateLabel(rate)));
    return list;
}

QVariant SystemDisplayViewModel::refreshRateValue() const
{
    return m_state.currentRefreshRate ? QVariant(*m_state.currentRefreshRate) : QVariant();
}

bool SystemDisplayViewModel::colorProfileFailed() const
{
    return !colorProfileLoading() && !m_state.currentColorProfile && m_state.availableColorSpaces.empty();
}

QString SystemDisplayViewModel::currentColorProfileText() const
{
    if (m_state.currentColorProfile) {
        for (const char* key : {"description", "name"}) {
            const QString text = textEntry(*m_state.currentColorProfile, key);
            if (!text.isEmpty())
                return text;
        }
    }
    return QStringLiteral("sRGB");
}

QStringList SystemDisplayViewModel::supportedColorSpaces() const
{
    QStringList descriptions;
    for (const auto& space : m_state.availableColorSpaces) {
        const engine::EncodableValue* supported = space.find("isSupported");
        if (supported && supported->toBool().value_or(false))
            descriptions.append(textEntry(space, "description"));
    }
    return descriptions;
}

QVariantList SystemDisplayViewModel::colorProfileItems() const
{
    QVariantList list;
    if (colorProfileFixedTitle())
        return list;
    for (const QString& description : supportedColorSpaces())
        list.append(item(description, description));
    return list;
}

QVariant SystemDisplayViewModel::colorProfileValue() const
{
    if (colorProfileFixedTitle())
        return {};
    const QString current = currentColorProfileText();
    const QStringList offered = supportedColorSpaces();
    if (offered.contains(current))
        return current;
    return offered.isEmpty() ? current : offered.front();
}

void SystemDisplayViewModel::chooseResolution(const QVariant& index)
{
    bool ok = false;
    const int i = index.toInt(&ok);
    if (!ok || !hasSelection() || i < 0 || i >= int(m_state.resolutions.size()) || i == m_state.currentResolutionIndex)
        return;
    const ResolutionChoice& choice = m_state.resolutions[i];
    emit resolutionRequested(m_state.selectedDisplay->displayId, choice.width, choice.height);
}

void SystemDisplayViewModel::chooseRefreshRate(const QVariant& rate)
{
    bool ok = false;
    const double value = rate.toDouble(&ok);
    if (!ok || !hasSelection() || value == m_state.currentRefreshRate)
        return;
    emit refreshRateRequested(m_state.selectedDisplay->displayId, value);
}

void SystemDisplayViewModel::chooseRotation(const QVariant& degrees)
{
    bool ok = false;
    const qint64 value = degrees.toLongLong(&ok);
    const bool known = value == 0 || value == 90 || value == 180 || value == 270;
    if (!ok || !known || !rotationVisible() || value == m_state.currentRotation)
        return;
    emit rotationRequested(m_state.selectedDisplay->displayId, value);
}

void SystemDisplayViewModel::chooseColorSpace(const QVariant& description)
{
    const QString name = description.toString();
    if (!hasSelection() || name.isEmpty() || name == currentColorProfileText())
        return;
    emit colorSpaceRequested(m_state.selectedDisplay->displayId, name);
}

}  // namespace tavrix
