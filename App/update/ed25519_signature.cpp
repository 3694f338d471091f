#include "App/update/ed25519_signature.h"

#include "App/utils/public_key.h"

#include <QByteArray>
#include <QFile>

#include <openssl/evp.h>

namespace tavrix::update {

void verifyEd25519File(const QString& filePath, const QString& signatureBase64, const QString& publicKeyPath)
{
    if (signatureBase64.trimmed().isEmpty())
        throw SignatureError("The update is not signed");
    const auto decoded =
        QByteArray::fromBase64Encoding(signatureBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        throw SignatureError("The update's signature is not a Base64 Ed25519 signature");

    const EvpKey key = loadPublicKeyPem(publicKeyPath, EVP_PKEY_ED25519, "Ed25519");

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw SignatureError(QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()).toStdString());
    // Ed25519 signs the whole message at once; mapping avoids a copy.
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!data)
        throw SignatureError(QStringLiteral("Cannot map %1").arg(filePath).toStdString());

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool good = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                            size_t(decoded.decoded.size()), data, size_t(size))
            == 1;
    takeOpenSslErrors();
    if (!good)
        throw SignatureError("The update's Ed25519 signature does not match the downloaded file");
}

}  // namespace tavrix::update
