#pragma once
// The one way a fuzz target reports a broken property: a message on stderr and
// an abort, which libFuzzer records as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace tavrix::fuzz {

inline void require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property violated: %s\n", property);
    std::abort();
}

}  // namespace tavrix::fuzz
