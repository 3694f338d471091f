#pragma once
// What the system display page shows for a snapshot of the system display
// side: loading, the arrangement picture, and for the selected display the
// four selectors with their loading, empty and failure states. A choice that
// differs from what is shown leaves as a request signal; choosing what is
// already shown does nothing.

#include "App/app/modules/system_display_settings/display_layout_model.h"
#include "App/app/services/system_display_state.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class SystemDisplayViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed)
    Q_PROPERTY(tavrix::DisplayLayoutModel* layout READ layout CONSTANT)

    Q_PROPERTY(bool resolutionLoading READ resolutionLoading NOTIFY changed)
    Q_PROPERTY(bool resolutionFailed READ resolutionFailed NOTIFY changed)
    Q_PROPERTY(QVariantList resolutionItems READ resolutionItems NOTIFY changed)
    Q_PROPERTY(QVariant resolutionValue READ resolutionValue NOTIFY changed)

    Q_PROPERTY(bool refreshRateLoading READ refreshRateLoading NOTIFY changed)
    Q_PROPERTY(bool refreshRateFailed READ refreshRateFailed NOTIFY changed)
    Q_PROPERTY(QVariantList refreshRateItems READ refreshRateItems NOTIFY changed)
    Q_PROPERTY(QVariant refreshRateValue READ refreshRateValue NOTIFY changed)

    Q_PROPERTY(bool rotationVisible READ rotationVisible NOTIFY changed)
    Q_PROPERTY(QVariant rotationValue READ rotationValue NOTIFY changed)

    Q_PROPERTY(bool colorProfileLoading READ colorProfileLoading NOTIFY changed)
    Q_PROPERTY(bool colorProfileFailed READ colorProfileFailed NOTIFY changed)
    Q_PROPERTY(QVariantList colorProfileItems READ colorProfileItems NOTIFY changed)
    Q_PROPERTY(QVariant colorProfileValue READ colorProfileValue NOTIFY changed)

public:
    explicit SystemDisplayViewModel(QObject* parent = nullptr);

    void setState(SystemDisplayState state);
    const SystemDisplayState& state() const { return m_state; }

    bool isLoading() const { return m_state.isLoading; }
    bool hasSelection() const { return m_state.selectedDisplay.has_value(); }
    QString selectedTitle() const;
    DisplayLayoutModel* layout() { return &m_layout; }

    bool resolutionLoading() const { return m_state.isLoadingResolutions; }
    bool resolutionFailed() const { return !resolutionLoading() && m_state.resolutions.empty(); }
    QVariantList resolutionItems() const;
    QVariant resolutionValue() const;

    bool refreshRateLoading() const { return m_state.isLoadingRefreshRates; }
    bool refreshRateFailed() const { return !refreshRateLoading() && m_state.refreshRates.empty(); }
    QVariantList refreshRateItems() const;
    QVariant refreshRateValue() const;
    static QString refreshRateLabel(double rate);

    // Not for the main display.
    bool rotationVisible() const { return hasSelection() && !m_state.selectedDisplay->isMain; }
    QVariant rotationValue() const { return QVariant::fromValue(m_state.currentRotation); }

    bool colorProfileLoading() const { return m_state.isLoadingColorProfile || m_state.isLoadingColorSpaces; }
    bool colorProfileFailed() const;
    bool colorProfileFixedTitle() const { return colorProfileLoading() || colorProfileFailed(); }
    QVariantList colorProfileItems() const;
    QVariant colorProfileValue() const;
    // The current profile's text: description, else name, else "sRGB".
    QString currentColorProfileText() const;

    Q_INVOKABLE void chooseResolution(const QVariant& index);
    Q_INVOKABLE void chooseRefreshRate(const QVariant& rate);
    Q_INVOKABLE void chooseRotation(const QVariant& degrees);
    Q_INVOKABLE void chooseColorSpace(const QVariant& description);
    Q_INVOKABLE void openSystemSettings() { emit openSettingsRequested(); }

signals:
    void changed();
    void displaySelected(qint64 displayId);
    void resolutionRequested(qint64 displayId, qint64 width, qint64 height);
    void refreshRateRequested(qint64 displayId, double refreshRate);
    void rotationRequested(qint64 displayId, qint64 rotation);
    void colorSpaceRequested(qint64 displayId, const QString& colorSpaceName);
    void openSettingsRequested();

private:
    // The supported colour spaces' descriptions, in list order.
    QStringList supportedColorSpaces() const;

    SystemDisplayState m_state;
    DisplayLayoutModel m_layout;
};

}  // namespace tavrix
