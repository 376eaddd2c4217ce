#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AccountLists.h"
#include "AccountListsTestFile.h"
#include "AccountSetFixture.h"
#include "NewAccountTool.h"
#include "ProgramAttributes.h"

// A shop's lists as the account-set tool brings them in and writes them out, on each backend, on a
// set made without the demonstration.
class AccountListsTest : public AccountSetFixture
{
protected:
    QString file(const QString& name, const QByteArray& bytes) { return writtenFile(m_dir, name, bytes); }

    bool import(const QString& path)
    {
        m_error.clear();
        QString detail;
        const bool done = AccountLists::importFile(db(), path, &m_counts, &m_error, &detail);
        EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
        return done;
    }

    // Every row of every list.
    QList<QList<QStringList>> lists()
    {
        return {everyRow(db(), QStringLiteral("pdmbm"), QStringLiteral("部门ID")),
                everyRow(db(), QStringLiteral("pdmgy"), QStringLiteral("雇员ID")),
                everyRow(db(), QStringLiteral("pdmjldw"), QStringLiteral("计量单位ID")),
                everyRow(db(), QStringLiteral("pdmsjzd"), QStringLiteral("ID")),
                everyRow(db(), QStringLiteral("xt_billattribute"), QStringLiteral("autoid"),
                         QStringLiteral("WHERE attribute = '单据性质'"))};
    }

    QStringList column(const QString& sql)
    {
        QStringList values;
        Recordset rs = db().Command(sql).Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int c = 0; c < rs.FieldCount(); ++c)
                fields << ValueConverter::ToText(rs.Fields(c));
            values << fields.join(QLatin1Char('|'));
        }
        return values;
    }

    QTemporaryDir m_dir;
    AccountLists::Counts m_counts;
    QString m_error;
};

// Every kind lands where the forms read it; the same file twice, or the set's own export, changes
// nothing; a later file changes the entries it names, in their rows, and deletes nothing.
TEST_P(AccountListsTest, ImportsEveryKindWhereTheFormsReadIt)
{
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), shopLists()))) << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 17);
    EXPECT_EQ(column(QStringLiteral("SELECT 部门名称, 组织类型 FROM pdmbm ORDER BY 部门ID")),
              (QStringList{"机修车间|1", "财务部, 总部|1", "配件仓库|2"}));
    EXPECT_EQ(column(QStringLiteral("SELECT A.雇员编号, A.姓名, B.部门名称, A.电话号码, A.是否停用 FROM pdmgy A"
                                    " LEFT JOIN pdmbm B ON A.部门ID = B.部门ID ORDER BY A.雇员ID")),
              (QStringList{"E01|王师傅|机修车间|13800000001|0", "|李会计|财务部, 总部|0571-1234|0", "E03|赵离职|机修车间||1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 计量单位编码, 计量单位 FROM pdmjldw ORDER BY 计量单位ID")),
              (QStringList{"01|个", "|升"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 类型, 代码, 名称 FROM pdmsjzd ORDER BY ID")),
              (QStringList{"车名|01|大众", "车型||帕萨特\n领驭", "颜色||白色", "车辆类型||小型轿车", "维修类型|01|保养",
                           "工艺||更换", "性质||维修", "回访方式||电话回访"}));
    // The natures are offered by the forms that pick them, each asking for its own program.
    for (const int program : {500012, 500058, 320020}) {
        Recordset natures = ProgramAttributes(db(), program).items(QStringLiteral("单据性质"));
        natures.MoveFirst();
        ASSERT_EQ(natures.RecordCount(), 1) << program;
        EXPECT_EQ(natures.Fields(QStringLiteral("caption")).toString(), QStringLiteral("返修")) << program;
        EXPECT_EQ(natures.Fields(QStringLiteral("code")).toString(), QStringLiteral("02")) << program;
    }

    const QList<QList<QStringList>> imported = lists();
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), shopLists()))) << m_error.toStdString();
    EXPECT_EQ(m_counts.added + m_counts.changed, 0);
    EXPECT_EQ(m_counts.unchanged, 17);
    EXPECT_EQ(lists(), imported);

    const QString exported = m_dir.filePath(QStringLiteral("export.csv"));
    int entries = 0;
    QString error;
    QString detail;
    ASSERT_TRUE(AccountLists::exportFile(db(), exported, &entries, &error, &detail)) << error.toStdString();
    EXPECT_EQ(entries, 17);
    // A file a spreadsheet opens as the import reads it: the byte-order mark, the header, a field
    // with a comma or a line break quoted, a stopped employee 是, a nature once.
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF类型,名称,编号,部门,电话,停用\r\n")) << bytes.left(60).toStdString();
    for (const char* line : {"\r\n部门,\"财务部, 总部\",,,,\r\n", "\r\n仓库,配件仓库,,,,\r\n",
                             "\r\n员工,李会计,,\"财务部, 总部\",0571-1234,否\r\n", "\r\n员工,赵离职,E03,机修车间,,是\r\n",
                             "\r\n车型,\"帕萨特\n领驭\",,,,\r\n", "\r\n单据性质,返修,02,,,\r\n"})
        EXPECT_EQ(bytes.count(line), 1) << line;
    ASSERT_TRUE(import(exported)) << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 17);
    EXPECT_EQ(lists(), imported);

    ASSERT_TRUE(import(file(QStringLiteral("later.csv"),
                            "类型,名称,编号,部门,电话,停用\n"
                            "员工,王建国,E01,\"财务部, 总部\",13900000009,是\n"  // by its number: renamed
                            "员工,李会计,E02,机修车间,,\n"                        // by its name: takes a number
                            "计量单位,升,05\n"
                            "部门,钣喷车间\n")))
        << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 1);
    EXPECT_EQ(m_counts.changed, 3);
    EXPECT_EQ(column(QStringLiteral("SELECT A.雇员ID, A.雇员编号, A.姓名, B.部门名称, A.电话号码, A.是否停用 FROM pdmgy A"
                                    " LEFT JOIN pdmbm B ON A.部门ID = B.部门ID ORDER BY A.雇员ID")),
              (QStringList{imported.at(1).at(0).at(0).section(QLatin1Char('='), 1) + "|E01|王建国|财务部, 总部|13900000009|1",
                           imported.at(1).at(1).at(0).section(QLatin1Char('='), 1) + "|E02|李会计|机修车间||0",
                           imported.at(1).at(2).at(0).section(QLatin1Char('='), 1) + "|E03|赵离职|机修车间||1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 计量单位编码, 计量单位 FROM pdmjldw ORDER BY 计量单位ID")),
              (QStringList{"01|个", "05|升"}));
    EXPECT_EQ(lists().at(0).size(), 4);
}

// One row the set cannot take refuses the whole file, named as the spreadsheet numbers it (a
// field's line breaks do not count); the lists stay as they were.
TEST_P(AccountListsTest, RefusesTheWholeFileForOneRowItCannotTake)
{
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), shopLists()))) << m_error.toStdString();
    struct Case
    {
        const char* what;
        QByteArray row3;  // after the header and a row whose name holds a line break
        const char* said;
    };
    const Case cases[] = {
        {"an unknown kind", "客户,张三,,,,", "第3行：类型“客户”不认识"},
        {"an unknown department", "员工,张三,,总务部,,", "第3行：部门“总务部”帐套中没有，文件中也没有"},
        {"a warehouse for a department", "员工,张三,,配件仓库,,", "第3行：部门“配件仓库”"},
        {"no name", "部门, ,,,,", "第3行：缺少名称"},
        {"a stop that is neither", "员工,张三,,,,停", "第3行：停用只能填“是”或“否”"},
        {"what the kind does not keep", "仓库,总库,,,0571-1,", "第3行：仓库没有电话"},
        {"a column too many", "部门,甲,,,,,备注", "第3行：多于 6 列"},
        {"a quote left open", "部门,\"甲,,,,\r\n部门,乙", "第3行：引号没有配对"},
        // Which of two rows of one entry the set keeps would be a guess, and the file taken
        // twice would change the entry back and forth.
        {"an entry a row above names", "车型,\"一汽\r\n大众\",,,,", "第3行：与第2行重复"},
        {"an employee by a number a row above gives", "员工,李四,E02,,,\r\n员工,李小四,E02,,,", "第4行：与第3行重复"},
        {"an employee by a name a row above gives", "员工,李四,E02,,,\r\n员工,李四,,,,", "第4行：与第3行重复"},
        {"not UTF-8", "部门,\xb2\xbf\xc3\xc5", "不是 UTF-8 编码"},
    };
    const QList<QList<QStringList>> before = lists();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = "类型,名称,编号,部门,电话,停用\r\n车型,\"一汽\r\n大众\",,,,\r\n" + c.row3 + "\r\n部门,新部门\r\n";
        EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), text)));
        EXPECT_TRUE(m_error.contains(QString::fromUtf8(c.said))) << m_error.toStdString();
        EXPECT_EQ(lists(), before);
    }
    // Every row it cannot take is told, in the order of the rows.
    EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), "类型,名称,编号,部门,电话,停用\n员工,张三,,总务部\n客户,李四\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("：\n第2行：部门“总务部”帐套中没有，文件中也没有\n第3行：类型“客户”")))
        << m_error.toStdString();
    EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), "名称,类型\r\n机修,部门\r\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("第1行应是表头：类型,名称,编号,部门,电话,停用"))) << m_error.toStdString();

    // Two employees of one name and no number to tell them apart.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (901, '', '张三')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (902, '', '张三')")));
    const QList<QList<QStringList>> twoOfAName = lists();
    EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), "类型,名称,编号,部门,电话,停用\n部门,新部门\n员工,张三,,,13800000000,\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("第3行：帐套中有 2 个员工叫“张三”"))) << m_error.toStdString();
    EXPECT_EQ(lists(), twoOfAName);
}

// A column declared with a length takes a name of as many characters, 𠮷 being one, and refuses a
// longer one.
TEST_P(AccountListsTest, ANameLongerThanItsColumnIsRefused)
{
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE pdmjldw")));
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE pdmjldw (计量单位ID integer NOT NULL PRIMARY KEY,"
                                    " 计量单位编码 varchar(2) NOT NULL DEFAULT '', 计量单位 varchar(4) NOT NULL DEFAULT '')")));
    ASSERT_TRUE(import(file(QStringLiteral("fits.csv"), "类型,名称,编号,部门,电话,停用\n计量单位,𠮷𠮷𠮷𠮷,𠮷𠮷\n")))
        << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 1);
    EXPECT_FALSE(import(file(QStringLiteral("long.csv"), "类型,名称,编号,部门,电话,停用\n计量单位,五个字的名\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("第2行：名称最多4个字符"))) << m_error.toStdString();
    EXPECT_FALSE(import(file(QStringLiteral("long.csv"), "类型,名称,编号,部门,电话,停用\n计量单位,升,001\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("第2行：编号最多2个字符"))) << m_error.toStdString();
}

GD_INSTANTIATE_DB_TEST(AccountListsTest);
