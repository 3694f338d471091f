#pragma once
// Key pairs made at test run time with OpenSSL (no private key is ever kept
// in the repository): Ed25519 for update signatures, RSA for the feedback
// service's re-sign step.

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace tavrix::test {

class TestKeyPair {
public:
    static TestKeyPair ed25519();
    static TestKeyPair rsa(int bits = 2048);
    TestKeyPair(TestKeyPair&&) noexcept;
    ~TestKeyPair();

    // Writes the public half as PEM; returns the path.
    QString writePublicPem(const QString& path) const;
    // Ed25519 signature of data, Base64.
    QString signBase64(const QByteArray& data) const;
    // RSA PKCS #1 v1.5 decryption; empty on failure.
    QByteArray decryptPkcs1(const QByteArray& cipher) const;

private:
    explicit TestKeyPair(EVP_PKEY* key);
    EVP_PKEY* m_key;
};

}  // namespace tavrix::test
