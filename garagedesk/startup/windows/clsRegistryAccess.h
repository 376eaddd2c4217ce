#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLineEdit;

// The program's class over the registry: keys, string, 32-bit and binary values, listings, and
// the export and import of a key as REGEDIT4 text. Key paths start with a root in its long or
// short name ("HKEY_CURRENT_USER\Software\x" or "hkcu\Software\x"). Failures are reported only
// by the results: nonzero/True for success, 0/False or the caller's default otherwise.
class clsRegistryAccess
{
public:
    bool CreateKeyIfDoesntExists() const { return m_createKeys; }
    void setCreateKeyIfDoesntExists(bool on) { m_createKeys = on; }

    int CreateKey(const QString& keyPath);
    // Deletes the key itself; a key that still has subkeys stays.
    int KillKey(const QString& keyPath);
    bool KeyExists(const QString& keyPath);
    int EnumKeys(const QString& keyPath, QStringList& keys);
    bool HaveSubkey(const QString& keyPath);

    // "@" as the name means the key's default value.
    int WriteString(const QString& keyPath, const QString& valueName, const QString& text);
    QString ReadString(const QString& keyPath, const QString& valueName, const QString& defaultText = QString());
    int WriteDword(const QString& keyPath, const QString& valueName, qint32 number);
    qint32 ReadDword(const QString& keyPath, const QString& valueName, qint32 defaultNumber = 0);
    int WriteBinary(const QString& keyPath, const QString& valueName, QString hexText);
    QString ReadBinary(const QString& keyPath, const QString& valueName, const QString& defaultText = QString());
    int KillValue(const QString& keyPath, const QString& valueName);
    // True when the value is there, whatever its size.
    bool ValueExists(const QString& keyPath, const QString& valueName);
    // Values of one type (1 string, 3 binary, 4 32-bit) or of every type (-1); -1 when the key
    // cannot be opened.
    int EnumValues(const QString& keyPath, QStringList& names, QVariantList& values, int& typeFilter);

    // 1 on success, 0 when the file already exists or the key cannot be written out.
    int ExportToReg(const QString& keyPath, const QString& filePath, bool& recursive, QLineEdit* status = nullptr);
    int ImportFromReg(const QString& filePath);

    // Hex text ("0A 1b ff") to bytes; the blanks are removed from the caller's text too. Odd or
    // non-hex digits give no bytes.
    QByteArray StrToBin(QString& hexText) const;
    // Each byte as a blank and two upper-case hex digits.
    QString BinToStr(const QByteArray& bytes) const;
    bool isBinValid(const QString& text) const;

    // The path as the registry stand-in names it, or empty text when its root is unknown.
    static QString normalizedPath(const QString& keyPath);

private:
    bool prepareWrite(const QString& path);

    bool m_createKeys = true;
};
