#include "App/api/http/feed_back_req.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavrix::api {

namespace {

// The JSON text of one value (QJsonObject would sort the keys).
QByteArray jsonValue(const std::optional<QString>& value)
{
    if (!value)
        return "null";
    const QByteArray array = QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace

QByteArray FeedBackReq::toJson() const
{
    return "{\"content\":" + jsonValue(content) + ",\"version\":" + jsonValue(version)
        + ",\"contact\":" + jsonValue(contact) + ",\"osVersion\":" + jsonValue(osVersion) + "}";
}

}  // namespace tavrix::api
