#pragma once
// Orders version strings the way people and semantic versioning read them:
// dot-separated parts compared as numbers ("1.10" > "1.9", of any length),
// missing parts count as zero ("1.0" == "1.0.0"), and a part with letters
// compares its leading number first, then the rest as text ("2b" > "2a").
// A leading "v" is accepted ("v1.2" == "1.2"). A pre-release after "-" comes
// before its release ("1.2.0-beta" < "1.2.0"); pre-releases compare by their
// dot-separated identifiers, numbers as numbers and below words
// ("beta.2" < "beta.11" < "rc.1"). Build metadata after "+" is ignored.

#include <QString>

namespace tavrix::update {

// < 0 when a is older than b, 0 when equal, > 0 when newer.
int compareVersions(const QString& a, const QString& b);

}  // namespace tavrix::update
