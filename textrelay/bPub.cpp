/*
 * Builds the provider's two requests and judges the answer to a send. SendOnce and QueryBalance
 * post to the same path and differ by their action; only the send passes through isSentAnswer. The
 * percent-encoder works on its own.
 */
#include "bPub.h"

#include <QXmlStreamReader>

namespace textrelay {

namespace {

const QString RelayApiPath = QStringLiteral("/OpenPlatform/OpenApi");

void relayAppendByte(QString& out, uint byte)
{
    // The number is formatted in lower-case hexadecimal, so it is raised afterwards: 0xE8 gives
    // %E8.
    out += QLatin1Char('%') + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString toUTF8(const QString& szInput)
{
    QString out;
    for (qsizetype i = 0; i < szInput.size(); ++i) {
        const char16_t u = szInput.at(i).unicode();
        if (u < 0x80) {
            out += QChar(u);
        } else if (u < 0x800) {
            // For é, U+00E9, the top bits give 0xC0 + 3 and the low six 0x80 + 0x29: %C3%A9.
            relayAppendByte(out, 0xC0 + (u >> 6));
            relayAppendByte(out, 0x80 + (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < szInput.size() && szInput.at(i + 1).isLowSurrogate()) {
            // The increment consumes the low half, which would otherwise be encoded again on the
            // next pass.
            const char32_t c = QChar::surrogateToUcs4(u, szInput.at(++i).unicode());
            relayAppendByte(out, 0xF0 + (c >> 18));
            relayAppendByte(out, 0x80 + ((c >> 12) & 0x3F));
            relayAppendByte(out, 0x80 + ((c >> 6) & 0x3F));
            relayAppendByte(out, 0x80 + (c & 0x3F));
        } else {
            // Lone surrogates land here too, as three bytes.
            relayAppendByte(out, 0xE0 + (u >> 12));
            relayAppendByte(out, 0x80 + ((u >> 6) & 0x3F));
            relayAppendByte(out, 0x80 + (u & 0x3F));
        }
    }
    return out;
}

bool isSentAnswer(const QString& answer)
{
    QXmlStreamReader xml(answer);
    bool sent = false;
    bool found = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the first result counts, yet reading goes on to the end, so an answer cut off after
        // a 1 still fails through hasError.
        if (!found && xml.isStartElement() && xml.name() == QLatin1String("result")) {
            found = true;
            sent = xml.readElementText().trimmed() == QLatin1String("1");
        }
    }
    return sent && !xml.hasError();
}

ProviderAnswer SendOnce(const ProviderEndpoint& endpoint, const QString& ac, const QString& authkey,
                        const QString& cgid, const QString& text, const QString& mobiles)
{
    const QueryItems query{
        {QStringLiteral("action"), QStringLiteral("sendOnce")},
        {QStringLiteral("ac"), ac},
        {QStringLiteral("authkey"), authkey},
        {QStringLiteral("cgid"), cgid},
        {QStringLiteral("csid"), QStringLiteral("101")},
        {QStringLiteral("c"), text},
        {QStringLiteral("m"), mobiles},
    };
    return judgeSendAnswer(postProviderRequest(endpoint, RelayApiPath, query), isSentAnswer);
}

ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& ac, const QString& password)
{
    return postProviderRequest(endpoint, RelayApiPath, {{QStringLiteral("action"), QStringLiteral("getBalance")}},
                               {{QStringLiteral("ac"), ac}, {QStringLiteral("pwd"), password}});
}

} // namespace textrelay
