#include "App/utils/code_encrypt.h"

#include "App/utils/public_key.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace tavrix {

namespace {
QString g_keyPath;
}

QByteArray CodeEncrypt::rsaCodeEncrypt(const QString& text)
{
    const QString path = g_keyPath.isEmpty() ? QString::fromLatin1(kPublicKeyAsset) : g_keyPath;
    const EvpKey key = loadPublicKeyPem(path, EVP_PKEY_RSA, "RSA");
    const QByteArray plain = text.toUtf8();

    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                        EVP_PKEY_CTX_free);
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_encrypt(context.get(), nullptr, &length, in, size_t(plain.size())) != 1) {
        throw std::runtime_error(("RSA encryption cannot start: " + takeOpenSslErrors()).toStdString());
    }
    QByteArray cipher(qsizetype(length), '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length, in,
                         size_t(plain.size()))
        != 1) {
        // For example a text longer than the key allows.
        throw std::runtime_error(("RSA encryption failed: " + takeOpenSslErrors()).toStdString());
    }
    cipher.truncate(qsizetype(length));
    return cipher;
}

void CodeEncrypt::setPublicKeyPath(const QString& path)
{
    g_keyPath = path;
}

}  // namespace tavrix
