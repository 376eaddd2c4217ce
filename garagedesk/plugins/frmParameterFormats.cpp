#include "frmParameterFormats.h"

#include "AppSettings.h"
#include "EditTextRules.h"
#include "ValueConverter.h"

#include <QHash>
#include <QVariant>

namespace {

// The longest short date or time format the older installations accepted.
constexpr int longestParameterFormat = 80;

// A format the configuration file keeps as typed: not empty, not past the longest one, and no
// NUL, where the stored text would end.
bool fitsTheConfiguration(const QString& format)
{
    return !format.trimmed().isEmpty() && format.size() <= longestParameterFormat && !format.contains(QChar(0));
}

// Qt writes the AM/PM marker "AP"; "t" would be the time zone.
QString qtTimeFormat(QString format)
{
    format.replace(QLatin1String("tt"), QLatin1String("AP"));
    return format;
}

// The names the program's language gives the languages and territories a shop's machine is likely
// set to; any other is named by its code.
QString languageName(QLocale::Language language)
{
    static const QHash<QLocale::Language, QString> names = {
        {QLocale::Chinese, QStringLiteral("中文")},        {QLocale::English, QStringLiteral("英语")},
        {QLocale::Japanese, QStringLiteral("日语")},       {QLocale::Korean, QStringLiteral("韩语")},
        {QLocale::German, QStringLiteral("德语")},         {QLocale::French, QStringLiteral("法语")},
        {QLocale::Russian, QStringLiteral("俄语")},        {QLocale::Spanish, QStringLiteral("西班牙语")},
        {QLocale::Portuguese, QStringLiteral("葡萄牙语")}, {QLocale::Italian, QStringLiteral("意大利语")},
        {QLocale::Vietnamese, QStringLiteral("越南语")},   {QLocale::Thai, QStringLiteral("泰语")},
        {QLocale::Malay, QStringLiteral("马来语")},        {QLocale::Indonesian, QStringLiteral("印度尼西亚语")},
        {QLocale::Mongolian, QStringLiteral("蒙古语")},    {QLocale::Tibetan, QStringLiteral("藏语")},
        {QLocale::Uyghur, QStringLiteral("维吾尔语")},     {QLocale::Arabic, QStringLiteral("阿拉伯语")},
    };
    return names.value(language);
}

QString territoryName(QLocale::Territory territory)
{
    static const QHash<QLocale::Territory, QString> names = {
        {QLocale::China, QStringLiteral("中国")},           {QLocale::Taiwan, QStringLiteral("中国台湾")},
        {QLocale::HongKong, QStringLiteral("中国香港")},    {QLocale::Macao, QStringLiteral("中国澳门")},
        {QLocale::Singapore, QStringLiteral("新加坡")},     {QLocale::Malaysia, QStringLiteral("马来西亚")},
        {QLocale::UnitedStates, QStringLiteral("美国")},    {QLocale::UnitedKingdom, QStringLiteral("英国")},
        {QLocale::Canada, QStringLiteral("加拿大")},        {QLocale::Australia, QStringLiteral("澳大利亚")},
        {QLocale::Japan, QStringLiteral("日本")},           {QLocale::SouthKorea, QStringLiteral("韩国")},
        {QLocale::Germany, QStringLiteral("德国")},         {QLocale::France, QStringLiteral("法国")},
        {QLocale::Russia, QStringLiteral("俄罗斯")},        {QLocale::Spain, QStringLiteral("西班牙")},
        {QLocale::Vietnam, QStringLiteral("越南")},         {QLocale::Thailand, QStringLiteral("泰国")},
        {QLocale::Indonesia, QStringLiteral("印度尼西亚")}, {QLocale::Mongolia, QStringLiteral("蒙古")},
    };
    return names.value(territory);
}

} // namespace

namespace ParameterFormats {

// A machine without a locale of its own (the "C" or "POSIX" locale) writes dates and times in the
// plain numeric forms.
QString regionName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("未设置（使用默认格式）");
    QString language = languageName(locale.language());
    if (language.isEmpty())
        language = QStringLiteral("其他语言 %1").arg(QLocale::languageToCode(locale.language()));
    const QString territory = territoryName(locale.territory());
    if (territory.isEmpty() && locale.territory() != QLocale::AnyTerritory)
        return language + QStringLiteral("（") + QLocale::territoryToCode(locale.territory()) + QStringLiteral("）");
    return territory.isEmpty() ? language : language + QStringLiteral("（") + territory + QStringLiteral("）");
}

QStringList dateFormatChoices(const QString& current, const QLocale& locale)
{
    QStringList choices;
    const QStringList candidates = {current,
                                    locale.dateFormat(QLocale::ShortFormat),
                                    QStringLiteral("yyyy-MM-dd"),
                                    QStringLiteral("yyyy/M/d"),
                                    QStringLiteral("yyyy/MM/dd"),
                                    QStringLiteral("yyyy-M-d")};
    for (const QString& format : candidates) {
        if (isUsableDateFormat(format) && !choices.contains(format))
            choices.append(format);
    }
    return choices;
}

QStringList timeFormatChoices()
{
    return {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("tt hh:mm:ss"),
            QStringLiteral("tt h:mm:ss")};
}

// A date the program proposes in a box (a follow-up's planned day) is read back from the box's
// text when it is saved: a format whose text the date boxes cannot read would leave such a window
// unable to save, so it is refused.
bool isUsableDateFormat(const QString& format)
{
    if (!fitsTheConfiguration(format))
        return false;
    for (const QDate& day : {QDate(2001, 2, 3), QDate(2012, 11, 24)}) {
        const QString text = formatDate(day, format);
        if (EditTextRules::parseDate(text, false).date() != day || ValueConverter::toDateTime(text).date() != day)
            return false;
    }
    return true;
}

bool isUsableTimeFormat(const QString& format)
{
    if (!fitsTheConfiguration(format))
        return false;
    return formatTime(QTime(1, 2, 3), format) != formatTime(QTime(13, 14, 15), format);
}

QString currentTimeFormat(const AppSettings* settings)
{
    const QString stored = settings ? settings->Item(timeKey).toString().trimmed() : QString();
    return stored.isEmpty() ? QStringLiteral("HH:mm:ss") : stored;
}

QString formatTime(const QTime& time, const QString& format)
{
    return QLocale::system().toString(time, qtTimeFormat(format));
}

QString formatDate(const QDate& date, const QString& format)
{
    return QLocale::system().toString(date, format);
}

} // namespace ParameterFormats
