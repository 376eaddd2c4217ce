/*
 * Answers a setting either with its own query or, while m_holds is above zero, from a hash filled
 * by one read of the table. Snapshot objects only raise and lower that count; read does the
 * loading, and module is built on read, so it follows the same path. The cache members are mutable
 * because reading is const.
 */
#include "SystemSettings.h"

#include "Database.h"

namespace {
// The separator keeps pairs apart: without it, section "ab" with key "c" and section "a" with key
// "bc" would give the same text.
QString rowKey(const QString& section, const QString& key)
{
    QString k;
    k.reserve(section.size() + 1 + key.size());
    k.append(section).append(QChar(0x1f)).append(key);
    return k;
}
}  // namespace

void SystemSettings::setDatabase(Database* db)
{
    // The holds are kept while the rows go, so a Snapshot still held is filled again from the new
    // database at the next read.
    m_db = db;
    m_loaded = false;
    m_rows.clear();
}

Setting SystemSettings::read(const QString& key, const QString& section) const
{
    if (!m_db)
        return Setting(section, key, QString(), QString(), false);
    const QString wantedSection = section.trimmed().toLower();
    const QString wantedKey = key.trimmed().toLower();
    // When the table cannot be loaded, the read falls through to its own query, and the next one
    // tries the load again.
    if (m_holds > 0 && (m_loaded || loadSnapshot())) {
        const auto it = m_rows.constFind(rowKey(wantedSection, wantedKey));
        // A loaded set is complete, so an absent key means there is no such setting and no query
        // follows.
        if (it == m_rows.cend())
            return Setting(section, key, QString(), QString(), false);
        return Setting(section, key, it->value, it->text, true);
    }
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT item_value, item_text FROM xt_accinformation"
                                                  " WHERE lower(system_code) = :section AND lower(item_code) = :key"))
                         .bind(QStringLiteral(":section"), wantedSection)
                         .bind(QStringLiteral(":key"), wantedKey)
                         .Recordset();
    if (!rs.isValid() || rs.Eof())
        return Setting(section, key, QString(), QString(), false);
    return Setting(section, key, rs.Fields(0).toString(), rs.Fields(1).toString(), true);
}

bool SystemSettings::loadSnapshot() const
{
    // Folded by the database, as the single reads compare them; the first of equal rows answers.
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT lower(system_code), lower(item_code), item_value, item_text"
                                                  " FROM xt_accinformation"))
                         .Recordset();
    if (!rs.isValid())
        return false;
    m_rows.clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        // One look-up per row: a row that adds an entry fills it, a later equal one finds it taken.
        const qsizetype before = m_rows.size();
        Row& row = m_rows[rowKey(rs.Fields(0).toString(), rs.Fields(1).toString())];
        if (m_rows.size() != before)
            row = Row{rs.Fields(2).toString(), rs.Fields(3).toString()};
    }
    m_loaded = true;
    return true;
}

SystemSettings::Snapshot::Snapshot(const SystemSettings& settings) : m_settings(settings)
{
    ++m_settings.m_holds;
}

SystemSettings::Snapshot::~Snapshot()
{
    // With two Snapshots held, ending one takes the count from 2 to 1 and keeps the rows; ending
    // the other clears them, so later reads are fresh.
    if (--m_settings.m_holds == 0) {
        m_settings.m_loaded = false;
        m_settings.m_rows.clear();
    }
}

ModuleInfo SystemSettings::module(const QString& moduleCode) const
{
    QString section = moduleCode.trimmed();
    // The period row alone decides the section. All three numbers then come from that one section,
    // while the result keeps the module code asked for.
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
    // isDigit also accepts digits of other scripts, hence the ASCII limit. For "-12x" the digits
    // start at 1 and i stops at 3, so "-12" is converted.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    if (i == digitsStart)
        return 0;
    bool ok = false;
    const int value = t.left(i).toInt(&ok);
    // Digits beyond the range of int, such as "99999999999", give 0.
    return ok ? value : 0;
}
