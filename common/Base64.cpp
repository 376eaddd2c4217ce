/*
 * Turns Base64 text into bytes, then into GB18030 text or a file. The QString entry points go
 * through decodeString, which rules out non-ASCII characters before Base64Decode validates the
 * digits and unpacks them. Failure travels back as false, and each caller turns it into empty
 * text, the unchanged input or no file.
 */
#include "Base64.h"

#include "AtomicFile.h"
#include "LegacyText.h"

namespace {

const QLatin1String mimePrefix("=?gb2312?B?");

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool decodeString(const QString& text, QByteArray& out)
{
    // Base64 is ASCII; anything wider cannot be part of it.
    for (const QChar ch : text) {
        if (ch.unicode() > 127) {
            out.clear();
            return false;
        }
    }
    return Base64Decode(text.toLatin1(), out);
}

}  // namespace

bool Base64Decode(const QByteArray& text, QByteArray& out)
{
    // Cleared before anything is read, so each failing return leaves it empty. The two arguments
    // must be different objects, or this would wipe the input.
    out.clear();
    QByteArray digits;
    digits.reserve(text.size());
    int pads = 0;
    for (const char c : text) {
        if (isBlank(c))
            continue;
        if (c == '=') {
            ++pads;
            continue;
        }
        if (pads > 0 || sextet(c) < 0)
            return false;  // a digit after a pad, or no Base64 digit at all
        digits.append(c);
    }
    // One left-over digit carries 6 bits, too few for a byte. Pads may be missing but not
    // excessive: "QUI" and "QUI=" pass, "QUI==" (3 + 2 > 4) does not.
    const qsizetype rest = digits.size() % 4;
    if (pads > 2 || rest == 1 || (pads > 0 && (rest == 0 || rest + pads > 4)))
        return false;

    out.reserve(digits.size() / 4 * 3 + 2);
    quint32 bits = 0;
    int held = 0;
    for (const char c : digits) {
        // For "QUI=" the values 16, 20, 8 bring held to 12, emitting 0x41, then from 4 to 10,
        // emitting 0x42; the last 2 bits are dropped. Old bits shifted off the top were already
        // emitted.
        bits = (bits << 6) | quint32(sextet(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.append(char((bits >> held) & 0xFF));
        }
    }
    return true;
}

QString Base64DecodeText(const QString& text)
{
    QByteArray bytes;
    if (text.isEmpty() || !decodeString(text, bytes))
        return {};
    return LegacyText::decodeGb18030(bytes);
}

QString DecodeMimeWord(const QString& text)
{
    // The length test keeps the count passed to mid from going negative.
    if (!text.startsWith(mimePrefix, Qt::CaseSensitive) || text.size() < mimePrefix.size() + 2)
        return text;
    QByteArray bytes;
    if (!decodeString(text.mid(mimePrefix.size(), text.size() - mimePrefix.size() - 2), bytes))
        return text;
    return LegacyText::decodeGb18030(bytes);
}

bool Base64ToFile(const QString& path, const QString& text)
{
    QByteArray bytes;
    if (text.isEmpty() || !decodeString(text, bytes))
        return false;
    return AtomicFile::write(path, bytes);
}
