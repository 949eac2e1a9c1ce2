#pragma once

#include <QString>

// The 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes:
// the stored and sent form of a bridge password. Any thread may call it.
QString MD5(const QString &text);
