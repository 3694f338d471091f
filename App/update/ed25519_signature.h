#pragma once
// Checks an Ed25519 signature (Base64, as appcast enclosures carry it) over a
// file's whole contents against a PEM public key.

#include <QString>

#include <stdexcept>

namespace tavrix::update {

class SignatureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns normally when the signature is good; throws SignatureError when it
// is missing, malformed or does not match, and PublicKeyError when the key
// cannot be used.
void verifyEd25519File(const QString& filePath, const QString& signatureBase64, const QString& publicKeyPath);

}  // namespace tavrix::update
