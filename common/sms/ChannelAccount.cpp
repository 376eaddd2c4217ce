#include "ChannelAccount.h"

#include "ChannelProvider.h"
#include "JsonReader.h"
#include "ProviderRequest.h"
#include "cStringBuilder.h"

namespace {

QString channelEscaped(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return value;
}

void channelAppendMember(cStringBuilder& text, const char* key, const QString& value, bool last)
{
    text.Append(QStringLiteral(" %1:'").arg(QLatin1String(key)));
    text.Append(channelEscaped(value));
    text.Append(last ? QStringLiteral("'") : QStringLiteral("',"));
}

} // namespace

QString ChannelAccount::settingsText(const ChannelProvider& provider) const
{
    cStringBuilder text;
    text.Append(QStringLiteral("{"));
    channelAppendMember(text, "name", name, false);
    channelAppendMember(text, "password", password, false);
    channelAppendMember(text, "service", service, false);
    channelAppendMember(text, "sign", sign, !provider.hasChannel);
    if (provider.hasChannel)
        channelAppendMember(text, "channel", channel, true);
    text.Append(QStringLiteral("}"));
    return text.toString();
}

bool ChannelAccount::readSettingsText(const QString& text, const ChannelProvider& provider, QString* error)
{
    if (text.isEmpty())
        return true;
    const QVariant read = ReadJson(text);
    // The reader keeps what it read up to a failure; an account read only in part would send with
    // the wrong values, so any failure refuses the whole text. The first line says where it broke.
    const QString failures = JsonErrors();
    if (read.metaType() != QMetaType::fromType<JsonObject>() || !failures.isEmpty()) {
        // Cut to what a message box shows on one line.
        *error = QStringLiteral("短信发送参数不是有效的设置：")
                 + readableAnswer(failures.section(QLatin1String("\r\n"), 0, 0), 60);
        return false;
    }
    const JsonObject members = read.value<JsonObject>();
    name = members.text(QStringLiteral("name"));
    password = members.text(QStringLiteral("password"));
    service = members.text(QStringLiteral("service"));
    sign = members.text(QStringLiteral("sign"));
    if (provider.hasChannel)
        channel = members.text(QStringLiteral("channel"));
    return true;
}
