#pragma once
// Owns a network reply and deletes it from the event loop: a coroutine that
// waited for a reply is resumed from inside the reply's own signal, where
// deleting it at once would pull the object out from under the emission.

#include <QNetworkReply>

#include <memory>

namespace tavrix {

struct DeleteLater {
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

}  // namespace tavrix
