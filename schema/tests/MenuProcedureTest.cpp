/*
 * Builds one small menu tree with rights for two users, then checks which menu codes come back and
 * in what order. Each test runs its SQL statement through codes() and, on PostgreSQL only, the
 * stored procedure through procedure(). Both end in codesOf(), which reduces a recordset to its
 * menu codes. The two results are not compared with each other but with the same hand-worked list,
 * so a change to the rows or rights in SetUp() shifts the expectations of every test.
 */
#include <gtest/gtest.h>

#include "Database.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"
#include "UserAccounts.h"

// The menu procedures of the server must give the rows, in the order, that the file database
// reads with the statements of the program. The statements below are those statements; each
// case runs them on both backends and, on the server, the procedure too.
class MenuProcedureTest : public DbTest
{
protected:
    static constexpr int User = 41;
    static constexpr int Other = 42;

    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp() returns only from that function, so without this
        // check the code below would go on without a usable database.
        if (HasFatalFailure())
            return;
        AccountSetOptions o;
        o.adminName = QStringLiteral("boss");
        o.adminPassword = QStringLiteral("x");
        QString error;
        ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), o, &error)) << error.toStdString();
        // The menu below is the whole menu: the standard rows' menus and modules would only blur it.
        exec(QStringLiteral("DELETE FROM xt_menu"));
        exec(QStringLiteral("DELETE FROM xt_mode"));
        // Each program must end up with a single row here: the child-menu statement joins
        // xt_objects on ProgID, and a second row would double the menu entry.
        exec(QStringLiteral("DELETE FROM xt_objects WHERE ProgID IN (500005, 500013, 200021, 300001, 500099)"));

        // QX and JC share one catalogue and EQ has another, so filtering by catalogue has to
        // gather menus of several modules.
        for (const char* mode : {"('QX', '维修业务', '维修管理')", "('JC', '基础资料', '维修管理')", "('EQ', '工具', '工具管理')"})
            exec(QStringLiteral("INSERT INTO xt_mode (systemcode, systemname, systemcatalog) VALUES %1").arg(QString::fromUtf8(mode)));
        for (const char* prog : {"(500005, 100)", "(500013, 100)", "(200021, 100)", "(300001, 105)", "(500099, 101)"})
            exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType) VALUES %1").arg(QLatin1String(prog)));
        // code, parent, order, level, module, is a program, hidden, visible, switched off, program
        const char* menus[] = {
            "('10', '维修管理', '', 1, 1, 'QX', 0, 0, 1, 0, 0)",
            "('1001', '维修业务', '10', 1, 2, 'QX', 0, 0, 1, 0, 0)",
            "('100101', '维修委托', '1001', 1, 3, 'QX', 1, 0, 1, 0, 500005)",
            "('100102', '车辆结算', '1001', 2, 3, 'QX', 1, 0, 1, 0, 500013)",
            "('1002', '基础资料', '10', 2, 2, 'JC', 0, 0, 1, 0, 0)",
            "('100201', '车辆档案', '1002', 1, 3, 'JC', 1, 0, 1, 0, 200021)",
            "('1003', '停用组', '10', 3, 2, 'QX', 0, 0, 1, 0, 0)",
            "('100301', '停用程序', '1003', 1, 3, 'QX', 1, 0, 1, 1, 500099)",
            "('1004', '报表', '10', 4, 2, 'QX', 0, 0, 1, 0, 0)",
            "('100401', '子组', '1004', 1, 3, 'QX', 0, 0, 1, 0, 0)",
            "('10040101', '维修报表', '100401', 1, 4, 'QX', 1, 0, 0, 0, 500099)",
            "('20', '工具管理', '', 2, 1, 'EQ', 0, 0, 1, 0, 0)",
            "('2001', '工具单据', '20', 1, 2, 'EQ', 0, 0, 1, 0, 0)",
            "('200101', '工具借用', '2001', 1, 3, 'EQ', 1, 0, 1, 0, 300001)",
            "('200102', '工具隐藏', '2001', 2, 3, 'EQ', 1, 1, 1, 0, 300001)",
            "('30', '顶层程序', '', 0, 1, 'QX', 1, 0, 1, 0, 500005)",
        };
        // The tuples above must keep the column order named here. menuIsMajor is not listed, yet
        // the navigation statement asks for 1, so that test relies on the value the column takes
        // by itself.
        for (const char* menu : menus)
            exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode,"
                                " menuIsmx, menuishide, visible, inActive, progID) VALUES %1")
                     .arg(QString::fromUtf8(menu)));
        // The flags decide what these rights reach: 500099 stands only on a switched-off row and
        // an invisible one, 300001 on a shown row and a hidden one, and 500005 also on the
        // top-level row 30.
        for (int prog : {500005, 500099, 300001})
            ASSERT_TRUE(UserAccounts::setRights(db(), User, prog, {1}));
        // Only the other user holds these, so 100102 and 100201 must stay out of the first user's
        // lists.
        for (int prog : {200021, 500013})
            ASSERT_TRUE(UserAccounts::setRights(db(), Other, prog, {1}));
    }

    // The menu codes of the rows, in order; the statement binds the user id for :u1/:u2 and
    // the group for :g.
    QStringList codes(const QString& sql, const QString& group = QString())
    {
        SqlCommand command = db().Command(sql);
        // The top-level statement has no :u2, so its test relies on the surplus binding doing no
        // harm.
        command.bind(QStringLiteral(":u1"), User).bind(QStringLiteral(":u2"), User);
        if (!group.isEmpty())
            command.bind(QStringLiteral(":g"), group);
        return codesOf(command.Recordset());
    }
    QStringList procedure(const QString& name, const QString& parameterText)
    {
        return codesOf(db().Command(name, Database::StoredProcedure).Recordset(parameterText));
    }
    QStringList codesOf(Recordset rs)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList result;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            result << rs.Fields(QStringLiteral("menucode")).toString();
        return result;
    }
};

TEST_P(MenuProcedureTest, NavigationGroupsOfASideBarGroup)
{
    const QString sql = QStringLiteral(
        "SELECT menucode, menuname, systemcode, menuIsMajor, parent, menuorder FROM xt_menu"
        " WHERE (menucode IN (SELECT parent FROM xt_menu A LEFT JOIN su_rights B ON A.progID = B.progID"
        " WHERE inActive <> 1 AND id = :u1)"
        " OR menucode IN (SELECT a.parent FROM xt_menu A LEFT JOIN su_rights B ON A.progID = B.progID"
        " WHERE inActive <> 1 AND (id = :u2 OR A.progID = 0) AND menulevel <> 1))"
        " AND menuIsMajor = 1 AND systemcode IN (SELECT systemcode FROM xt_mode WHERE systemcatalog = :g)"
        " ORDER BY parent, menuorder");
    struct Case
    {
        QString group;
        QStringList expected;
    };
    // A group shows when an active row below it is permitted or has program 0. 1002 drops out
    // because its one program belongs to the other user, 1003 because its one program is switched
    // off. 100401 stays, since this statement does not test visible. 1004 stays because its child
    // 100401 has program 0.
    const Case cases[] = {
        {QStringLiteral("维修管理"), {"10", "1001", "1004", "100401"}},
        {QStringLiteral("工具管理"), {"20", "2001"}},
        {QStringLiteral("没有的组"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(sql, c.group), c.expected) << c.group.toStdString();
        if (isPg()) {
            EXPECT_EQ(procedure(QStringLiteral("p_xt_menu"), QStringLiteral("%1;%2").arg(User).arg(c.group)), c.expected)
                << c.group.toStdString();
        }
    }
}

TEST_P(MenuProcedureTest, TopLevelMenusOfTheMenuBar)
{
    const QString sql = QStringLiteral("SELECT * FROM xt_menu WHERE menucode IN (SELECT %1 FROM xt_menu A"
                                       " LEFT JOIN su_rights B ON A.progID = B.progID"
                                       " WHERE visible = 1 AND inActive <> 1 AND id = :u1)"
                                       " AND menulevel = 1 ORDER BY menuorder")
                            .arg(db().dialect().substr(QStringLiteral("parent"), 1, 2));
    // The first two characters of a permitted row's parent name its top menu: 100101 has parent
    // 1001 and gives 10, 200101 has parent 2001 and gives 20. Row 30 has an empty parent, so its
    // own right does not bring it in.
    const QStringList expected{"10", "20"};
    EXPECT_EQ(codes(sql), expected);
    if (isPg()) {
        EXPECT_EQ(procedure(QStringLiteral("p_xt_menu"), QString::number(User)), expected);
        // Another user sees other menus; a text that is no user id sees none.
        EXPECT_EQ(procedure(QStringLiteral("p_xt_menu"), QString::number(Other)), QStringList{"10"});
        // codesOf() also expects a valid recordset, so the empty list must come without a database
        // error.
        EXPECT_EQ(procedure(QStringLiteral("p_xt_menu"), QStringLiteral("x';--")), QStringList{});
        // The level-1 code length follows the menu-code scheme.
        exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '4' WHERE item_code = 'menubm'"));
        // With length 4 the parents yield 1001 and 2001, which are level-2 codes, so no level-1
        // row matches. This check stands last because the changed setting would break the ones
        // above.
        EXPECT_EQ(procedure(QStringLiteral("p_xt_menu"), QString::number(User)), QStringList{});
    }
}

TEST_P(MenuProcedureTest, MenuBarRowsBelowTheTopLevel)
{
    const QString sql = QStringLiteral(
        "SELECT A.*, o.ProgType FROM (xt_menu A LEFT JOIN xt_objects o ON A.ProgID = o.ProgID)"
        " LEFT JOIN su_rights B ON A.progID = B.progID"
        " WHERE (inActive <> 1 AND menuishide <> 1 AND ((visible = 1 AND id = :u1) OR A.progID = 0) AND menulevel <> 1)"
        " OR menucode IN (SELECT a.parent FROM xt_menu A LEFT JOIN su_rights B ON A.progID = B.progID"
        " WHERE visible = 1 AND inActive <> 1 AND (id = :u2 OR A.progID = 0) AND menuismx = 1 AND menulevel > 2)"
        " ORDER BY menulevel, parent, menuorder");
    // Rows with program 0 need no right, so 1002 and 1003 appear here although nothing under them
    // can be opened. 10040101 is missing as invisible, 200102 as hidden and 30 as level 1. Sorting
    // by level first puts 2001 before 100101.
    const QStringList expected{"1001", "1002", "1003", "1004", "2001", "100101", "100401", "200101"};
    EXPECT_EQ(codes(sql), expected);
    if (isPg()) {
        Recordset rows = db().Command(QStringLiteral("p_xt_childmenu"), Database::StoredProcedure)
                             .Recordset(QString::number(User));
        EXPECT_EQ(codesOf(rows), expected);
        // The codes alone would not show a lost join: 100 is the ProgType that SetUp() gave
        // program 500005 in xt_objects.
        ASSERT_TRUE(rows.Find(QStringLiteral("menucode = '100101'")));
        EXPECT_EQ(rows.Fields(QStringLiteral("progtype")).toInt(), 100);
        EXPECT_EQ(rows.Fields(QStringLiteral("menuIsmx")).toInt(), 1);
    }
}

GD_INSTANTIATE_DB_TEST(MenuProcedureTest);
