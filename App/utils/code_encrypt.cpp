#include "App/utils/code_encrypt.h"

#include "App/utils/openssl_library.h"

namespace tavrix {

namespace {
QString g_keyPath;
}

QByteArray CodeEncrypt::rsaCodeEncrypt(const QString& text)
{
    const QString path = g_keyPath.isEmpty() ? QString::fromLatin1(kPublicKeyAsset) : g_keyPath;
    const openssl::Key key = openssl::loadPublicKey(path, openssl::KeyKind::rsa);
    return openssl::calls().rsaEncrypt(key.get(), text.toUtf8());
}

void CodeEncrypt::setPublicKeyPath(const QString& path)
{
    g_keyPath = path;
}

}  // namespace tavrix
