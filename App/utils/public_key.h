#pragma once
// Public keys shipped as PEM asset files, loaded through OpenSSL. Every
// failure (missing file, unreadable file, not a PEM public key, wrong key
// kind) is a PublicKeyError with a message saying which file and why.

#include <QString>

#include <memory>
#include <stdexcept>

typedef struct evp_pkey_st EVP_PKEY;

namespace tavrix {

class PublicKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EvpKeyDeleter {
    void operator()(EVP_PKEY* key) const;
};
using EvpKey = std::unique_ptr<EVP_PKEY, EvpKeyDeleter>;

// OpenSSL key type id (EVP_PKEY_RSA, EVP_PKEY_ED25519, ...) the file must hold.
EvpKey loadPublicKeyPem(const QString& path, int expectedType, const char* expectedName);

// The queued OpenSSL error texts, emptied; "" when none.
QString takeOpenSslErrors();

}  // namespace tavrix
