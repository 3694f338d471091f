#include "App/utils/localized_text.h"

#include <QCoreApplication>

namespace tavrix {

QString localizedText(const TextKey& key)
{
    // Without a translation for it, qtTrId gives the key back.
    const QString translated = qtTrId(key.id);
    if (translated.isEmpty() || translated == QLatin1String(key.id))
        return QString::fromUtf8(key.english);
    return translated;
}

}  // namespace tavrix
