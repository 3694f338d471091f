#pragma once
// Texts by localisation key: the loaded translation of the key when there
// is one, else the English text the caller gives.

#include <QString>

namespace tavrix {

struct TextKey {
    const char* id;
    const char* english;
};

QString localizedText(const TextKey& key);

}  // namespace tavrix
