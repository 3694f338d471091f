#pragma once
// RSA encryption (PKCS #1 v1.5 padding) with the feedback service's public
// key, shipped as the PEM asset "assets/key/public_key".

#include <QByteArray>
#include <QString>

namespace tavrix {

class CodeEncrypt {
public:
    static constexpr const char* kPublicKeyAsset = ":/assets/key/public_key";

    // The encrypted UTF-8 bytes of text. Throws PublicKeyError when the key
    // is missing or unusable and std::runtime_error when encryption fails.
    static QByteArray rsaCodeEncrypt(const QString& text);

    // Reads the key from another file (tests); an empty path restores the asset.
    static void setPublicKeyPath(const QString& path);
};

}  // namespace tavrix
