/*
 * Runs the navigation's queries on the menu tables, each method building one statement, binding
 * its values and handing back the resulting recordset. For the reads that depend on the user's
 * rights, onServer() chooses between a stored procedure and the SQL written here; the other reads
 * use one statement for both backends. Procedures get the user id as raw text, while bound SQL
 * gets it through userValue(). The object keeps no results, so its methods can be called in any
 * order.
 */
#include "MenuRows.h"

#include "Database.h"

namespace {
// Decodes as UTF-8 because reportRows compares MenuType with a Chinese literal.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}
}

bool MenuRows::onServer() const
{
    return m_db.driver() == QLatin1String("pgsql");
}

QVariant MenuRows::userValue() const
{
    // The text " 42 " is bound as the number 42; a text that is no whole number, such as "u42", is
    // bound unchanged.
    bool ok = false;
    const qlonglong n = m_userId.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(m_userId);
}

Recordset MenuRows::navTreeRows(const QString& group)
{
    // The procedure takes one text with its parts joined by a semicolon: user 42 and group G give
    // "42;G". topMenuRows calls the same procedure with a module, or nothing, in second place.
    if (onServer()) {
        return m_db.Command(QStringLiteral("p_xt_menu"), Database::StoredProcedure)
            .Recordset(m_userId + QLatin1Char(';') + group);
    }
    // The parents of the active entries the user holds a right to, and of the active entries below
    // the top level that need none: one pass over the menu for both.
    return m_db
        .Command(S("SELECT menucode, menuname, systemcode, menuIsMajor, parent, menuorder FROM xt_menu"
                   " WHERE menucode IN (SELECT A.parent FROM xt_menu A LEFT JOIN su_rights B ON A.progID = B.progID"
                   " WHERE A.inActive <> 1 AND (B.id = :u OR (A.progID = 0 AND A.menulevel <> 1)))"
                   " AND menuIsMajor = 1 AND systemcode IN (SELECT systemcode FROM xt_mode WHERE systemcatalog = :g)"
                   " ORDER BY parent, menuorder, menucode"))
        .bind(QStringLiteral(":u"), userValue())
        .bind(QStringLiteral(":g"), group)
        .Recordset();
}

Recordset MenuRows::menuRow(const QString& menuCode)
{
    return m_db.Command(S("SELECT menucode, menuname, parent FROM xt_menu WHERE menucode = :c"))
        .bind(QStringLiteral(":c"), menuCode)
        .Recordset();
}

Recordset MenuRows::groupButtonRows(const QString& group)
{
    return m_db
        .Command(S("SELECT menucode, menuname, systemcode, menuIsMajor, parent, menuorder FROM xt_menu"
                   " WHERE ((menucode IN (SELECT parent FROM xt_menu) AND menuismx = 0) OR menulevel = 1)"
                   " AND menuIsMajor = 1 AND menulevel = 1"
                   " AND systemcode IN (SELECT systemcode FROM xt_mode WHERE systemcatalog = :g)"
                   " ORDER BY parent, menuorder, menucode"))
        .bind(QStringLiteral(":g"), group)
        .Recordset();
}

Recordset MenuRows::topMenuRows(const QString& module, int topLength)
{
    if (onServer()) {
        QString parameter = m_userId;
        if (!module.isEmpty())
            parameter += QLatin1Char(';') + module;
        return m_db.Command(QStringLiteral("p_xt_menu"), Database::StoredProcedure).Recordset(parameter);
    }
    // Cutting a parent code to the level-1 length finds the top menu above an entry at any depth:
    // with topLength 2, parent "0103" leads to "01". A negative length counts as 0, because
    // SQLite's substr would otherwise take characters before the start.
    return m_db
        .Command(S("SELECT * FROM xt_menu WHERE menucode IN (SELECT substr(parent, 1, :n) FROM xt_menu A"
                   " LEFT JOIN su_rights B ON A.progID = B.progID"
                   " WHERE visible = 1 AND inActive <> 1 AND id = :u)"
                   " AND menulevel = 1 ORDER BY menuorder, menucode"))
        .bind(QStringLiteral(":n"), qMax(0, topLength))
        .bind(QStringLiteral(":u"), userValue())
        .Recordset();
}

Recordset MenuRows::childMenuRows()
{
    if (onServer())
        return m_db.Command(QStringLiteral("p_xt_childmenu"), Database::StoredProcedure).Recordset(m_userId);
    // The first condition takes the entries themselves, where progID 0 needs no right. The second
    // adds the parents of usable entries deeper than level 2, so a submenu stays even if its own
    // row fails the first. Sorting by menulevel lets a caller add rows as they come.
    return m_db
        .Command(S("SELECT A.*, o.ProgType FROM (xt_menu A LEFT JOIN xt_objects o ON A.progID = o.ProgID)"
                   " LEFT JOIN su_rights B ON A.progID = B.progID"
                   " WHERE (inActive <> 1 AND menuishide <> 1 AND ((visible = 1 AND id = :u1) OR A.progID = 0)"
                   " AND menulevel <> 1)"
                   " OR menucode IN (SELECT a.parent FROM xt_menu A LEFT JOIN su_rights B ON A.progID = B.progID"
                   " WHERE visible = 1 AND inActive <> 1 AND (id = :u2 OR A.progID = 0) AND menuismx = 1"
                   " AND menulevel > 2)"
                   " ORDER BY menulevel, parent, menuorder, menucode"))
        .bind(QStringLiteral(":u1"), userValue())
        .bind(QStringLiteral(":u2"), userValue())
        .Recordset();
}

// The given code matches itself as well: "0102" compares four characters and accepts "0102" and
// "010203".
Recordset MenuRows::reportRows(const QString& menuCode)
{
    // A prefix compared as text: a LIKE on a bound pattern makes SQLite compile the statement
    // again for every value, and needs its wildcards escaped.
    return m_db
        .Command(S("SELECT menucode, menuname FROM xt_menu A WHERE inActive <> 1 AND menuismx = 1"
                   " AND menuIsMajor = 1 AND menuIsHide <> 1 AND MenuType = '报表' AND substr(menucode, 1, :n) = :p"
                   " ORDER BY parent, menuorder, menucode"))
        .bind(QStringLiteral(":n"), int(menuCode.size()))
        .bind(QStringLiteral(":p"), menuCode)
        .Recordset();
}

// Several rows may match; MenuIcons::fetch uses the first, so the lowest autoid decides.
Recordset MenuRows::pilotRow(const QString& menuCode, int type)
{
    return m_db
        .Command(S("SELECT filename, iscompress, contents, filesize FROM xt_menuPilot"
                   " WHERE type = :t AND menuCode = :c ORDER BY autoid"))
        .bind(QStringLiteral(":t"), type)
        .bind(QStringLiteral(":c"), menuCode)
        .Recordset();
}

Recordset MenuRows::pilotRows(const QStringList& menuCodes, int type)
{
    // Only placeholder names enter the SQL text, the codes themselves being bound: two codes give
    // "IN (:c0, :c1)". Both loops must number alike, since names.at(i) carries menuCodes.at(i).
    QStringList names;
    for (qsizetype i = 0; i < menuCodes.size(); ++i)
        names << QStringLiteral(":c%1").arg(i);
    SqlCommand command = m_db.Command(S("SELECT menuCode, filename, iscompress, contents, filesize FROM xt_menuPilot"
                                        " WHERE type = :t AND menuCode IN (%1) ORDER BY autoid")
                                          .arg(names.join(QStringLiteral(", "))));
    command.bind(QStringLiteral(":t"), type);
    for (qsizetype i = 0; i < menuCodes.size(); ++i)
        command.bind(names.at(i), menuCodes.at(i));
    return command.Recordset();
}

// The inner join drops menu rows whose systemcode has no row in xt_mode.
Recordset MenuRows::moduleGroupRows(int topLength)
{
    // A top-level program is known by its own row's flags (menucode is the key), with no second
    // pass over the table.
    return m_db
        .Command(S("SELECT menucode, systemcatalog, xt_menu.systemcode FROM xt_menu"
                   " INNER JOIN xt_mode ON xt_menu.systemcode = xt_mode.systemcode"
                   " WHERE (menucode IN (SELECT substr(parent, 1, :n) FROM xt_menu)"
                   " OR (xt_menu.parent = '' AND xt_menu.menuismx = 1))"
                   " ORDER BY menuorder, menucode"))
        .bind(QStringLiteral(":n"), qMax(0, topLength))
        .Recordset();
}
