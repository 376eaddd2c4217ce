#include "ConnectionSettings.h"

#include <QStringList>

namespace {

// libpq's key=value text: values may be single-quoted, with backslash escapes inside.
QList<QPair<QString, QString>> parseKeyValues(const QString& text)
{
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const int keyStart = i;
        while (i < n && text.at(i) != QLatin1Char('=') && !text.at(i).isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n || text.at(i) != QLatin1Char('='))
            break;
        ++i;
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value.append(text.at(i++));
            }
            ++i;
        } else {
            while (i < n && !text.at(i).isSpace()) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value.append(text.at(i++));
            }
        }
        pairs.append({key, value});
    }
    return pairs;
}

} // namespace

ConnectionSettings ConnectionSettings::fromPgEnv(const QString& keyValues, const QString& database)
{
    ConnectionSettings s;
    s.driver = QStringLiteral("pgsql");
    QStringList rest;
    for (const auto& [key, value] : parseKeyValues(keyValues)) {
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("passfile"))
            s.passfile = value;
        else
            rest << key + QLatin1Char('=') + value;
    }
    s.options = rest.join(QLatin1Char(';'));
    if (!database.isEmpty())
        s.database = database;
    return s;
}

QString ConnectionSettings::serverOptions() const
{
    static const QList<QPair<QString, QString>> limits{
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},   {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("30")},   {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},   {QStringLiteral("tcp_user_timeout"), QStringLiteral("60000")},
    };
    QStringList given;
    for (const auto& [key, value] : optionPairs(options))
        given << key;
    QStringList parts;
    for (const auto& [key, value] : limits) {
        if (!given.contains(key))
            parts << key + QLatin1Char('=') + value;
    }
    if (!options.isEmpty())
        parts << options;
    return parts.join(QLatin1Char(';'));
}

QList<QPair<QString, QString>> ConnectionSettings::optionPairs(const QString& options)
{
    QString text = options;
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    return parseKeyValues(text);
}
