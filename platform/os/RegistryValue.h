/*
 * Carries one registry value whose type tag says which of three payload fields counts; each
 * factory fills that field and leaves the other two at their defaults.
 */
#pragma once

#include <QByteArray>
#include <QString>

// One named value of a registry key. The empty name is the key's default value.
struct RegistryValue
{
    enum Type { None = 0, String = 1, Binary = 3, DWord = 4 };

    QString name;
    Type type = None;
    QString text;        // String
    quint32 number = 0;  // DWord
    QByteArray bytes;    // Binary

    static RegistryValue fromString(const QString& name, const QString& text)
    {
        RegistryValue v;
        v.name = name;
        v.type = String;
        v.text = text;
        return v;
    }
    static RegistryValue fromDword(const QString& name, quint32 number)
    {
        RegistryValue v;
        v.name = name;
        v.type = DWord;
        v.number = number;
        return v;
    }
    static RegistryValue fromBinary(const QString& name, const QByteArray& bytes)
    {
        RegistryValue v;
        v.name = name;
        v.type = Binary;
        v.bytes = bytes;
        return v;
    }

    // Compares all fields, also the payloads the type does not use, and the name with regard to
    // case, unlike the registry's look-up by name.
    bool operator==(const RegistryValue&) const = default;
};
