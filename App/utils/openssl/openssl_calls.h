#pragma once
// What TAVRIX's OpenSSL library (libtavrix_openssl.so) offers: public keys
// from PEM files, RSA encryption and Ed25519 verification. libcrypto is
// several MiB that the start does not need, so App loads this library on
// first use (openssl_library.h) instead of linking libcrypto.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace tavrix::openssl {

enum class KeyKind { rsa, ed25519 };
struct PublicKey;  // the library's own

struct Calls {
    // Throws PublicKeyError: the file is missing or unreadable, holds no PEM
    // public key, or a key of another kind.
    PublicKey* (*loadPublicKey)(const QString& path, KeyKind kind);
    void (*freePublicKey)(PublicKey* key);
    // PKCS #1 v1.5 padding; throws std::runtime_error when encryption fails
    // (for example a text longer than the key allows).
    QByteArray (*rsaEncrypt)(PublicKey* key, const QByteArray& plain);
    // Whether signature is the key's Ed25519 signature over the message.
    bool (*verifyEd25519)(PublicKey* key, const QByteArray& signature, const unsigned char* message, size_t size);
};

// The library's one exported function, returning its calls.
inline constexpr const char* kCallsSymbol = "tavrix_openssl_calls";
using CallsEntry = const Calls* (*)();

}  // namespace tavrix::openssl
