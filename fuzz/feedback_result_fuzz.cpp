// libFuzzer target for the feedback service's answer: any body the HTTP client
// accepts as JSON gives a result or, when it is not an object, a
// runtime_error; a result holds exactly the answer's typed fields and prints
// them unchanged.

#include "App/api/http/base_result.h"
#include "fuzz/fuzz_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

using namespace tavrix::api;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return 0;
    // As the HTTP client hands the answer on: the object, or else the array.
    const QJsonValue json = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());

    BaseResult result;
    try {
        result = BaseResult::fromJson(json);
    } catch (const std::runtime_error&) {
        require(!json.isObject(), "only an answer that is not an object is refused");
        return 0;
    }
    require(json.isObject(), "an answer that is not an object is refused");

    const QJsonObject object = json.toObject();
    const QJsonValue code = object.value("code");
    // A code is any number that, without its fraction, fits the 64-bit code.
    const double whole = std::trunc(code.toDouble());
    const bool codeFits = code.isDouble() && whole >= -0x1p63 && whole < 0x1p63;
    require(result.code.has_value() == codeFits && (!codeFits || double(*result.code) == whole),
            "the code is the answer's number without its fraction");
    require(result.msg.has_value() == object.value("msg").isString()
                && result.msg.value_or(QString()) == object.value("msg").toString(),
            "msg is the answer's string");
    require(result.data == object.value("data"), "data is the answer's value");

    const QString codeText = result.code ? QString::number(*result.code) : QStringLiteral("null");
    const QString prefix = QStringLiteral("BaseResult{code: ") + codeText + QStringLiteral(", msg: ")
        + result.msg.value_or(QStringLiteral("null")) + QStringLiteral(", data: ");
    const QString text = result.toString();
    require(text.startsWith(prefix) && text.endsWith(QLatin1Char('}')), "the message prints unchanged");
    return 0;
}
