/*
 * Wraps the Registry functions in calls that accept long or short root names in either case and
 * report through 1 or 0, counts, or default values. Methods that take a key path first pass it
 * through normalizedPath, whose empty result means the root is unknown and stops the call before
 * Registry is reached. Writes also go through prepareWrite, which decides whether a missing key
 * may be created. Binary data travels as hex text, converted by StrToBin and BinToStr.
 */
#include "clsRegistryAccess.h"

#include "Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

struct RootNames {
    const char* longName;
    const char* shortName;
};

// Every short name has four characters, and normalizedPath relies on that when it cuts off the
// root.
constexpr RootNames kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR"},     {"HKEY_CURRENT_USER", "HKCU"},   {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_USERS", "HKUS"},            {"HKEY_PERFORMANCE_DATA", "HKPD"}, {"HKEY_CURRENT_CONFIG", "HKCC"},
    {"HKEY_DYN_DATA", "HKDD"},
};

bool isShortRoot(const QString& root)
{
    for (const RootNames& r : kRoots) {
        if (root == QLatin1String(r.shortName))
            return true;
    }
    return false;
}

QString withoutBlanks(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

} // namespace

// For example, hkey_current_user\Software\App becomes HKCU\Software\App, and plain hkcu becomes
// HKCU. The part after the root keeps its case. A path already normalized comes back unchanged, so
// methods may pass one on to each other.
QString clsRegistryAccess::normalizedPath(const QString& keyPath)
{
    QString path = keyPath;
    for (const RootNames& r : kRoots)
        path.replace(QLatin1String(r.longName), QLatin1String(r.shortName), Qt::CaseInsensitive);
    const qsizetype slash = path.indexOf(u'\\');
    const QString root = slash >= 0 ? path.left(4).toUpper() : path.toUpper();
    if (!isShortRoot(root))
        return QString();
    return slash >= 0 ? root + u'\\' + path.mid(slash + 1) : root;
}

int clsRegistryAccess::CreateKey(const QString& keyPath)
{
    const QString path = normalizedPath(keyPath);
    return !path.isEmpty() && Registry::createKey(path) ? 1 : 0;
}

int clsRegistryAccess::KillKey(const QString& keyPath)
{
    const QString path = normalizedPath(keyPath);
    if (path.isEmpty() || !Registry::keyExists(path))
        return 0;
    const auto children = Registry::subKeys(path);
    // A key that still has subkeys is refused, so a caller must remove the children first.
    if (children && !children->isEmpty())
        return 0;
    return Registry::deleteKey(path) ? 1 : 0;
}

bool clsRegistryAccess::KeyExists(const QString& keyPath)
{
    const QString path = normalizedPath(keyPath);
    return !path.isEmpty() && Registry::keyExists(path);
}

// Returns -1 when the key cannot be listed and 0 when it has no subkeys; the list is empty in both
// cases. HaveSubkey treats the two alike.
int clsRegistryAccess::EnumKeys(const QString& keyPath, QStringList& keys)
{
    keys.clear();
    const QString path = normalizedPath(keyPath);
    const auto children = path.isEmpty() ? std::nullopt : Registry::subKeys(path);
    if (!children)
        return -1;
    keys = *children;
    return int(keys.size());
}

bool clsRegistryAccess::HaveSubkey(const QString& keyPath)
{
    QStringList keys;
    return EnumKeys(keyPath, keys) > 0;
}

bool clsRegistryAccess::prepareWrite(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (Registry::keyExists(path))
        return true;
    if (!m_createKeys)
        return false;
    Registry::createKey(path);
    // Success is judged by whether the key exists afterwards, not by what createKey returned.
    return Registry::keyExists(path);
}

int clsRegistryAccess::WriteString(const QString& keyPath, const QString& valueName, const QString& text)
{
    const QString path = normalizedPath(keyPath);
    if (!prepareWrite(path))
        return 0;
    // "@" names the key's default value, which is passed on as an empty name.
    const QString name = valueName == QLatin1String("@") ? QString() : valueName;
    return Registry::writeString(path, name, text) ? 1 : 0;
}

QString clsRegistryAccess::ReadString(const QString& keyPath, const QString& valueName, const QString& defaultText)
{
    const QString path = normalizedPath(keyPath);
    const auto value = path.isEmpty() ? std::nullopt : Registry::value(path, valueName);
    if (!value || value->type != RegistryValue::String)
        return defaultText;
    // Reads have always used a fixed 255-byte buffer; a longer text gives the default.
    if (value->text.toUtf8().size() > 254)
        return defaultText;
    return value->text;
}

int clsRegistryAccess::WriteDword(const QString& keyPath, const QString& valueName, qint32 number)
{
    const QString path = normalizedPath(keyPath);
    if (!prepareWrite(path))
        return 0;
    // Negative numbers are stored as their unsigned bit pattern, so -1 becomes 0xFFFFFFFF, and
    // ReadDword casts it back to -1.
    return Registry::writeDword(path, valueName, quint32(number)) ? 1 : 0;
}

qint32 clsRegistryAccess::ReadDword(const QString& keyPath, const QString& valueName, qint32 defaultNumber)
{
    const QString path = normalizedPath(keyPath);
    const auto value = path.isEmpty() ? std::nullopt : Registry::value(path, valueName);
    if (!value)
        return defaultNumber;
    if (value->type == RegistryValue::DWord)
        return qint32(value->number);
    // Up to four binary bytes are read as a number with the lowest byte first, so the loop runs
    // from the end: bytes 34 12 give 0x12 and then 0x1234. No bytes give 0, and more than four
    // give the default.
    if (value->type == RegistryValue::Binary && value->bytes.size() <= 4) {
        quint32 number = 0;
        for (qsizetype i = value->bytes.size() - 1; i >= 0; --i)
            number = (number << 8) | quint8(value->bytes.at(i));
        return qint32(number);
    }
    return defaultNumber;
}

// The text is taken by value because StrToBin strips the blanks from the string it is given.
int clsRegistryAccess::WriteBinary(const QString& keyPath, const QString& valueName, QString hexText)
{
    const QString path = normalizedPath(keyPath);
    if (!prepareWrite(path))
        return 0;
    return Registry::writeBinary(path, valueName, StrToBin(hexText)) ? 1 : 0;
}

QString clsRegistryAccess::ReadBinary(const QString& keyPath, const QString& valueName, const QString& defaultText)
{
    const QString path = normalizedPath(keyPath);
    const auto value = path.isEmpty() ? std::nullopt : Registry::value(path, valueName);
    if (!value || value->type != RegistryValue::Binary)
        return defaultText;
    // BinToStr puts a blank before each byte, so the first character is dropped: " 0A FF" becomes
    // "0A FF".
    return BinToStr(value->bytes).mid(1);
}

int clsRegistryAccess::KillValue(const QString& keyPath, const QString& valueName)
{
    const QString path = normalizedPath(keyPath);
    return !path.isEmpty() && Registry::deleteValue(path, valueName) ? 1 : 0;
}

bool clsRegistryAccess::ValueExists(const QString& keyPath, const QString& valueName)
{
    const QString path = normalizedPath(keyPath);
    return !path.isEmpty() && Registry::value(path, valueName).has_value();
}

// Fills two parallel lists, where an index refers to the same value in both. A filter of -1 takes
// every type. If the key cannot be listed, the result is -1 and the caller's lists stay as they
// were.
int clsRegistryAccess::EnumValues(const QString& keyPath, QStringList& names, QVariantList& values, int& typeFilter)
{
    const QString path = normalizedPath(keyPath);
    const auto all = path.isEmpty() ? std::nullopt : Registry::values(path);
    if (!all)
        return -1;
    names.clear();
    values.clear();
    for (const RegistryValue& v : *all) {
        if (typeFilter != -1 && int(v.type) != typeFilter)
            continue;
        names.append(v.name.trimmed());
        switch (v.type) {
        case RegistryValue::String:
            // Looked up by the untrimmed name, since only the listed name is trimmed. ReadString's
            // length limit applies here too.
            values.append(ReadString(path, v.name));
            break;
        case RegistryValue::DWord:
            values.append(ReadDword(path, v.name));
            break;
        case RegistryValue::Binary:
            values.append(BinToStr(v.bytes).mid(1));
            break;
        default:
            // An empty entry keeps the two lists aligned for types that are not converted.
            values.append(QVariant());
            break;
        }
    }
    return int(names.size());
}

int clsRegistryAccess::ExportToReg(const QString& keyPath, const QString& filePath, bool& recursive, QLineEdit* status)
{
    // An existing file is never overwritten; the export reports 0 instead.
    if (QFile::exists(filePath))
        return 0;
    const QString path = normalizedPath(keyPath);
    if (path.isEmpty())
        return 0;
    if (status) {
        QCoreApplication::processEvents();
        status->setText(path);
    }
    return Registry::exportKey(path, filePath, recursive) ? 1 : 0;
}

int clsRegistryAccess::ImportFromReg(const QString& filePath)
{
    // The switch stays on after the import, so later writes through this object create missing
    // keys.
    m_createKeys = true;
    return Registry::importFile(filePath) ? 1 : 0;
}

// Blanks are removed from the caller's string itself. An odd number of digits gives an empty
// result: "0A F" leaves three.
QByteArray clsRegistryAccess::StrToBin(QString& hexText) const
{
    hexText.remove(u' ');
    if (hexText.size() % 2 != 0)
        return QByteArray();
    // Needed because fromHex would silently skip other characters and return shifted or shortened
    // data.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    if (!hex.match(hexText).hasMatch())
        return QByteArray();
    return QByteArray::fromHex(hexText.toLatin1());
}

QString clsRegistryAccess::BinToStr(const QByteArray& bytes) const
{
    QString text;
    // The unsigned cast keeps bytes from 0x80 up from turning negative, and padding gives two
    // digits each, so 10 becomes " 0A".
    for (char c : bytes)
        text += QStringLiteral(" %1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// Judges only the characters, ignoring blanks; the even digit count is checked in StrToBin. Text
// with no digits is not valid.
bool clsRegistryAccess::isBinValid(const QString& text) const
{
    const QString digits = withoutBlanks(text).toUpper();
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
        if (!QStringLiteral("0123456789ABCDEF").contains(c))
            return false;
    }
    return true;
}
