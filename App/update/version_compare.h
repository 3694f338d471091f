#pragma once
// Orders version strings the way people read them: dot-separated parts
// compared as numbers ("1.10" > "1.9"), missing parts count as zero
// ("1.0" == "1.0.0"). A part with letters compares its leading number first,
// then the rest as text ("2b" > "2a").

#include <QString>

namespace tavrix::update {

// < 0 when a is older than b, 0 when equal, > 0 when newer.
int compareVersions(const QString& a, const QString& b);

}  // namespace tavrix::update
