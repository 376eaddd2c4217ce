/*
 * Turns registry keys and values into lines of registry text and reads such text back. keyLine and
 * valueLine write single lines; parse walks a whole text and returns the steps it asks for, in
 * file order, without carrying them out. For each value line parseName finds the name and the
 * equals sign, and valueFromData turns the rest into a typed value. parse works on text, so raw
 * bytes have to be decoded first, for which decode is there.
 */
#include "RegEditText.h"

#include <QStringDecoder>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

QString quoted(const QString& text)
{
    return u'"' + escaped(text) + u'"';
}

// Only \\ and \" are escapes; any other backslash stands for itself, so that paths in files
// written without escapes still read as they were meant.
QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u'\\' || text.at(i + 1) == u'"')) {
            out += text.at(++i);
            continue;
        }
        out += c;
    }
    return out;
}

QString hexList(const QByteArray& bytes)
{
    QStringList pairs;
    pairs.reserve(bytes.size());
    // The cast keeps bytes above 0x7F from being formatted as negative numbers where char is
    // signed; a byte of 10 becomes "0A".
    for (char b : bytes)
        pairs << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(u',');
}

std::optional<QByteArray> bytesFromHexList(QStringView text)
{
    QByteArray digits;
    for (QChar c : text) {
        if (c == u',' || c.isSpace())
            continue;
        if (!isHexDigit(c))
            return std::nullopt;
        digits += c.toLatin1();
    }
    // Separators are gone by now: "0A, ff" has become four digits, two bytes. An odd count leaves
    // half a byte and rejects the list, while an empty list is valid and gives no bytes.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    return QByteArray::fromHex(digits);
}

// A text holding a line break cannot stand between double quotes; it is written as the bytes of
// a string value instead (UTF-8 with its terminating null).
bool needsBytesForm(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

std::optional<RegistryValue> valueFromData(const QString& name, QStringView data)
{
    // Only the prefix is lowered, for matching; eight characters cover the longest one, "hex(1):".
    // The data itself keeps its case.
    const QString lower = data.left(8).toString().toLower();
    if (data.startsWith(u'"')) {
        // The last quote closes the text, so quotes inside it survive even unescaped. A lone
        // opening quote (close is 0) takes everything after it.
        const qsizetype close = data.lastIndexOf(u'"');
        const QStringView inner = close > 0 ? data.mid(1, close - 1) : data.mid(1);
        return RegistryValue::fromString(name, unescaped(inner));
    }
    if (lower.startsWith(QLatin1String("hex:"))) {
        const auto bytes = bytesFromHexList(data.mid(4));
        if (!bytes)
            return std::nullopt;
        return RegistryValue::fromBinary(name, *bytes);
    }
    // Must be tested before the general "hex(" below, which would reject it.
    if (lower.startsWith(QLatin1String("hex(1):"))) {
        auto bytes = bytesFromHexList(data.mid(7));
        if (!bytes)
            return std::nullopt;
        // Drops the terminator that valueLine appends, so that it does not become part of the
        // text.
        while (bytes->endsWith('\0'))
            bytes->chop(1);
        return RegistryValue::fromString(name, RegEditText::decode(*bytes));
    }
    if (lower.startsWith(QLatin1String("hex("))) {
        return std::nullopt;  // types this registry does not keep
    }
    if (lower.startsWith(QLatin1String("dword:"))) {
        QStringView digits = data.mid(6);
        qsizetype n = 0;
        while (n < digits.size() && isHexDigit(digits.at(n)))
            ++n;
        // Reading stops at the first character that is no hex digit: "dword:10 ; x" gives 16. More
        // than eight digits would not fit 32 bits, and no digits at all count as 0.
        if (n > 8)
            return std::nullopt;
        const quint32 number = n == 0 ? 0 : digits.left(n).toUInt(nullptr, 16);
        return RegistryValue::fromDword(name, number);
    }
    // Data without quotes is taken as text as it stands.
    return RegistryValue::fromString(name, data.toString());
}

struct ParsedName {
    QString name;
    qsizetype equals = -1;  // position of the "=" after the name
};

std::optional<ParsedName> parseName(QStringView line)
{
    ParsedName parsed;
    if (line.startsWith(u'"')) {
        qsizetype i = 1;
        for (; i < line.size(); ++i) {
            if (line.at(i) == u'\\' && i + 1 < line.size()
                && (line.at(i + 1) == u'\\' || line.at(i + 1) == u'"'))
                ++i;
            else if (line.at(i) == u'"')
                break;
        }
        if (i >= line.size())
            return std::nullopt;
        parsed.name = unescaped(line.mid(1, i - 1));
        qsizetype j = i + 1;
        while (j < line.size() && line.at(j).isSpace())
            ++j;
        if (j >= line.size() || line.at(j) != u'=')
            return std::nullopt;
        parsed.equals = j;
        return parsed;
    }
    // Without quotes the first equals sign ends the name, and backslashes in the name are not
    // treated as escapes.
    parsed.equals = line.indexOf(u'=');
    if (parsed.equals < 0)
        return std::nullopt;
    parsed.name = line.left(parsed.equals).trimmed().toString();
    // A bare @ is the default value.
    if (parsed.name == QLatin1String("@"))
        parsed.name.clear();
    else
        parsed.name.remove(u'"');
    return parsed;
}

} // namespace

QString RegEditText::keyLine(const QString& keyPath)
{
    return u'[' + keyPath + u']';
}

QString RegEditText::valueLine(const RegistryValue& value)
{
    // The default value has an empty name and is written as a bare @, which parseName turns back
    // into an empty name.
    const QString name = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
    switch (value.type) {
    case RegistryValue::String:
        // "A" followed by a line feed becomes hex(1):41,0A,00. Written between quotes, it would be
        // split into two lines by parse.
        if (needsBytesForm(value.text)) {
            QByteArray bytes = value.text.toUtf8();
            bytes.append('\0');
            return name + QStringLiteral("=hex(1):") + hexList(bytes);
        }
        return name + u'=' + quoted(value.text);
    case RegistryValue::DWord:
        // Padded to eight digits: 16 is written as dword:00000010.
        return name + QStringLiteral("=dword:")
            + QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0')).toUpper();
    case RegistryValue::Binary:
        return name + QStringLiteral("=hex:") + hexList(value.bytes);
    case RegistryValue::None:
        break;
    }
    return {};
}

std::optional<QList<RegEditText::Step>> RegEditText::parse(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // The header line is compared untrimmed below, so the carriage return of a CRLF text has to go
    // first.
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A wrong first line is the only thing that fails the whole text; later lines that cannot be
    // read are skipped.
    if (lines.isEmpty() || lines.first().toUpper() != header())
        return std::nullopt;

    QList<Step> steps;
    QString currentKey;  // empty: outside a key, or inside a deleted one
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.startsWith(u'[')) {
            QString path = line.mid(1);
            if (path.endsWith(u']'))
                path.chop(1);
            if (path.startsWith(u'-')) {
                // [-A\B] deletes A\B. Clearing the current key makes the loop pass over value
                // lines until the next key line.
                steps << Step{Step::DeleteKey, path.mid(1), {}};
                currentKey.clear();
            } else {
                steps << Step{Step::CreateKey, path, {}};
                currentKey = path;
            }
            continue;
        }
        if (currentKey.isEmpty() || line.isEmpty() || line.startsWith(u';'))
            continue;
        const auto name = parseName(line);
        if (!name)
            continue;
        QString data = line.mid(name->equals + 1).trimmed();
        // Long byte lists may be wrapped, each line but the last ending in a backslash.
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            // "hex:01,\" followed by "02" is joined to "hex:01,02". Advancing i here keeps the
            // outer loop from reading the continuation as a line of its own. Other data is not
            // joined, since unquoted text may rightly end in a backslash.
            while (data.endsWith(u'\\') && i + 1 < lines.size()) {
                data.chop(1);
                data += lines.at(++i).trimmed();
            }
        }
        // Only a bare - deletes the value; a quoted "-" still has its quotes here and is set as
        // text.
        if (data == QLatin1String("-")) {
            Step step{Step::DeleteValue, currentKey, {}};
            step.value.name = name->name;
            steps << step;
            continue;
        }
        if (const auto value = valueFromData(name->name, data))
            steps << Step{Step::SetValue, currentKey, *value};
    }
    return steps;
}

QString RegEditText::decode(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Ask only after the result has been stored in a QString, because that is what runs the
    // conversion. Any invalid UTF-8 sequence has all the bytes read again as GB18030.
    if (utf8.hasError()) {
        QStringDecoder gb18030("GB18030");
        text = gb18030.decode(bytes);
    }
    // A byte order mark left in front would become part of the first line, which parse compares
    // with the header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
