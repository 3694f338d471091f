#pragma once
// One settings slider: it shows the controller's value as it is (a cached
// value off the grid stays where it is), lets the user produce only the
// values on its grid, and sends a value only when the grid step under the
// pointer changes. What the slider shows is always the controller's value,
// so a monitor that answers another value moves the slider back.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tavrix {

class SliderSettingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a page's view model")
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(double max READ max CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    using Reader = std::function<double()>;
    using Writer = std::function<void(double)>;
    using Rule = std::function<bool()>;
    using Formatter = std::function<QString(double)>;

    // `divisions` steps from `min` to `max`.
    struct Range {
        double min = 0;
        double max = 0;
        int divisions = 1;
    };

    // `divisions` steps between 0 and `max`; `enabled` null means always.
    SliderSettingModel(double max, int divisions, Reader read, Writer write, Rule enabled = {},
                       QObject* parent = nullptr);
    // `text` null: the value as an integer.
    SliderSettingModel(Range range, Reader read, Writer write, Formatter text, Rule enabled = {},
                       QObject* parent = nullptr);

    double value() const { return m_read(); }
    // The value beside the slider and in its indicator: by default as an
    // integer (truncated).
    QString valueText() const;
    // Where the thumb sits, 0..1 (a value outside min..max is shown at the end).
    double fraction() const;
    double min() const { return m_min; }
    double max() const { return m_max; }
    bool enabled() const { return !m_enabled || m_enabled(); }

    // The grid value nearest to `raw`, inside min..max.
    double snap(double raw) const;
    // The pointer is at `fraction` (0..1) of the track, pressed or dragging:
    // sends the grid value there unless it is what the slider already shows
    // or what this drag sent last. Ignored while disabled.
    Q_INVOKABLE void moveTo(double fraction);
    // The drag ended.
    Q_INVOKABLE void release() { m_lastSent.reset(); }

    // The controller notified: the shown value and the enabling may have changed.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    double m_min;
    double m_max;
    int m_divisions;
    Reader m_read;
    Writer m_write;
    Formatter m_text;
    Rule m_enabled;
    std::optional<double> m_lastSent;  // during one drag
};

}  // namespace tavrix
