#include "SystemSettings.h"

#include "Database.h"

Setting SystemSettings::read(const QString& key, const QString& section) const
{
    if (!m_db)
        return Setting(section, key, QString(), QString(), false);
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT item_value, item_text FROM xt_accinformation"
                                                  " WHERE lower(system_code) = :section AND lower(item_code) = :key"))
                         .bind(QStringLiteral(":section"), section.trimmed().toLower())
                         .bind(QStringLiteral(":key"), key.trimmed().toLower())
                         .Recordset();
    if (!rs.isValid() || rs.Eof())
        return Setting(section, key, QString(), QString(), false);
    return Setting(section, key, rs.Fields(0).toString(), rs.Fields(1).toString(), true);
}

ModuleInfo SystemSettings::module(const QString& moduleCode) const
{
    QString section = moduleCode.trimmed();
    if (!read(QStringLiteral("period"), section).Exists())
        section = QStringLiteral("system");
    auto number = [&](const char* key) { return leadingNumber(read(QString::fromLatin1(key), section).Value()); };
    return ModuleInfo(moduleCode, number("period"), number("jzperiod"), number("jzdate"));
}

int SystemSettings::leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    const int digitsStart = i;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    if (i == digitsStart)
        return 0;
    bool ok = false;
    const int value = t.left(i).toInt(&ok);
    return ok ? value : 0;
}
