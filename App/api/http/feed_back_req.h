#pragma once
// The body of a feedback submission.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrix::api {

struct FeedBackReq {
    QString content;
    QString version;
    std::optional<QString> contact;
    std::optional<QString> osVersion;

    // A JSON object with exactly "content", "version", "contact",
    // "osVersion", in this order; absent values are null.
    QByteArray toJson() const;
};

}  // namespace tavrix::api
