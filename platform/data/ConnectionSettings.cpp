#include "ConnectionSettings.h"

#include <QStringList>

namespace {

// libpq's key=value text: values may be single-quoted, with backslash escapes inside.
QList<QPair<QString, QString>> parseKeyValues(const QString& text, bool* whole = nullptr)
{
    if (whole)
        *whole = true;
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
        if (i >= n || text.at(i) != QLatin1Char('=')) {
            if (whole)
                *whole = false;
            break;
        }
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
            if (i >= n && whole)
                *whole = false;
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
    // The server's side of the same: a workstation that stops answering inside a transaction
    // (its network gone, its host asleep, its program hung) loses the transaction and its locks
    // within about a minute, and a lock another workstation holds is waited for ten seconds.
    static const QList<QPair<QString, QString>> bounds{
        {QStringLiteral("idle_in_transaction_session_timeout"), QStringLiteral("60000")},
        {QStringLiteral("tcp_keepalives_idle"), QStringLiteral("30")},
        {QStringLiteral("tcp_keepalives_interval"), QStringLiteral("10")},
        {QStringLiteral("tcp_keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("60000")},
        {QStringLiteral("lock_timeout"), QStringLiteral("10000")},
    };
    bool whole = true;
    const QList<QPair<QString, QString>> pairs = optionPairs(options, &whole);
    QStringList given;
    QString shopStartup;
    bool startupGiven = false;
    for (const auto& [key, value] : pairs) {
        given << key;
        if (key == QLatin1String("options")) {
            shopStartup = value;
            startupGiven = true;
        }
    }
    // libpq reads PGOPTIONS only for a connection without an options key, and every connection now
    // has one: the workstation's PGOPTIONS goes into it in the shop's place.
    if (!startupGiven)
        shopStartup = qEnvironmentVariable("PGOPTIONS");
    QStringList named;
    for (const auto& [name, value] : serverSettings(shopStartup))
        named << name;
    QStringList startup;
    for (const auto& [name, value] : bounds) {
        if (!named.contains(name))
            startup << QStringLiteral("-c ") + name + QLatin1Char('=') + value;
    }
    if (!shopStartup.trimmed().isEmpty())
        startup << shopStartup;

    QStringList parts;
    for (const auto& [key, value] : limits) {
        if (!given.contains(key))
            parts << key + QLatin1Char('=') + value;
    }
    // The shop's own options key gives way to the one that carries it with the bounds: libpq would
    // take the last of two, and nothing is passed twice. Text that libpq cannot read goes to it as
    // the shop wrote it, so that the connection is refused in libpq's words and nothing the shop
    // set (an sslmode) is left out unseen.
    if (startupGiven && whole) {
        for (const auto& [key, value] : pairs) {
            if (key != QLatin1String("options"))
                parts << key + QLatin1Char('=') + quoted(value);
        }
    } else if (!options.isEmpty()) {
        parts << options;
    }
    parts << QStringLiteral("options=") + quoted(startup.join(QLatin1Char(' ')));
    return parts.join(QLatin1Char(';'));
}

QList<QPair<QString, QString>> ConnectionSettings::serverSettings(const QString& startupOptions)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < startupOptions.size(); ++i) {
        QChar c = startupOptions.at(i);
        if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < startupOptions.size())
            c = startupOptions.at(++i);
        word.append(c);
        inWord = true;
    }
    if (inWord)
        words << word;

    QList<QPair<QString, QString>> settings;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString setting;
        if (words.at(i) == QLatin1String("-c") && i + 1 < words.size())
            setting = words.at(++i);
        else if (words.at(i).startsWith(QLatin1String("--")))
            setting = words.at(i).mid(2);
        else if (words.at(i).startsWith(QLatin1String("-c")))
            setting = words.at(i).mid(2);
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        settings.append({setting.left(equals).toLower().replace(QLatin1Char('-'), QLatin1Char('_')), setting.mid(equals + 1)});
    }
    return settings;
}

QString ConnectionSettings::quoted(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QList<QPair<QString, QString>> ConnectionSettings::optionPairs(const QString& options, bool* whole)
{
    QString text = options;
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    return parseKeyValues(text, whole);
}
