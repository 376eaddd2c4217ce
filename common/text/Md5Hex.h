#pragma once

#include <QString>

// The MD5 digest of a text as 32 upper-case hexadecimal digits. ASCII characters are digested as
// one byte each; every other character as its bytes in GB18030, the code page in which the
// providers' accounts were first written.
QString Md5Hex(const QString& text);
