#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AccountLists.h"
#include "AccountListsFile.h"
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

    // The file is refused with `said` among its words, and the lists stay as they were.
    void expectRefused(const QByteArray& text, const QString& said)
    {
        const QList<QList<QStringList>> before = lists();
        EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), text)));
        EXPECT_TRUE(m_error.contains(said)) << m_error.toStdString();
        EXPECT_EQ(lists(), before);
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

    // The set's own export, written to a file; its path.
    QString exported()
    {
        const QString path = m_dir.filePath(QStringLiteral("export.csv"));
        int entries = 0;
        QString error;
        QString detail;
        EXPECT_TRUE(AccountLists::exportFile(db(), path, &entries, &error, &detail)) << error.toStdString();
        return path;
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
              (QStringList{"车名|01|大众", "车型||帕萨特\"领驭\"", "颜色||白色", "车辆类型||小型轿车", "维修类型|01|保养",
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
    // with a comma or a quote quoted, every 编号 and 电话 quoted (a spreadsheet told so keeps them
    // as text), a stopped employee 是, a nature once.
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF类型,名称,编号,部门,电话,停用\r\n")) << bytes.left(60).toStdString();
    for (const char* line : {"\r\n部门,\"财务部, 总部\",,,,\r\n", "\r\n仓库,配件仓库,,,,\r\n",
                             "\r\n员工,李会计,,\"财务部, 总部\",\"0571-1234\",否\r\n", "\r\n员工,赵离职,\"E03\",机修车间,,是\r\n",
                             "\r\n车型,\"帕萨特\"\"领驭\"\"\",,,,\r\n", "\r\n单据性质,返修,\"02\",,,\r\n"})
        EXPECT_EQ(bytes.count(line), 1) << line;
    ASSERT_TRUE(import(exported)) << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 17);
    EXPECT_EQ(lists(), imported);

    ASSERT_TRUE(import(file(QStringLiteral("later.csv"),
                            "类型,名称,编号,部门,电话,停用\n"
                            "员工,王建国,E01,\"财务部, 总部\",13900000009,是\n"  // by its number: renamed
                            "员工,李会计,E02,机修车间,,\n"                        // by its name: takes a number
                            "计量单位,升,05\n"
                            "部门,钣喷车间\n"
                            "仓库,配件总库\n")))  // renamed in the file: a second warehouse
        << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 2);
    EXPECT_EQ(m_counts.changed, 3);
    // Each entry added or changed is named, so that a rename that came in as a new entry is seen.
    EXPECT_EQ(m_counts.lines, (QStringList{"改了 计量单位“升”", "新加 部门“钣喷车间”", "新加 仓库“配件总库”",
                                           "改了 员工“王建国”（编号 E01），原名“王师傅”", "改了 员工“李会计”（编号 E02）"}));
    EXPECT_EQ(column(QStringLiteral("SELECT A.雇员ID, A.雇员编号, A.姓名, B.部门名称, A.电话号码, A.是否停用 FROM pdmgy A"
                                    " LEFT JOIN pdmbm B ON A.部门ID = B.部门ID ORDER BY A.雇员ID")),
              (QStringList{imported.at(1).at(0).at(0).section(QLatin1Char('='), 1) + "|E01|王建国|财务部, 总部|13900000009|1",
                           imported.at(1).at(1).at(0).section(QLatin1Char('='), 1) + "|E02|李会计|机修车间||0",
                           imported.at(1).at(2).at(0).section(QLatin1Char('='), 1) + "|E03|赵离职|机修车间||1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 计量单位编码, 计量单位 FROM pdmjldw ORDER BY 计量单位ID")),
              (QStringList{"01|个", "05|升"}));
    EXPECT_EQ(lists().at(0).size(), 5);
}

// One row the set cannot take refuses the whole file, named as the spreadsheet numbers it (a
// field's line breaks do not count); the lists stay as they were.
TEST_P(AccountListsTest, RefusesTheWholeFileForOneRowItCannotTake)
{
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), shopLists()))) << m_error.toStdString();
    struct Case
    {
        const char* what;
        QByteArray row3;  // after the header and a row whose name holds a comma
        const char* said;
    };
    const QByteArray fortyOne = QString(41, QChar(0x8F66)).toUtf8();  // 车 × 41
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
        {"an entry a row above names", "车型,\"一汽, 大众\",,,,", "第3行：与第2行重复"},
        {"an employee by a number a row above gives", "员工,李四,E02,,,\r\n员工,李小四,E02,,,", "第4行：与第3行重复"},
        {"an employee by a name a row above gives", "员工,李四,E02,,,\r\n员工,李四,,,,", "第4行：与第3行重复"},
        {"not UTF-8", "部门,\xb2\xbf\xc3\xc5", "不是 UTF-8 编码"},
        // What a spreadsheet made of a number it took for one: the digits are gone.
        {"a telephone in scientific notation", "员工,张三,,,1.38E+10,", "第3行：电话“1.38E+10”被电子表格改成了科学记数法"},
        {"a code in scientific notation", "计量单位,箱,1E+3", "第3行：编号“1E+3”被电子表格改成了科学记数法，原来的数字已经丢了：请把编号和电话两列设为文本格式"},
        // A cell shows one line; the row after a line break inside quotes is still the next row.
        {"a line break in a name", "车型,\"一汽\r\n大众\",,,,\r\n客户,李四",
         "第3行：名称中有换行或其他控制字符（U+000A）：每一格只能是一行文字\n第4行：类型“客户”"},
        {"a NUL", QByteArray("部门,甲") + '\0' + "乙", "第3行：名称中有换行或其他控制字符（U+0000）"},
        {"a tab inside a code", "计量单位,箱,0\t1", "第3行：编号中有换行或其他控制字符（U+0009）"},
        {"a name longer than its boxes", "部门," + fortyOne, "第3行：名称最多40个字符"},
        {"a code longer than its boxes", "计量单位,箱,123456789012345678901", "第3行：编号最多20个字符"},
        {"a telephone longer than its boxes", "员工,张三,,,0571-12345678-12345678-12345678,", "第3行：电话最多30个字符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused("类型,名称,编号,部门,电话,停用\r\n车型,\"一汽, 大众\",,,,\r\n" + c.row3 + "\r\n部门,新部门\r\n",
                      QString::fromUtf8(c.said));
    }
    // Every row it cannot take is told, in the order of the rows.
    EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), "类型,名称,编号,部门,电话,停用\n员工,张三,,总务部\n客户,李四\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("：\n第2行：部门“总务部”帐套中没有，文件中也没有\n第3行：类型“客户”")))
        << m_error.toStdString();
    EXPECT_FALSE(import(file(QStringLiteral("bad.csv"), "名称,类型\r\n机修,部门\r\n")));
    EXPECT_TRUE(m_error.contains(QStringLiteral("第1行应是表头：类型,名称,编号,部门,电话,停用"))) << m_error.toStdString();

    // A file the system cannot read is told as such (the kernel answers a read of this one with an
    // input/output error), and one far larger than any shop's lists is refused before it is read.
    QString detail;
    EXPECT_FALSE(AccountLists::importFile(db(), QStringLiteral("/proc/self/mem"), &m_counts, &m_error, &detail));
    EXPECT_TRUE(m_error.contains(QStringLiteral("读取文件 /proc/self/mem 时出错，没有导入"))) << m_error.toStdString();
    EXPECT_FALSE(detail.isEmpty());
    const QString large = file(QStringLiteral("large.csv"), shopLists());
    ASSERT_TRUE(QFile::resize(large, AccountListsFile::LargestFile + 1));
    EXPECT_FALSE(import(large));
    EXPECT_TRUE(m_error.contains(QStringLiteral("名单文件不会这么大（最多 16.0 MB）"))) << m_error.toStdString();

    // Two employees of one name and no number to tell them apart.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (901, '', '张三')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (902, '', '张三')")));
    expectRefused("类型,名称,编号,部门,电话,停用\n部门,新部门\n员工,张三,,,13800000000,\n",
                  QStringLiteral("第3行：帐套中有 2 个员工叫“张三”"));
}

// The set's own export, opened in a spreadsheet that took its codes and telephones for numbers and
// saved again, comes back without their leading zeros: each such row is still its entry, which
// keeps its code and telephone, and the summary says so; what else the row changes is taken.
TEST_P(AccountListsTest, ARoundTripThroughASpreadsheetKeepsCodesAndPhones)
{
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"),
                            "类型,名称,编号,部门,电话,停用\n"
                            "部门,机修车间\n"
                            "员工,王师傅,001,机修车间,057112345678,\n"
                            "员工,李四,,,0571,\n"
                            "员工,张三,E7,,13800000001,\n"
                            "计量单位,个,01\n"
                            "单据性质,返修,02\n"
                            "车名,大众,007\n")))
        << m_error.toStdString();
    const QList<QList<QStringList>> before = lists();
    const QByteArray saved = "\xEF\xBB\xBF类型,名称,编号,部门,电话,停用\r\n"
                             "部门,机修车间,,,,\r\n"
                             "员工,王师傅,1,机修车间,57112345678,是\r\n"
                             "员工,李四,,,571,否\r\n"
                             "员工,张三,E7,,13800000001,否\r\n"
                             "计量单位,个,1,,,\r\n"
                             "单据性质,返修,2,,,\r\n"
                             "车名,大众,7,,,\r\n";
    ASSERT_TRUE(import(file(QStringLiteral("saved.csv"), saved))) << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 0);
    EXPECT_EQ(m_counts.changed, 1);
    EXPECT_EQ(m_counts.keptZeros, 5);
    EXPECT_EQ(m_counts.lines, (QStringList{"计量单位“个”保留原有的编号 01：文件中的 1 是电子表格去掉了前面的 0",
                                           "单据性质“返修”保留原有的编号 02：文件中的 2 是电子表格去掉了前面的 0",
                                           "车名“大众”保留原有的编号 007：文件中的 7 是电子表格去掉了前面的 0",
                                           "改了 员工“王师傅”（编号 001）",
                                           "员工“王师傅”保留原有的编号 001、电话 057112345678：文件中的 1、57112345678 是电子表格去掉了前面的 0",
                                           "员工“李四”保留原有的电话 0571：文件中的 571 是电子表格去掉了前面的 0"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 雇员编号, 姓名, 电话号码, 是否停用 FROM pdmgy ORDER BY 雇员ID")),
              (QStringList{"001|王师傅|057112345678|1", "|李四|0571|0", "E7|张三|13800000001|0"}));
    QList<QList<QStringList>> changed = before;
    changed[1] = lists().at(1);
    EXPECT_EQ(lists(), changed);

    ASSERT_TRUE(import(file(QStringLiteral("saved.csv"), saved))) << m_error.toStdString();
    EXPECT_EQ(m_counts.changed + m_counts.added, 0);
    EXPECT_EQ(lists(), changed);

    // A number that is another's, not the set's without its zeros, is no round trip: the row
    // is a new employee or a new code.
    ASSERT_TRUE(import(file(QStringLiteral("other.csv"), "类型,名称,编号,部门,电话,停用\n员工,王师傅,0001,,,\n计量单位,个,001\n")))
        << m_error.toStdString();
    EXPECT_EQ(m_counts.lines, (QStringList{"改了 计量单位“个”", "新加 员工“王师傅”（编号 0001）"}));

    // Two of the set's employees the row could be, and a row that comes to an employee another
    // row already named, are refused.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (901, '007', '赵六')")));
    expectRefused("类型,名称,编号,部门,电话,停用\n员工,王师傅,1,,,\n",
                  QStringLiteral("第2行：帐套中有 2 个员工叫“王师傅”而没有编号或编号只比 1 多了前面的 0"));
    expectRefused("类型,名称,编号,部门,电话,停用\n员工,赵六,7,,,\n员工,钱七,007,,,\n",
                  QStringLiteral("第3行：与第2行是帐套中的同一个员工（赵六）"));
}

// A name a spreadsheet would run as a formula or take for a number is exported so that it shows
// as text, and the export imported again is the set as it was; a name that begins with an
// apostrophe of its own keeps it.
TEST_P(AccountListsTest, FormulaLookingNamesRoundTripAsText)
{
    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"),
                            "类型,名称,编号,部门,电话,停用\n"
                            "仓库,\"=HYPERLINK(\"\"http://x\"\",\"\"点\"\")\"\n"
                            "仓库,-后备仓\n"
                            "部门,@总部\n"
                            "仓库,'撇号仓\n"
                            "仓库,''=撇号等号\n"  // as the export writes it
                            "员工,+王,-1,@总部,+8613800000000,\n")))
        << m_error.toStdString();
    EXPECT_EQ(m_counts.added, 6);
    const QList<QList<QStringList>> imported = lists();
    EXPECT_EQ(column(QStringLiteral("SELECT 部门名称 FROM pdmbm ORDER BY 部门ID")),
              (QStringList{"=HYPERLINK(\"http://x\",\"点\")", "-后备仓", "@总部", "'撇号仓", "'=撇号等号"}));

    const QString exported = m_dir.filePath(QStringLiteral("export.csv"));
    int entries = 0;
    QString error;
    QString detail;
    ASSERT_TRUE(AccountLists::exportFile(db(), exported, &entries, &error, &detail)) << error.toStdString();
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    for (const char* line : {"\r\n部门,'@总部,,,,\r\n", "\r\n仓库,\"'=HYPERLINK(\"\"http://x\"\",\"\"点\"\")\",,,,\r\n",
                             "\r\n仓库,'-后备仓,,,,\r\n", "\r\n仓库,'撇号仓,,,,\r\n", "\r\n仓库,''=撇号等号,,,,\r\n",
                             "\r\n员工,'+王,\"'-1\",'@总部,\"'+8613800000000\",否\r\n"})
        EXPECT_EQ(bytes.count(line), 1) << line;
    ASSERT_TRUE(import(exported)) << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 6);
    EXPECT_EQ(lists(), imported);
}

// Names that older imports stored with a line break or longer than the boxes show come back in
// the set's own export as the entries they are; a new one of the kind is still refused.
TEST_P(AccountListsTest, NamesStoredBeforeComeBackInTheSetsOwnExport)
{
    const QString longName(41, QChar(0x8F66));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (1, '车型', '', '帕萨特\n领驭')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (1, '%1', 1)").arg(longName)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID) VALUES (1, 'E01', '王\n师傅', 1)")));
    const QList<QList<QStringList>> before = lists();
    ASSERT_TRUE(import(exported())) << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 3);
    EXPECT_EQ(lists(), before);
    expectRefused("类型,名称,编号,部门,电话,停用\n车型,\"帕萨特\n新领驭\"\n", QStringLiteral("第2行：名称中有换行"));
}

// Codes and telephones that older imports or other programs stored past the import's bounds (one a
// spreadsheet would show in scientific notation, one longer than the boxes) come back in the set's
// own export as they are; a new entry or another telephone of the kind is still refused.
TEST_P(AccountListsTest, CodesAndPhonesStoredBeforeComeBackInTheSetsOwnExport)
{
    const QString longPhone = QStringLiteral("0571-12345678-12345678-123456789");  // 32 characters
    const QString longCode = QStringLiteral("123456789012345678901");              // 21
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (1, '1E5', '箱')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (1, '车名', '%1', '大众')").arg(longCode)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (1, '1.5E+3', '王师傅', '%1')")
                         .arg(longPhone)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (2, '', '李四', '%1')").arg(longPhone)));
    const QList<QList<QStringList>> before = lists();
    ASSERT_TRUE(import(exported())) << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 4);
    EXPECT_EQ(lists(), before);

    const QByteArray head = "类型,名称,编号,部门,电话,停用\n";
    expectRefused(head + "计量单位,桶,1E5\n", QStringLiteral("第2行：编号“1E5”被电子表格改成了科学记数法"));
    expectRefused(head + "车名,奥迪," + longCode.toUtf8() + "\n", QStringLiteral("第2行：编号最多20个字符"));
    expectRefused(head + "员工,王师傅,1.5E+3,,0571-12345678-12345678-1234567890,\n", QStringLiteral("第2行：电话最多30个字符"));
    expectRefused(head + "员工,赵六,,," + longPhone.toUtf8() + ",\n", QStringLiteral("第2行：电话最多30个字符"));
}

// A row whose number is one employee's and whose name is another's, who has none or whose number
// is the row's but for leading zeros (whichever of the two holds the row's as it stands), could be
// either: it is refused naming both, and nobody is renamed to the other's name. A number and a
// name of one employee, or a number whose name no other employee has, are still that employee.
TEST_P(AccountListsTest, ARowThatCouldBeTwoEmployeesRenamesNobody)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, '002', '张三')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (2, '2', '李四')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (3, '', '赵六')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (4, 'E4', '钱七')")));
    const QByteArray head = "类型,名称,编号,部门,电话,停用\n";
    struct Case
    {
        const char* what;
        QByteArray rows;
        const char* said;
    };
    const Case cases[] = {
        {"a number without its zeros", "员工,张三,2,,13800000000,\n",
         "第2行：“张三”、编号 2 可以是帐套中的员工“李四”（编号 2），也可以是员工“张三”（编号 002），不知是哪一个："
         "是员工“张三”的，请把编号一列设为文本格式，填上完整的编号 002"},
        {"a number with the zeros the name's lacks", "员工,李四,002,,,\n",
         "第2行：“李四”、编号 002 可以是帐套中的员工“张三”（编号 002），也可以是员工“李四”（编号 2），不知是哪一个"},
        {"a name without a number", "部门,机修\n员工,赵六,E4,机修,,\n",
         "第3行：“赵六”、编号 E4 可以是帐套中的员工“钱七”（编号 E4），也可以是员工“赵六”（没有编号），不知是哪一个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(head + c.rows, QStringLiteral("没有导入，帐套什么也没有改：\n") + QString::fromUtf8(c.said));
    }

    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), head + "员工,李四,2,,0571,\n员工,孙八,E4,,,\n"))) << m_error.toStdString();
    EXPECT_EQ(m_counts.lines, (QStringList{"改了 员工“李四”（编号 2）", "改了 员工“孙八”（编号 E4），原名“钱七”"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 雇员ID, 雇员编号, 姓名, 电话号码 FROM pdmgy ORDER BY 雇员ID")),
              (QStringList{"1|002|张三|", "2|2|李四|0571", "3||赵六|", "4|E4|孙八|"}));
}

// A name, code or telephone the set holds is taken as it stands only for the entry the row comes
// to: one that another employee of the name holds, or one program's nature, would otherwise be
// written over the entry's own unchecked. Where the entry the row comes to holds it, it still is.
TEST_P(AccountListsTest, WhatTheSetHoldsIsTakenOnlyForTheEntryTheRowComesTo)
{
    const QString longPhone = QStringLiteral("0571-12345678-12345678-123456789");  // 32 characters
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (1, 'E1', '张三', '1.38E+10')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (2, '', '张三', '13812345678')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (3, 'E5', '赵六', '%1')").arg(longPhone)));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (4, '', '赵六')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (5, 'E9', '王\n师傅')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (6, 'E4', '钱七')")));
    const QByteArray head = "类型,名称,编号,部门,电话,停用\n";
    ASSERT_TRUE(import(file(QStringLiteral("natures.csv"), head + "单据性质,返修,02\n"))) << m_error.toStdString();
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET code = '1E5' WHERE caption = '返修' AND ProgID = 500012")));
    struct Case
    {
        const char* what;
        QByteArray row;
        const char* said;
    };
    const Case cases[] = {
        {"another 张三's telephone", "员工,张三,E2,,1.38E+10,", "第2行：电话“1.38E+10”被电子表格改成了科学记数法"},
        {"another 赵六's telephone", "员工,赵六,E6,," + longPhone.toUtf8() + ",", "第2行：电话最多30个字符"},
        {"another's name, for one found by its number", "员工,\"王\n师傅\",E4,,,", "第2行：名称中有换行或其他控制字符（U+000A）"},
        {"a code one program's nature holds", "单据性质,返修,1E5", "第2行：编号“1E5”被电子表格改成了科学记数法"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(head + c.row + "\n", QString::fromUtf8(c.said));
    }

    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET code = '1E5' WHERE caption = '返修'")));
    const QList<QList<QStringList>> before = lists();
    ASSERT_TRUE(import(file(QStringLiteral("held.csv"), head + "员工,张三,E1,,1.38E+10,\n员工,赵六,E5,," + longPhone.toUtf8()
                                                           + ",\n员工,\"王\n师傅\",E9,,,\n单据性质,返修,1E5\n")))
        << m_error.toStdString();
    EXPECT_EQ(m_counts.unchanged, 4);
    EXPECT_EQ(lists(), before);
}

// Each row is checked against the set as the rows above it leave it, as it is written: an
// employee another row renamed by its number is no longer there for a later row of its old name,
// which is a new employee, and what the set held for it is no longer taken as it stands. Rows
// after a refused one are still checked so.
TEST_P(AccountListsTest, EachRowIsCheckedAgainstTheSetAsTheRowsAboveLeaveIt)
{
    const QByteArray longPhone = "0571-12345678-12345678-123456789";  // 32 characters
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 电话号码) VALUES (1, 'E1', '张三', '%1')")
                         .arg(QString::fromUtf8(longPhone))));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (2, 'E9', '王\n师傅')")));
    const QByteArray head = "类型,名称,编号,部门,电话,停用\n";
    struct Case
    {
        const char* what;
        QByteArray rows;
        const char* said;
    };
    const Case cases[] = {
        {"a telephone the renamed one held", "员工,王五,E1,,,\n员工,张三,,," + longPhone + ",\n",
         "：\n第3行：电话最多30个字符"},
        {"a name the renamed one held", "员工,赵六,E9,,,\n员工,\"王\n师傅\",,,,\n", "：\n第3行：名称中有换行或其他控制字符（U+000A）"},
        {"after a refused row", "员工,钱七,E4,总务部,,\n员工,王五,E1,,,\n员工,张三,,," + longPhone + ",\n",
         "：\n第2行：部门“总务部”帐套中没有，文件中也没有\n第4行：电话最多30个字符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(head + c.rows, QString::fromUtf8(c.said));
    }

    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), head + "员工,王五,E1,,,\n员工,张三,,,0571,\n"))) << m_error.toStdString();
    EXPECT_EQ(m_counts.lines, (QStringList{"改了 员工“王五”（编号 E1），原名“张三”", "新加 员工“张三”"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 雇员编号, 姓名, 电话号码 FROM pdmgy WHERE 雇员ID <> 2 ORDER BY 雇员ID")),
              (QStringList{"E1|王五|", "|张三|0571"}));
}

// Two employees may share a number: a row is the one of them with its name, and a row whose name
// none of them has is refused naming them all, where taking the first would rename it.
TEST_P(AccountListsTest, EmployeesSharingANumberAreToldApartByTheirNames)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, '7', '张三')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (2, '7', '李四')")));
    const QByteArray head = "类型,名称,编号,部门,电话,停用\n";
    expectRefused(head + "员工,王五,7,,,\n",
                  QStringLiteral("第2行：“王五”、编号 7 可以是帐套中的员工“张三”（编号 7）、员工“李四”（编号 7），其中没有叫“王五”的，不知是哪一个"));

    ASSERT_TRUE(import(file(QStringLiteral("lists.csv"), head + "员工,李四,7,,0571,\n"))) << m_error.toStdString();
    EXPECT_EQ(m_counts.lines, (QStringList{"改了 员工“李四”（编号 7）"}));
    EXPECT_EQ(column(QStringLiteral("SELECT 雇员ID, 雇员编号, 姓名, 电话号码 FROM pdmgy ORDER BY 雇员ID")),
              (QStringList{"1|7|张三|", "2|7|李四|0571"}));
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

// On the file database an import held up by another user's save, whatever it writes, is told as
// such, not as another import that held the lists for the server's thirty seconds; on the server
// another user's save that writes to a list's table is told as a save, and another import as an
// import.
TEST_P(AccountListsTest, AnImportHeldUpByAnotherSaveSaysWhatHeldIt)
{
    const QList<QList<QStringList>> before = lists();
    if (isPg()) {
        struct Case
        {
            const char* what;
            const char* hold;
            const char* said;
        };
        const Case cases[] = {
            {"a save", "UPDATE xt_billattribute SET caption = caption WHERE attribute = 'render'",
             "其他用户正在保存或删除这个帐套的数据，名单所在的表等了 1 秒仍不能写入：文件 "},
            {"another import", "LOCK TABLE pdmgy IN SHARE ROW EXCLUSIVE MODE", "另一个导入正在写这个帐套的名单，等了 1 秒还没有完：文件 "},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::unique_ptr<Database> other = testDb().openAnother();
            ASSERT_TRUE(other->BeginTrans());
            ASSERT_GE(other->Command(QString::fromUtf8(c.hold)).Execute(), 0) << other->Errors().Description().toStdString();
            QString detail;
            EXPECT_FALSE(AccountLists::importFile(db(), file(QStringLiteral("lists.csv"), shopLists()), &m_counts, &m_error,
                                                  &detail, 200));
            EXPECT_TRUE(m_error.startsWith(QString::fromUtf8(c.said))) << m_error.toStdString();
            ASSERT_TRUE(other->RollbackTrans());
            EXPECT_EQ(lists(), before);
        }
        return;
    }
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other->BeginTrans());
    ConnectionSettings quick = testDb().settings();
    quick.busyTimeoutMs = 100;
    Database waiter;
    ASSERT_TRUE(waiter.openWith(quick)) << waiter.Errors().Description().toStdString();
    QString detail;
    EXPECT_FALSE(AccountLists::importFile(waiter, file(QStringLiteral("lists.csv"), shopLists()), &m_counts, &m_error, &detail));
    EXPECT_TRUE(m_error.startsWith(QStringLiteral("其他用户正在保存数据，数据库暂时不能写入："))) << m_error.toStdString();
    EXPECT_FALSE(m_error.contains(QStringLiteral("另一个导入"))) << m_error.toStdString();
    ASSERT_TRUE(other->RollbackTrans());
    EXPECT_EQ(lists(), before);
}

GD_INSTANTIATE_DB_TEST(AccountListsTest);
