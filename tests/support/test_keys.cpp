#include "tests/support/test_keys.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace tavrix::test {

TestKeyPair::TestKeyPair(EVP_PKEY* key) : m_key(key)
{
    if (!m_key)
        throw std::runtime_error("key generation failed");
}

TestKeyPair::TestKeyPair(TestKeyPair&& other) noexcept : m_key(other.m_key)
{
    other.m_key = nullptr;
}

TestKeyPair::~TestKeyPair()
{
    EVP_PKEY_free(m_key);
}

TestKeyPair TestKeyPair::ed25519()
{
    return TestKeyPair(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
}

TestKeyPair TestKeyPair::rsa(int bits)
{
    return TestKeyPair(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(bits)));
}

QString TestKeyPair::writePublicPem(const QString& path) const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data, size) != size)
        throw std::runtime_error("cannot write test key");
    BIO_free(bio);
    return path;
}

QString TestKeyPair::signBase64(const QByteArray& data) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t length = sizeof signature;
    const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key) == 1
        && EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                          size_t(data.size()))
            == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        throw std::runtime_error("signing failed");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64());
}

QByteArray TestKeyPair::decryptPkcs1(const QByteArray& cipher) const
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(m_key, nullptr);
    QByteArray plain(EVP_PKEY_get_size(m_key), '\0');
    size_t length = size_t(plain.size());
    const bool ok = EVP_PKEY_decrypt_init(context) == 1 && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1
        && EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &length,
                            reinterpret_cast<const unsigned char*>(cipher.constData()), size_t(cipher.size()))
            == 1;
    EVP_PKEY_CTX_free(context);
    return ok ? plain.left(qsizetype(length)) : QByteArray();
}

}  // namespace tavrix::test
