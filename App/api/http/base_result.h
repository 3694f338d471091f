#pragma once
// The answer body of every call of the feedback service.

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix::api {

struct BaseResult {
    std::optional<int64_t> code;  // the number without its fraction; none past the 64-bit range
    std::optional<QString> msg;
    QJsonValue data = QJsonValue::Undefined;

    // Throws std::runtime_error when the answer is not a JSON object.
    static BaseResult fromJson(const QJsonValue& json);
    // "BaseResult{code: ..., msg: ..., data: ...}"
    QString toString() const;
};

}  // namespace tavrix::api
