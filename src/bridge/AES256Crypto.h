#pragma once

#include <QByteArray>
#include <QString>

// AES-256-CBC with PKCS #7 padding and a zero IV, keyed by the key text's UTF-8
// bytes zero-padded to 32 bytes. Unauthenticated: nothing stores secrets with
// it. A key longer than 32 UTF-8 bytes is refused. Every failure gives null.
// Any thread may call these.
QByteArray AES256EncryptWithKey(const QByteArray &data, const QString &key);
QByteArray AES256DecryptWithKey(const QByteArray &data, const QString &key);
// On text: encryption answers Base64 on one line; decryption takes that Base64
// and answers the UTF-8 text.
QString AES256EncryptWithKey(const QString &text, const QString &key);
QString AES256DecryptWithKey(const QString &text, const QString &key);
