#include "App/utils/public_key.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace tavrix {

void EvpKeyDeleter::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

QString takeOpenSslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        texts << QString::fromLatin1(buffer);
    }
    return texts.join("; ");
}

EvpKey loadPublicKeyPem(const QString& path, int expectedType, const char* expectedName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PublicKeyError(
            QStringLiteral("Cannot read public key %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    EvpKey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        throw PublicKeyError(
            QStringLiteral("%1 holds no PEM public key (%2)").arg(path, takeOpenSslErrors()).toStdString());
    }
    if (EVP_PKEY_get_base_id(key.get()) != expectedType)
        throw PublicKeyError(QStringLiteral("%1 is not an %2 public key").arg(path, expectedName).toStdString());
    return key;
}

}  // namespace tavrix
