// The OpenSSL calls behind openssl_calls.h, built as libtavrix_openssl.so.

#include "App/utils/openssl/openssl_calls.h"

#include "App/utils/public_key.h"

#include <QFile>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

struct tavrix::openssl::PublicKey {
    EVP_PKEY* key;
};

namespace tavrix::openssl {

namespace {

// The queued OpenSSL error texts, emptied; "" when none.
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

PublicKey* loadPublicKey(const QString& path, KeyKind kind)
{
    const int expectedType = kind == KeyKind::rsa ? EVP_PKEY_RSA : EVP_PKEY_ED25519;
    const char* expectedName = kind == KeyKind::rsa ? "RSA" : "Ed25519";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PublicKeyError(
            QStringLiteral("Cannot read public key %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key) {
        throw PublicKeyError(
            QStringLiteral("%1 holds no PEM public key (%2)").arg(path, takeOpenSslErrors()).toStdString());
    }
    if (EVP_PKEY_get_base_id(key.get()) != expectedType)
        throw PublicKeyError(QStringLiteral("%1 is not an %2 public key").arg(path, expectedName).toStdString());
    return new PublicKey{key.release()};
}

void freePublicKey(PublicKey* key)
{
    if (key)
        EVP_PKEY_free(key->key);
    delete key;
}

QByteArray rsaEncrypt(PublicKey* key, const QByteArray& plain)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key->key, nullptr),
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
        throw std::runtime_error(("RSA encryption failed: " + takeOpenSslErrors()).toStdString());
    }
    cipher.truncate(qsizetype(length));
    return cipher;
}

bool verifyEd25519(PublicKey* key, const QByteArray& signature, const unsigned char* message, size_t size)
{
    // Ed25519 signs the whole message at once.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool good = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key->key) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), message, size)
            == 1;
    takeOpenSslErrors();
    return good;
}

constexpr Calls kCalls{loadPublicKey, freePublicKey, rsaEncrypt, verifyEd25519};

}  // namespace

}  // namespace tavrix::openssl

extern "C" __attribute__((visibility("default"))) const tavrix::openssl::Calls* tavrix_openssl_calls()
{
    return &tavrix::openssl::kCalls;
}
