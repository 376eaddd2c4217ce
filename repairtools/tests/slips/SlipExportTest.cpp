/*
 * Exports the commission slip of a repair order and the slip of its settlement, then reads the
 * written workbook back and checks texts, merged ranges, styles and row heights. Each tool is
 * created by class identifier, given its list and document through Init and started with Action.
 * The finished file is handed to a Shell handler set by the fixture, which records the path and
 * answers in place of the desktop. The tests share one planted order with its settlement, so
 * expected amounts and row numbers follow from those rows. The remaining tests cover refusals,
 * repeated exports and how the company name becomes a file name.
 */
#include "AccountSet.h"
#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "IToolUI.h"
#include "ScriptedDialogs.h"
#include "Shell.h"
#include "SlipTool.h"
#include "SqlCommand.h"
#include "UserAccounts.h"
#include "UserRights.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

namespace {

// The lists the slips are exported from. The planted documents carry other progids, 500005 for the
// order and 500013 for the settlement.
constexpr int SlipOrderList = 500004;
constexpr int SettlementList = 500014;

// A repair order with two repair items entered against the order of their codes and one part, no
// other services; its settlement with the two items in the order they were entered and nothing
// else.
const char* const slipRows[] = {
    "INSERT INTO pdmwldw (往来ID, 公司名称) VALUES (31, '王小明')",
    "INSERT INTO pdmcar (ID, 车牌号, 发动机号, 车架号, 车名, 车型) VALUES (21, '浙A12345', 'EN001', 'VIN001', '帕萨特', 'B5')",
    "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 库存单位) VALUES (1, 'X01', '更换机油', '次'), (2, 'X02', '四轮定位', '次'),"
    " (3, 'P01', '机油滤芯', '个')",
    "INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话) VALUES"
    " (41, 500005, 'WX0041', 21, 31, '2025-03-01 00:00:00', '56200', '保养', '张伟', '13900000001')",
    "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额) VALUES (1, 41, 0, 2, 1, 80, 80),"
    " (2, 41, 0, 1, 1.5, 40, 60), (3, 41, 1, 3, 2, 12.5, 25)",
    "INSERT INTO qxjs (单据ID, progid, sign, smark, 结算单号, 结算日期, 汽修ID, 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人,"
    " 联系电话, 代金券, 收款合计) VALUES (51, 500013, 1, '02', 'JS0051', '2025-03-02 00:00:00', 41, 21, 31,"
    " '2025-03-01 00:00:00', '56200', '保养', '张伟', '13900000001', 10, 130)",
    "INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额) VALUES (1, 51, 0, 2, 1, 80, 80),"
    " (2, 51, 0, 1, 1.5, 40, 60)",
};

// The slips as the lists' tools menus export them: created by class identifier, Init with the
// list and the document, Action. The desktop's opening of the file is caught.
class SlipExportTest : public AccountSetFixture
{
protected:
    // The order matters: registration comes before a tool can be created, and the account set is
    // loaded before an export because the slips print the company's name, address and telephone.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        garagedesk_register_classes(&ClassRegistry::instance());
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ASSERT_TRUE(system().AccountSet()->Load(QStringLiteral("001")));
        // The settlement list may come with a later step than this library's rows; the
        // administrator is given the rights on it as on every program.
        ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), SettlementList, {UserRights::Open, UserRights::Print}));
        // slipFile() looks in this same folder, so the two paths have to change together.
        system().AppInfo()->setTempPath(programFolder().path() + QStringLiteral("/temp/"));
        for (const char* sql : slipRows)
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
        // The lambda captures the fixture, so it must not outlive the test; TearDown removes it.
        // It reads desktopOpens at the moment of the call, which lets a test change the answer
        // between two runs.
        Shell::setHandler([this](const QUrl& url) {
            // Recorded before the answer is given, so a file that no program would open is listed
            // too.
            opened << url.toLocalFile();
            return desktopOpens;
        });
    }

    void TearDown() override
    {
        // Puts an empty handler in place first, while the fixture the old one points to still
        // exists.
        Shell::setHandler({});
        AccountSetFixture::TearDown();
    }

    // Runs the tool as the editor does; Action answers True in every case.
    void run(const char* classId, int list, int document)
    {
        // The tool is destroyed when run() returns, so the tests read a file that has to be
        // complete without it.
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(QString::fromLatin1(classId)));
        auto* tool = qobject_cast<IToolUI*>(object.get());
        ASSERT_TRUE(tool) << classId;
        ASSERT_TRUE(tool->Init(&system(), list, document));
        EXPECT_TRUE(tool->Action(QString()));
        // Clear answers true and Error null after a refusal as well, so the outcome can be read
        // only from the boxes and from opened.
        EXPECT_TRUE(tool->Clear());
        EXPECT_EQ(tool->Error(), nullptr);
    }

    // Company name, slip title and extension without separators. The name has to be the one in the
    // loaded account set, and one with path separators needs its path built apart.
    QString slipFile(const char* title)
    {
        return QDir(programFolder().path() + QStringLiteral("/temp")).filePath(QStringLiteral("测试汽修厂")
                                                                               + QString::fromUtf8(title)
                                                                               + QStringLiteral(".xlsx"));
    }

    // Each expected cell as "ref=value" (a number as written), each style as "ref:description".
    static void expectCells(const XlsxReader& sheet, const QStringList& cells)
    {
        for (const QString& expected : cells) {
            // Everything before the first '=' is the cell. "H9=60" reads H9 and compares "H9="
            // plus its text, so a failure names the cell as well as the value.
            const QString ref = expected.section(u'=', 0, 0);
            EXPECT_EQ(ref + u'=' + sheet.cell(ref).text, expected);
        }
    }
    static void expectStyles(const XlsxReader& sheet, const QStringList& styles)
    {
        for (const QString& expected : styles) {
            // Only the first colon separates: "A9:宋体 12 center borders:TBLR" gives A9, and the
            // later colon stays part of the description.
            const QString ref = expected.section(u':', 0, 0);
            EXPECT_EQ(ref + u':' + sheet.style(ref).describe(), expected);
        }
    }
    static void expectMerges(const XlsxReader& sheet, const QStringList& merges)
    {
        // Checks only that the listed ranges are there. A range that should not be merged needs a
        // check of its own.
        for (const QString& merge : merges)
            EXPECT_TRUE(sheet.merges().contains(merge)) << merge.toStdString();
    }

    // Grows with each export in a test, so a test with several runs has to clear it between them.
    QStringList opened;
    bool desktopOpens = true;  // whether a program opens what the desktop is handed
};

// n = 2 items, m = 1 part, k = 0 others: totals at 9+n and 13+n+m, the empty others section's
// total right under its header (17+N), grand total 19+N, signature 24+N, footer 25+N.
TEST_P(SlipExportTest, CommissionSlipLaysOutTheOrder)
{
    ScriptedDialogs dialogs;
    run("repairtools.QXwxwtd", SlipOrderList, 41);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QString file = slipFile("维修委托单");
    // Exactly one file under the expected name; the test stops here otherwise, as there would be
    // nothing to read.
    ASSERT_EQ(opened, QStringList{file});

    XlsxReader sheet;
    ASSERT_TRUE(sheet.open(file));
    EXPECT_EQ(sheet.sheetName(), QStringLiteral("工作表"));
    // 165 in words: repair items 60 + 80 = 140, the part 2 × 12.5 = 25, other services 0.
    const QString words = QStringLiteral("壹佰陆拾伍元整");
    // With n = 2, m = 1 and N = 3 the section totals fall on rows 9+2 = 11, 13+2+1 = 16 and 17+3 =
    // 20, the grand total on 22, the signature on 27 and the footer on 28. The item X01 was
    // entered second but comes first, with 1.5 × 40 = 60.
    expectCells(sheet, {
                           "A1=测试汽修厂", "A2=维修委托单", "A3=维修单号：", "B3=WX0041", "D3=浙A12345", "F3=王小明",
                           "H3=2025-03-01", "B4=EN001", "D4=VIN001", "F4=56200", "H4=保养", "B5=张伟", "D5=13900000001",
                           "E5=打印日期：", "A7=维  修  项  目", "C8=维修项目", "E8=工时",
                           // Repair items by product code, not by entry.
                           "A9=1", "B9=X01", "C9=更换机油", "E9=1.5", "G9=40", "H9=60", "A10=2", "B10=X02", "H10=80",
                           "A11=合计", "H11=140", "A13=材  料  清  单", "F14=单位", "B15=P01", "E15=2", "F15=个",
                           "G15=12.5", "H15=25", "A16=合计", "H16=25", "A18=其  他  服  务  清  单", "C19=服务描述",
                           "A20=合计", "H20=0",
                           "A22=总计金额（大写）：" + words + QString(39, u' ') + "合计： 165",
                           "A27=本人确认：" + QString(53, u' ') + "服务顾问签字： ",
                           "A28=地址：测试路8号" + QString(23, u' ') + "联系电话： 0571-88888888",
                       });
    // Only the start is compared, as the date is today's and whatever follows it is left open.
    EXPECT_TRUE(sheet.cell(QStringLiteral("F5")).text.startsWith(QDate::currentDate().toString(Qt::ISODate)));
    // The text "1" would match for a text cell too; this tells a real number apart.
    EXPECT_TRUE(sheet.cell(QStringLiteral("A9")).number);
    // No cell at all, which is stricter than an empty text.
    EXPECT_FALSE(sheet.has(QStringLiteral("H5")));
    EXPECT_FALSE(sheet.has(QStringLiteral("A23")));
    // Item and service lines merge C:D and E:F. The part lines merge only C:D, because F holds the
    // unit.
    expectMerges(sheet, {"A1:H1", "A2:H2", "F5:G5", "A7:H7", "C8:D8", "E8:F8", "C9:D9", "E9:F9", "A11:G11", "A13:H13",
                         "C14:D14", "C15:D15", "A16:G16", "A18:H18", "C19:D19", "E19:F19", "A20:G20", "A22:H22",
                         "A27:H27", "A28:H28"});
    EXPECT_FALSE(sheet.merges().contains(QStringLiteral("E15:F15"))) << "the parts keep their unit column";
    // D19, F19 and B20 lie inside merged ranges. They are checked because each covered cell
    // carries its own border, and the frame would have gaps if only the first cell had one.
    expectStyles(sheet, {
                            "A1:宋体 16 bold center", "A2:宋体 14 bold center", "A3:宋体 12 center", "B3:宋体 12 left",
                            "A7:宋体 12 center borders:TBLR", "A9:宋体 12 center borders:TBLR",
                            "H9:宋体 12 right borders:TBLR", "A11:宋体 12 right borders:TBLR",
                            "D19:宋体 12 center borders:TBLR", "F19:宋体 12 center borders:TBLR",
                            "B20:宋体 12 left borders:TBLR", "A22:宋体 12 bold left borders:TBLR",
                            "A27:宋体 12 bold", "A28:宋体 12 bold borders:T",
                        });
    // Rows 6, 12, 17 and 21 are the low spacers before each section and before the grand total.
    // All but the first move down with the number of lines above them.
    const QList<QPair<int, double>> heights{{1, 26}, {2, 26}, {3, 21}, {5, 21}, {6, 15}, {7, 21}, {10, 21}, {11, 21},
                                            {12, 15}, {16, 21}, {17, 15}, {20, 21}, {21, 15}, {22, 21}, {27, 28},
                                            {28, 21}};
    for (const auto& [row, height] : heights)
        EXPECT_EQ(sheet.height(row), height) << "row " << row;
}

// N = 2 items: grand total 21+N, 优惠金额 22+N, signature 27+N, footer 28+N; the empty parts and
// other services still show with a 合计 of 0.
TEST_P(SlipExportTest, SettlementSlipLaysOutTheSettlement)
{
    ScriptedDialogs dialogs;
    run("repairtools.QXwxjsd", SettlementList, 51);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QString file = slipFile("维修结算单");
    ASSERT_EQ(opened, QStringList{file});

    XlsxReader sheet;
    ASSERT_TRUE(sheet.open(file));
    // N = 2 puts the grand total on row 23, the discount on 24, the signature on 29 and the footer
    // on 30. X02 comes before X01 here, unlike on the commission slip. The amounts agree with the
    // planted settlement: 80 + 60 = 140, less the 10 of 代金券 gives the 130 received.
    expectCells(sheet, {
                           "A2=维修结算单", "F3=进厂日期：2025-03-01", "A4=结算单号：", "B4=JS0051", "D4=送修人：",
                           "E4=张伟", "H4=王小明", "B5=浙A12345", "E5=VIN001", "H5=保养", "B6=EN001", "E6=56200",
                           "G6=车辆车型：", "H6=B5", "B7=13900000001", "E7=2025-03-02", "G7=打印日期：",
                           "A9=维  修  项  目",
                           // Lines in the order they were entered.
                           "B11=X02", "B12=X01", "E12=1.5", "A13=合计", "H13=140", "A15=材  料  清  单", "A17=合计",
                           "H17=0", "A19=其  他  服  务  清  单", "A21=合计", "H21=0",
                           "A23=合计费用：140    总计大写：壹佰肆拾元整", "A24=优惠金额：10    实收金额：130",
                           "A29=客户签字：" + QString(49, u' ') + "服务顾问签字： ",
                           "A30=地址：测试路8号" + QString(23, u' ') + "联系电话： 0571-88888888",
                       });
    EXPECT_FALSE(sheet.has(QStringLiteral("C4")));
    expectMerges(sheet, {"F3:H3", "A9:H9", "A13:G13", "A15:H15", "A19:H19", "A23:H23", "A24:H24", "A29:H29",
                         "A30:H30"});
    // The font is part of the check: the title in A15 is in 宋体, while A16, A17, A19 and A21 are in
    // Arial Narrow. A23 has no bottom border and A24 no top one, so the two rows form a single
    // box.
    expectStyles(sheet, {
                            "F3:宋体 12 center", "G3:宋体 12 center", "C7:宋体 12 center", "F7:宋体 12 center",
                            "A11:宋体 12 center borders:TBLR", "A15:宋体 12 center borders:TBLR",
                            "A16:Arial Narrow 12 center borders:TBLR", "A17:Arial Narrow 12 right borders:TBLR",
                            "A19:Arial Narrow 12 center borders:TBLR", "A21:Arial Narrow 12 right borders:TBLR",
                            "A23:宋体 12 bold left borders:TLR", "A24:宋体 12 bold left borders:BLR",
                        });
    for (const auto& [row, height] : QList<QPair<int, double>>{{3, 26}, {7, 21}, {8, 15}, {23, 21}, {24, 21}, {29, 28}})
        EXPECT_EQ(sheet.height(row), height) << "row " << row;
}

// What a person sees when there is nothing to export, and where a second export goes.
TEST_P(SlipExportTest, RefusalsAndTheFileOfEachKind)
{
    // Boxes are compared as text, so the icon is written as its number.
    const QString error = QString::number(DialogService::Critical);
    const struct
    {
        const char* name;
        const char* classId;
        int list;
        int document;
        // Runs the case as the clerk, who is refused printing; otherwise the administrator
        // exports.
        bool clerk;
        QStringList boxes;
        // Whether the commission slip reaches the desktop. No case here gets as far as a
        // settlement file.
        bool file;
        // Only the last case overrides this.
        bool desktopOpens = true;
    } cases[] = {
        {"no print right", "repairtools.QXwxwtd", SlipOrderList, 41, true,
         {"错误：|" + error + "|对不起，你没有打印权限，不能导出数据"}, false},
        {"no print right, nothing selected", "repairtools.QXwxjsd", SettlementList, 0, true,
         {"错误：|" + error + "|对不起，你没有打印权限，不能导出数据"}, false},
        {"nothing selected", "repairtools.QXwxwtd", SlipOrderList, 0, false, {"错误：|" + error + "|数据为空，不能导出"}, false},
        {"order not found", "repairtools.QXwxwtd", SlipOrderList, 999, false, {"|0|找不到记录999"}, false},
        {"settlement not found", "repairtools.QXwxjsd", SettlementList, 999, false, {}, false},
        {"commission slip", "repairtools.QXwxwtd", SlipOrderList, 41, false, {}, true},
        {"the same slip again", "repairtools.QXwxwtd", SlipOrderList, 41, false, {}, true},
        {"no program for spreadsheets", "repairtools.QXwxwtd", SlipOrderList, 41, false,
         {QStringLiteral("提示：|%1|维修委托单已经保存到文件：\n%2\n没有找到能打开电子表格的程序，请用电子表格程序打开这个文件。")
              .arg(int(DialogService::Information))
              .arg(slipFile("维修委托单"))},
         true, false},
    };
    // The cases pin the order of the checks: without the print right the refusal is about the
    // right even when nothing is selected. A missing order is reported in a box, a missing
    // settlement ends without one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in anew for each case, since the case before may have left the clerk signed in.
        if (c.clerk)
            ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
        else
            ASSERT_TRUE(signIn(adminName(), adminPassword()));
        opened.clear();
        desktopOpens = c.desktopOpens;
        ScriptedDialogs dialogs;
        run(c.classId, c.list, c.document);
        QStringList boxes;
        for (const ShownDialog& shown : dialogs.shown()) {
            // A box titled with the application's own title is written with an empty title, so the
            // expected texts do not depend on that title.
            const QString title = shown.title == DialogService::applicationTitle() ? QString() : shown.title;
            boxes << QStringLiteral("%1|%2|%3").arg(title).arg(shown.icon).arg(shown.text);
        }
        EXPECT_EQ(boxes, c.boxes);
        // In the last case the file is still expected: it was written and handed over, and only
        // the desktop's answer was no.
        EXPECT_EQ(opened, c.file ? QStringList{slipFile("维修委托单")} : QStringList());
    }
    // Three of the cases export the same slip, yet one file remains: a repeated export replaces
    // the earlier one, and the refusals leave nothing behind.
    EXPECT_EQ(QDir(programFolder().path() + QStringLiteral("/temp")).entryList(QDir::Files),
              QStringList{QStringLiteral("测试汽修厂维修委托单.xlsx")});
}

// The company name is data: whatever it holds, the slip lands in the temporary folder.
TEST_P(SlipExportTest, TheCompanyNameMakesAPlainFileName)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE sysdatabase SET zt_company = '../出厂/汽修厂'")));
    // The name is taken from the loaded account set, so the changed row counts only after another
    // Load.
    ASSERT_TRUE(system().AccountSet()->Load(QStringLiteral("001")));
    // The name arrives unaltered, which shows that it is cut down only when the file path is made.
    ASSERT_EQ(system().AccountSet()->CompanyName(), QStringLiteral("../出厂/汽修厂"));
    run("repairtools.QXwxwtd", SlipOrderList, 41);
    // Only what follows the last separator is used: "../出厂/汽修厂" gives 汽修厂 plus the slip's title.
    const QString inTemp = QDir(programFolder().path() + QStringLiteral("/temp")).filePath(QStringLiteral("汽修厂维修委托单.xlsx"));
    EXPECT_EQ(opened, QStringList{inTemp});
    EXPECT_TRUE(QFileInfo::exists(inTemp));
    XlsxReader sheet;
    ASSERT_TRUE(sheet.open(inTemp));
    // The sheet's heading still shows the full name; only the file name is shortened.
    EXPECT_EQ(sheet.cell(QStringLiteral("A1")).text, QStringLiteral("../出厂/汽修厂"));

    // ".." may stay, because with the title appended it is an ordinary file name and no longer a
    // step to the parent folder. In "C:\\厂" the backslash counts as a separator too, leaving 厂.
    const struct
    {
        const char* company;
        const char* name;
    } names[] = {{"测试汽修厂", "测试汽修厂维修结算单.xlsx"}, {"..", "..维修结算单.xlsx"},
                 {"C:\\厂", "厂维修结算单.xlsx"},           {"", "维修结算单.xlsx"}};
    // Calls the path function directly, so these names need no export and no change to the account
    // set.
    for (const auto& n : names)
        EXPECT_EQ(SlipTool::slipPath(QStringLiteral("/tmp/t"), QString::fromUtf8(n.company), QStringLiteral("维修结算单")),
                  QStringLiteral("/tmp/t/") + QString::fromUtf8(n.name))
            << n.company;
}

// Supplies the parameters the TEST_P bodies above are run with.
GD_INSTANTIATE_DB_TEST(SlipExportTest);

} // namespace
