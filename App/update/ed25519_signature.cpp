#include "App/update/ed25519_signature.h"

#include "App/utils/openssl_library.h"

#include <QByteArray>
#include <QFile>

namespace tavrix::update {

void verifyEd25519File(const QString& filePath, const QString& signatureBase64, const QString& publicKeyPath)
{
    if (signatureBase64.trimmed().isEmpty())
        throw SignatureError("The update is not signed");
    const auto decoded =
        QByteArray::fromBase64Encoding(signatureBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        throw SignatureError("The update's signature is not a Base64 Ed25519 signature");

    const openssl::Key key = openssl::loadPublicKey(publicKeyPath, openssl::KeyKind::ed25519);

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw SignatureError(QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()).toStdString());
    // Ed25519 signs the whole message at once; mapping avoids a copy.
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!data)
        throw SignatureError(QStringLiteral("Cannot map %1").arg(filePath).toStdString());

    const bool good = openssl::calls().verifyEd25519(key.get(), decoded.decoded, data, size_t(size));
    if (!good)
        throw SignatureError("The update's Ed25519 signature does not match the downloaded file");
}

}  // namespace tavrix::update
