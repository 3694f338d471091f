// libFuzzer target for the property-list reader: any text reads or fails with
// a message, however deep or malformed its nesting.

#include "fuzz/fuzz_check.h"
#include "input_relay/display/property_list.h"

using namespace tavrix::input_relay;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto value = parseXmlPropertyList(xml, &error);
    require(value.has_value() == error.isEmpty(), "a failure says why, a success does not");
    if (value)
        require(value->isValid(), "a property list holds a value");
    return 0;
}
