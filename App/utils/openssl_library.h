#pragma once
// TAVRIX's OpenSSL library (openssl/openssl_calls.h), loaded from beside
// libApp the first time a key is needed and kept until the process ends.

#include "App/utils/openssl/openssl_calls.h"

#include <memory>

namespace tavrix::openssl {

// The library's calls; throws std::runtime_error when it cannot be loaded.
const Calls& calls();

struct PublicKeyFree {
    void operator()(PublicKey* key) const;
};
using Key = std::unique_ptr<PublicKey, PublicKeyFree>;

// Throws PublicKeyError when the file holds no usable key of that kind.
Key loadPublicKey(const QString& path, KeyKind kind);

}  // namespace tavrix::openssl
