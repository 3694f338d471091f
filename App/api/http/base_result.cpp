#include "App/api/http/base_result.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace tavrix::api {

BaseResult BaseResult::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        throw std::runtime_error("The service's answer is not a JSON object");
    const QJsonObject object = json.toObject();
    BaseResult result;
    if (const QJsonValue code = object.value("code"); code.isDouble()) {
        // A number past the 64-bit range is no code: converting it would be undefined.
        if (const double whole = std::trunc(code.toDouble()); whole >= -0x1p63 && whole < 0x1p63)
            result.code = int64_t(whole);
    }
    if (const QJsonValue msg = object.value("msg"); msg.isString())
        result.msg = msg.toString();
    result.data = object.value("data");
    return result;
}

QString BaseResult::toString() const
{
    auto text = [](const QJsonValue& value) -> QString {
        if (value.isUndefined() || value.isNull())
            return "null";
        if (value.isString())
            return value.toString();
        if (value.isObject())
            return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        if (value.isArray())
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        return value.toVariant().toString();
    };
    return QStringLiteral("BaseResult{code: %1, msg: %2, data: %3}")
        .arg(code ? QString::number(*code) : QStringLiteral("null"), msg.value_or(QStringLiteral("null")), text(data));
}

}  // namespace tavrix::api
