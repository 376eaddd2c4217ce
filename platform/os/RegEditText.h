#pragma once

#include "RegistryValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The REGEDIT4 text form of registry keys: a "REGEDIT4" header line, then per key a line
// "[path]" followed by its values ("name"="text", "name"=dword:0000001A, "name"=hex:01,02,
// @= for the default value), each key closed by an empty line. Backslashes and double quotes in
// names and texts are escaped with a backslash.
class RegEditText
{
public:
    struct Step {
        enum Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
        Kind kind = CreateKey;
        QString keyPath;
        RegistryValue value;  // SetValue; DeleteValue uses its name only
    };

    static QString header() { return QStringLiteral("REGEDIT4"); }
    static QString keyLine(const QString& keyPath);
    static QString valueLine(const RegistryValue& value);

    // The changes a file asks for, in file order; nullopt when the first line is no REGEDIT4
    // header. Lines that cannot be understood are skipped.
    static std::optional<QList<Step>> parse(const QString& text);

    // Files written on Chinese Windows systems are in the GB18030 code page; anything that is not
    // valid UTF-8 is read as that.
    static QString decode(const QByteArray& bytes);
};
