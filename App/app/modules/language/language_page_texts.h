#pragma once
// The texts of the language test page that depend on the language shown.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class LanguagePageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "当前语言: " and the language code.
    Q_INVOKABLE static QString currentLanguageLine(const QString& languageCode);
    // The snack bar after a switch to the language with this code.
    Q_INVOKABLE static QString switchedMessage(const QString& languageCode);
};

}  // namespace tavrix
