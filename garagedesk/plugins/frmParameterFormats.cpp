#include "frmParameterFormats.h"

#include "AppSettings.h"
#include "EditTextRules.h"
#include "ValueConverter.h"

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

} // namespace

namespace ParameterFormats {

QString regionName(const QLocale& locale)
{
    const QString language = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (language.isEmpty())
        return locale.name();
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
