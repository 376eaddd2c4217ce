#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

class AppSettings;

// The date and time formats of the options window. They are the installation's own settings in
// the configuration file (settings.shortdateformat, settings.timeformat), in Qt's notation; the
// time list also offers "tt", the AM/PM marker as the formats of older installations write it.
// The machine's own locale is only read.
namespace ParameterFormats {

inline const QString shortDateKey = QStringLiteral("settings.shortdateformat");
inline const QString timeKey = QStringLiteral("settings.timeformat");
inline const QString shortDatePath = QStringLiteral("/configuration/system/settings/shortdateformat");
inline const QString timePath = QStringLiteral("/configuration/system/settings/timeformat");

// The name of the machine's locale in the program's language, such as "中文（中国）" or "英语（美国）".
QString regionName(const QLocale& locale);

// The short date formats offered: the one in use first, then the locale's and the usual numeric ones.
QStringList dateFormatChoices(const QString& current, const QLocale& locale);
// The fixed list of time formats.
QStringList timeFormatChoices();

// A date format is refused when the program's date boxes could not read its text back as the same
// day (so every accepted one starts with the four-digit year); a time format when it shows no part
// of a time. Either is refused when it is longer than a format may be or holds a NUL.
bool isUsableDateFormat(const QString& format);
bool isUsableTimeFormat(const QString& format);

// The time format in use: the setting, "HH:mm:ss" when there is none.
QString currentTimeFormat(const AppSettings* settings);
QString formatTime(const QTime& time, const QString& format);
QString formatDate(const QDate& date, const QString& format);

} // namespace ParameterFormats
