#include "LegacyText.h"

#include <QStringDecoder>

namespace {

// Stateless, so that a sequence cut off at the end counts as invalid too.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
}

}  // namespace

bool LegacyText::isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder = utf8Decoder();
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString LegacyText::decode(const QByteArray& bytes)
{
    QStringDecoder utf8 = utf8Decoder();
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeGb18030(bytes);
}

QString LegacyText::decodeGb18030(const QByteArray& bytes)
{
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return QString::fromUtf8(bytes);  // Qt without ICU: keep what can be read
    return gb.decode(bytes);
}
