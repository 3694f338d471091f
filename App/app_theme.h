#pragma once
// The light theme: the accent blue that marks selection everywhere, the
// greys the screens name, and the font family every text asks for (a CJK
// family, so Chinese never renders as boxes).

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class AppTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor background MEMBER m_background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER m_surface CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER m_textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER m_textSecondary CONSTANT)
    Q_PROPERTY(QColor iconIdle MEMBER m_iconIdle CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QColor success MEMBER m_success CONSTANT)
    // Dividers, and the light grey of a disabled button.
    Q_PROPERTY(QColor divider MEMBER m_divider CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    static constexpr QRgb kAccent = 0xFF4096FF;
    // The screens' background, also the window's own before its root is in.
    static constexpr QRgb kBackground = 0xFFF5F6FA;
    static constexpr const char* kFontFamily = "Noto Sans CJK SC";

    using QObject::QObject;
    static QString fontFamily() { return QString::fromLatin1(kFontFamily); }
    // The accent at an alpha of 0..255 (selection backgrounds, borders).
    Q_INVOKABLE static QColor accentAlpha(int alpha);

private:
    QColor m_accent = QColor::fromRgba(kAccent);
    QColor m_background = QColor::fromRgba(kBackground);
    QColor m_surface = Qt::white;
    QColor m_textPrimary = QColor(0x1F, 0x23, 0x29);
    QColor m_textSecondary = QColor(0x64, 0x6A, 0x73);
    QColor m_iconIdle = QColor(0x8F, 0x95, 0x9E);
    QColor m_error = QColor(0xE5, 0x39, 0x35);
    QColor m_success = QColor(0x2E, 0x7D, 0x32);
    QColor m_divider = QColor(0xE5, 0xE6, 0xEB);
};

}  // namespace tavrix
