// libFuzzer target for relayctl's JSON reader: any text parses or fails with
// a message, and what parses is written back as JSON that reads back to the
// same text.

#include "fuzz/fuzz_check.h"
#include "tools/relayctl/json_value.h"

using namespace tavrix::tools;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonParseResult parsed = parseJson(text);
    require(parsed.ok == parsed.error.empty(), "a failure says why, a success does not");
    if (!parsed.ok)
        return 0;

    const std::string written = toJson(parsed.value);
    const JsonParseResult reread = parseJson(written);
    require(reread.ok, "written JSON reads back");
    require(toJson(reread.value) == written, "written JSON reads back to the same text");
    return 0;
}
