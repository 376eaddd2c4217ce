#include "JsonReader.h"

#include "cStringBuilder.h"

namespace {

const QString JsonNotANumber = QStringLiteral("Type mismatch");
const QString JsonOutOfRange = QStringLiteral("Overflow");
const QString JsonKeyPresent = QStringLiteral("Key already present");
const QString JsonNoValue = QStringLiteral("Invalid value");
const QString JsonTooDeep = QStringLiteral("Too deeply nested");
const QLatin1String JsonLineEnd("\r\n");

thread_local QString jsonFailureText;

// One reading of a text. `raised` holds the description of a failure that ends the object or
// list being read and every one enclosing it; the lines of all failures go to jsonFailureText.
class JsonScan
{
public:
    explicit JsonScan(const QString& text) : s(text) {}

    QVariant readTop()
    {
        skipBlanks();
        if (ch() == QLatin1Char('{'))
            return readObject();
        if (ch() == QLatin1Char('['))
            return readArray();
        jsonFailureText = QStringLiteral("Invalid JSON");
        return {};
    }

private:
    QChar ch() const { return at < s.size() ? s.at(at) : QChar(); }
    bool atEnd() const { return at >= s.size(); }
    QString position() const { return QString::number(at + 1); }
    // A failure line: `head` and `tail` (a piece of the text, taken no further than the failure
    // text's room), then CR LF. Past the limit nothing more is added.
    static void addLine(QStringView head, QStringView tail = {})
    {
        qsizetype room = JsonMaxFailureText - jsonFailureText.size();
        if (room <= 0)
            return;
        jsonFailureText += head.left(room);
        room -= qMin(room, head.size());
        jsonFailureText += tail.left(room);
        jsonFailureText += JsonLineEnd;
    }

    void skipBlanks();
    QVariant readValue();
    QVariant readObject();
    // Past a separator to the next member; false at the closing character or the end of the text.
    bool nextMember(QChar close);
    QVariant readArray();
    QString readKey();
    QVariant readString();
    QVariant readNumber();
    QVariant readBoolean();
    QVariant readNull();
    bool nextIsContainer()
    {
        skipBlanks();
        return ch() == QLatin1Char('{') || ch() == QLatin1Char('[');
    }
    // One level deeper for an object or list; past the limit the reading ends there, as for any
    // failure that ends a value.
    bool enter()
    {
        if (depth >= JsonMaxNesting) {
            raised = JsonTooDeep;
            return false;
        }
        ++depth;
        return true;
    }

    const QString& s;
    qsizetype at = 0;
    int depth = 0;
    QString raised;
};

void JsonScan::skipBlanks()
{
    bool start = false;
    bool comment = false;
    bool inBlock = false;
    for (; !atEnd(); ++at) {
        const QChar c = ch();
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (!inBlock)
                comment = start = false;
        } else if (c == QLatin1Char('\t') || c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')')) {
        } else if (c == QLatin1Char('/')) {
            if (!inBlock) {
                if (start) {
                    comment = true;
                    start = false;
                } else {
                    start = true;
                    comment = inBlock = false;
                }
            } else if (start) {
                start = comment = inBlock = false;
            }
        } else if (c == QLatin1Char('*')) {
            if (start) {
                comment = inBlock = true;
                start = false;
            } else {
                start = true;
            }
        } else if (!comment) {
            return;
        }
    }
}

QVariant JsonScan::readValue()
{
    skipBlanks();
    const QChar c = ch();
    if (c == QLatin1Char('{'))
        return readObject();
    if (c == QLatin1Char('['))
        return readArray();
    if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        return readString();
    if (c == QLatin1Char('t') || c == QLatin1Char('f'))
        return readBoolean();
    if (c == QLatin1Char('n'))
        return readNull();
    return readNumber();
}

bool JsonScan::nextMember(QChar close)
{
    skipBlanks();
    if (ch() == close) {
        ++at;
        return false;
    }
    if (ch() == QLatin1Char(',')) {
        ++at;
        skipBlanks();
    } else if (atEnd()) {
        addLine(QString(QStringLiteral("Missing '") + close + QStringLiteral("': ")), QStringView(s).right(20));
        return false;
    }
    return true;
}

QVariant JsonScan::readObject()
{
    if (!enter())
        return {};
    JsonObject dict;
    ++at;
    for (;;) {
        if (!nextMember(QLatin1Char('}')))
            break;
        const QString key = readKey();
        const bool nested = nextIsContainer();
        const QVariant value = readValue();
        if (!raised.isEmpty()) {
            // A nested object or list keeps what it read before the failure; one refused for
            // its depth was never read.
            if (nested && value.isValid())
                dict.add(key, value);
        } else if (!dict.add(key, value)) {
            raised = JsonKeyPresent;
        }
        if (!raised.isEmpty()) {
            addLine(QString(raised + QStringLiteral(": ")), key);
            break;
        }
    }
    --depth;
    return QVariant::fromValue(dict);
}

QVariant JsonScan::readArray()
{
    if (!enter())
        return {};
    QVariantList list;
    ++at;
    for (;;) {
        if (!nextMember(QLatin1Char(']')))
            break;
        const bool nested = nextIsContainer();
        const qsizetype valueStart = at;
        const QVariant value = readValue();
        // A word that is no value (a Boolean or null that failed) leaves the position where it
        // was; the next round would read it again, for ever. An object always moves on, since
        // its key takes up what it finds.
        if (raised.isEmpty() && at == valueStart && !atEnd())
            raised = JsonNoValue;
        if (raised.isEmpty() || (nested && value.isValid()))
            list.append(value);
        if (!raised.isEmpty()) {
            addLine(QString(raised + QStringLiteral(": ")), QStringView(s).mid(at, 20));
            break;
        }
    }
    --depth;
    return list;
}

QString JsonScan::readKey()
{
    skipBlanks();
    QString key;
    bool inDouble = false;
    bool inSingle = false;
    while (!atEnd()) {
        const QChar c = ch();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            bool& flag = c == QLatin1Char('"') ? inDouble : inSingle;
            flag = !flag;
            ++at;
            if (!flag) {
                skipBlanks();
                if (ch() != QLatin1Char(':')) {
                    addLine(QString(QStringLiteral("Invalid Key at position ") + position() + QStringLiteral(" : ")), key);
                    return key;
                }
            }
        } else if (c == QLatin1Char(':')) {
            ++at;
            if (!inDouble && !inSingle)
                return key;
            key += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char(' ')) {
            ++at;
        } else {
            key += c;
            ++at;
        }
    }
    return key;
}

// The code unit of the leading hexadecimal digits of four characters ("00zz" is 0).
QChar jsonEscapedUnit(QStringView four)
{
    ushort unit = 0;
    for (QChar c : four) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            break;
        unit = ushort(unit * 16 + digit);
    }
    return QChar(unit);
}

QVariant JsonScan::readString()
{
    skipBlanks();
    const QChar quote = ch();
    ++at;
    cStringBuilder text;
    while (!atEnd()) {
        const QChar c = ch();
        if (c == quote) {
            ++at;
            break;
        }
        if (c != QLatin1Char('\\')) {
            text.Append(QString(c));
            ++at;
            continue;
        }
        ++at;
        if (atEnd())
            break;
        const QChar e = ch();
        const ushort u = e.unicode();
        if (u == '"' || u == '\\' || u == '/' || u == '\'') {
            text.Append(QString(e));
        } else if (u == 'b' || u == 'f' || u == 'n' || u == 'r' || u == 't') {
            const char plain = u == 'b' ? '\b' : u == 'f' ? '\f' : u == 'n' ? '\n' : u == 'r' ? '\r' : '\t';
            text.Append(QString(QLatin1Char(plain)));
        } else if (u == 'u') {
            text.Append(QString(jsonEscapedUnit(QStringView(s).mid(at + 1, 4))));
            at = qMin<qsizetype>(at + 4, s.size());
        } else {
            continue;  // the backslash is dropped; the character reads as an ordinary one
        }
        ++at;
    }
    return text.toString();
}

QVariant JsonScan::readNumber()
{
    skipBlanks();
    QString digits;
    for (;; ++at) {
        if (atEnd())
            return {};
        if (!QStringLiteral("+-0123456789.eE").contains(ch()))
            break;
        digits += ch();
    }
    JsonDecimal::Status status = JsonDecimal::Ok;
    const JsonDecimal value = JsonDecimal::parse(digits, &status);
    if (status != JsonDecimal::Ok) {
        raised = status == JsonDecimal::OutOfRange ? JsonOutOfRange : JsonNotANumber;
        return {};
    }
    return QVariant::fromValue(value);
}

QVariant JsonScan::readBoolean()
{
    skipBlanks();
    if (QStringView(s).mid(at, 4) == QLatin1String("true")) {
        at += 4;
        return true;
    }
    if (QStringView(s).mid(at, 5) == QLatin1String("false")) {
        at += 5;
        return false;
    }
    addLine(QString(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : ")),
            QStringView(s).mid(at));
    return false;
}

QVariant JsonScan::readNull()
{
    skipBlanks();
    if (QStringView(s).mid(at, 4) == QLatin1String("null")) {
        at += 4;
        return QVariant::fromValue(nullptr);
    }
    addLine(QString(QStringLiteral("Invalid null value at position ") + position() + QStringLiteral(" : ")),
            QStringView(s).mid(at));
    return {};
}

} // namespace

QVariant ReadJson(const QString& text)
{
    jsonFailureText.clear();
    JsonScan scan(text);
    return scan.readTop();
}

QString JsonErrors()
{
    return jsonFailureText;
}
