/*
 * Lists the programs of the menu by building a throwaway SQLite account set with the demonstration
 * data and reading its menu table. The first call of all() does this work, and later calls share
 * the result. If the set cannot be built the list stays empty for the whole run, so byCode finds
 * nothing and the full parameter list is empty, while the list for one code does not depend on it.
 */
#include "MenuPrograms.h"

#include "AccountSetOptions.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "TestDatabase.h"

#include <cstdio>

namespace {

QList<MenuProgram> readMenu()
{
    QList<MenuProgram> programs;
    TestDatabase scratch(QStringLiteral("sqlite"));
    AccountSetOptions options;
    options.companyName = QStringLiteral("菜单");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("Menu-Pa55");
    QString error;
    SchemaBuilder builder(scratch.db());
    // The order counts: the demonstration data needs the account set, which needs a ready
    // database.
    if (!scratch.isReady() || !SchemaBuilder::createAccountSet(scratch.db(), options, &error) || !builder.applyDemo()) {
        std::fprintf(stderr, "click-through: no menu to walk: %s %s\n", qPrintable(scratch.error()),
                     qPrintable(error + builder.lastError()));
        return programs;
    }
    // The inner join drops menu rows without a program, and a NULL inActive fails the <> test, so
    // such rows are left out too.
    Recordset rows = scratch.db()
                         .Command(QStringLiteral(
                             "SELECT m.menucode, m.menuname, m.parent, m.menuishide, m.visible, o.ProgID, o.ProgType"
                             " FROM xt_menu m JOIN xt_objects o ON m.progID = o.ProgID"
                             " WHERE m.menuIsmx = 1 AND m.inActive <> 1 ORDER BY m.menucode"))
                         .Recordset();
    for (rows.MoveFirst(); rows.isValid() && !rows.Eof(); rows.MoveNext()) {
        MenuProgram program;
        // Trimmed because byCode compares codes exactly.
        program.menuCode = rows.Fields(QStringLiteral("menucode")).toString().trimmed();
        program.menuName = rows.Fields(QStringLiteral("menuname")).toString().trimmed();
        program.parentCode = rows.Fields(QStringLiteral("parent")).toString().trimmed();
        program.progId = rows.Fields(QStringLiteral("ProgID")).toInt();
        program.progType = rows.Fields(QStringLiteral("ProgType")).toInt();
        const QVariant visible = rows.Fields(QStringLiteral("visible"));
        // A NULL visible does not hide the program; without the isNull test toInt would turn it
        // into 0 and hide it.
        program.hidden = rows.Fields(QStringLiteral("menuishide")).toInt() != 0
                         || (!visible.isNull() && visible.toInt() == 0);
        programs.append(program);
    }
    return programs;
}

} // namespace

const QList<MenuProgram>& MenuPrograms::all()
{
    static const QList<MenuProgram> programs = readMenu();
    return programs;
}

MenuProgram MenuPrograms::byCode(const QString& menuCode)
{
    for (const MenuProgram& program : all()) {
        if (program.menuCode == menuCode)
            return program;
    }
    // An unknown code gives a default program with an empty menuCode and progId 0.
    return {};
}

QList<QString> MenuPrograms::parameters(const QString& menuCode)
{
    // The code is not checked against the menu, so no scratch set is built here.
    QList<QString> list;
    for (const QString& backend : TestDatabase::backends())
        list.append(backend + QLatin1Char('/') + menuCode);
    return list;
}

QList<QString> MenuPrograms::parameters()
{
    QList<QString> list;
    for (const QString& backend : TestDatabase::backends()) {
        for (const MenuProgram& program : all())
            list.append(backend + QLatin1Char('/') + program.menuCode);
    }
    return list;
}
