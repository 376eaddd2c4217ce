#include "ClaimFormFixture.h"
#include "ClaimPeriodCases.h"

#include <algorithm>

#include "DialogService.h"
#include "DocumentPeriod.h"
#include "DocumentModel.h"
#include "TextBoxSetup.h"

namespace {

class SP_AddTest : public ClaimFormFixture
{
protected:
    QString title(int col) const { return grid()->TitleText().split(QLatin1Char('|')).value(col).trimmed(); }
    QString dialogTexts() const { return dialogs.texts().join(QLatin1Char('|')); }
};

// What the claim's entry form is beside the quotation's: its own tables, number column, boxes
// and the one grid with the settlement line each claim line comes from.
TEST_P(SP_AddTest, TheClaimsDifferencesAreItsModelAndItsBoxes)
{
    const DocumentModel m = SP_Add::model();
    EXPECT_EQ(m.headerTable, QStringLiteral("qxsp"));
    EXPECT_EQ(m.lineTable, QStringLiteral("qxspmx"));
    EXPECT_EQ(m.numberColumn, QStringLiteral("单据编号"));
    EXPECT_EQ(m.dateColumn, QStringLiteral("单据日期"));
    EXPECT_EQ(m.numberDateColumn, QStringLiteral("制单日期"));
    EXPECT_FALSE(m.tellsOpenerOnClose);
    EXPECT_TRUE(m.printWriter);
    const struct {
        const char* what;
        int index;
        int expected;
    } boxes[] = {
        {"number", m.numberBox, 18}, {"date", m.dateBox, 19},          {"making date", m.makeDateBox, 11},
        {"maker", m.makerBox, 12},   {"first input", m.firstInputBox, 2}, {"audit date", m.auditDateBox, 10},
    };
    for (const auto& row : boxes)
        EXPECT_EQ(row.index, row.expected) << row.what;
    QList<int> locked = m.lockedBoxes;
    std::sort(locked.begin(), locked.end());
    EXPECT_EQ(locked, (QList<int>{0, 10, 11, 12, 17}));

    open(0);
    const struct {
        int index;
        const char* caption;
        bool date;
    } shown[] = {
        {18, "单据编号:", false}, {19, "单据日期:", true}, {2, "供 应 商:", false}, {6, "单据性质:", false},
        {9, "备注", false},       {0, "总金额:", false},   {11, "制单日期", true},   {12, "制单人", false},
        {10, "审核日期", false},  {17, "审核人", false},
    };
    for (const auto& row : shown) {
        SCOPED_TRACE(row.index);
        ASSERT_TRUE(box(row.index));
        EXPECT_EQ(box(row.index)->Caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(box(row.index)->Setup()->HelpType() == TextBoxSetup::DateHelp, row.date);
    }
    EXPECT_FALSE(box(3)) << "no vehicle box of the repair order's";
    for (int picked : {2, 6})
        EXPECT_EQ(box(picked)->Setup()->ErrorMessage(), box(picked)->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbl_Caption"))->text(), QStringLiteral("索 赔 单"));
    EXPECT_EQ(grid()->Cols(), 15);
    const struct {
        int col;
        const char* title;
        bool hidden;
    } columns[] = {{1, "维修单号", false}, {4, "类型", false},       {9, "数量", false},
                   {11, "金额", false},    {13, "单据明细ID", true}, {14, "前置单据ID", true}};
    for (const auto& row : columns) {
        SCOPED_TRACE(row.col);
        EXPECT_EQ(title(row.col), QString::fromUtf8(row.title));
        EXPECT_EQ(grid()->ColHidden(row.col), row.hidden);
    }
}

// The settlement lines the list hands over become new claim lines ordered by the repair order;
// only whole numbers in the list name lines, so a list carrying anything else reads no other
// line than those it names.
TEST_P(SP_AddTest, LoadDataDDTakesTheNamedSettlementLinesAsNewClaimLines)
{
    open(0, QStringLiteral("15,16"));
    ASSERT_EQ(grid()->Rows() - grid()->FirstDataRow(), 2);
    const int first = grid()->FirstDataRow();
    const struct {
        int row;
        const char* order;
        const char* plate;
        const char* kind;
        const char* code;
        const char* quantity;
        const char* amount;
        const char* source;
    } rows[] = {{first, "WX001", "浙A12345", "项目", "JX001", "1", "80", "16"},
                {first + 1, "WX002", "浙A67890", "配件", "FD001", "2", "100", "15"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(cell(row.row, SPCol::Order), QString::fromUtf8(row.order));
        EXPECT_EQ(cell(row.row, SPCol::Plate), QString::fromUtf8(row.plate));
        EXPECT_EQ(cell(row.row, SPCol::Nature), QStringLiteral("索赔"));
        EXPECT_EQ(cell(row.row, SPCol::Kind), QString::fromUtf8(row.kind));
        EXPECT_EQ(cell(row.row, SPCol::Code), QString::fromUtf8(row.code));
        EXPECT_EQ(grid()->Amount(row.row, SPCol::Quantity), Money::parse(QString::fromUtf8(row.quantity)).value());
        EXPECT_EQ(grid()->Amount(row.row, SPCol::Amount), Money::parse(QString::fromUtf8(row.amount)).value());
        EXPECT_EQ(cell(row.row, SPCol::LineId), QStringLiteral("0"));
        EXPECT_EQ(cell(row.row, SPCol::Source), QString::fromUtf8(row.source));
    }
    EXPECT_EQ(cell(first + 1, SPCol::Remark), QStringLiteral("左前"));
    EXPECT_EQ(box(SPBox::Total)->Text(), QStringLiteral("180"));

    const struct {
        const char* list;
        QStringList sources;
    } lists[] = {
        {"17", {QStringLiteral("17")}},
        {"16, x,15", {QStringLiteral("16"), QStringLiteral("15")}},
        {"16) or (1=1", {}},
        {"'15'", {}},
        {"15 union select 1", {}},
        {"", {}},
    };
    for (const auto& row : lists) {
        SCOPED_TRACE(row.list);
        ASSERT_TRUE(form->LoadDataDD(QString::fromUtf8(row.list)));
        QStringList sources;
        for (int r = grid()->FirstDataRow(); r < grid()->Rows(); ++r)
            sources << cell(r, SPCol::Source);
        EXPECT_EQ(sources, row.sources);
    }
    ASSERT_TRUE(form->LoadDataDD(QStringLiteral("17")));
    EXPECT_EQ(cell(first, SPCol::Kind), QString()) << "no kind beyond the three";
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogTexts().toStdString();

    show();
    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(grid()->Rows(), grid()->FirstDataRow()) << "a later new claim in the same form starts empty";
}

// Quantity and price make the amount, an amount typed makes the price (not for no quantity).
TEST_P(SP_AddTest, TypedQuantitiesPricesAndAmountsKeepTheLineAndTotalInStep)
{
    open(0, QStringLiteral("15,16"));
    show();
    const int row = grid()->FirstDataRow() + 1;  // FD001, 2 × 50
    typeCell(row, SPCol::Quantity, QStringLiteral("3"));
    EXPECT_EQ(grid()->Amount(row, SPCol::Amount), Money::parse(u"150").value());
    typeCell(row, SPCol::Amount, QStringLiteral("100"));
    EXPECT_EQ(grid()->Amount(row, SPCol::Price), Money::parse(u"33.33").value());
    typeCell(row, SPCol::Quantity, QStringLiteral("0"));
    typeCell(row, SPCol::Amount, QStringLiteral("40"));
    EXPECT_EQ(grid()->Amount(row, SPCol::Price), Money::parse(u"33.33").value()) << "no price for no quantity";
    EXPECT_EQ(box(SPBox::Total)->Text(), QStringLiteral("120"));
    EXPECT_TRUE(form->IsDirty());
}

// A new claim takes its number under the work date, its period from the account set, and writes
// each line with its settlement line and kind; a second save keeps the kinds and deletes the
// removed line.
TEST_P(SP_AddTest, ASavedClaimKeepsItsLinesKindsAndPeriod)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    EXPECT_EQ(text(QStringLiteral("SELECT 单据编号 FROM qxsp WHERE 单据ID=%1").arg(id)), QStringLiteral("SP202503100001"));
    EXPECT_EQ(number(QStringLiteral("SELECT 供应商ID FROM qxsp WHERE 单据ID=%1").arg(id)), Supplier);
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID=%1").arg(id)), 202503);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 总金额 FROM qxsp WHERE 单据ID=%1").arg(id))),
              Money::parse(u"180").value());
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID=%1").arg(id)), QStringLiteral("01"));
    EXPECT_EQ(host.joined("SendMessage"), QStringList{QStringLiteral("500058|1025|%1|1").arg(id)});
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1 AND 会计期间=202503 AND 性质='索赔'"
                                         " AND ((前置单据ID=15 AND 类型=1 AND 产品ID=11 AND 金额=100)"
                                         " OR (前置单据ID=16 AND 类型=0 AND 产品ID=3 AND 金额=80))")
                              .arg(id);
    EXPECT_EQ(number(lines), 2);
    EXPECT_EQ(cell(grid()->FirstDataRow(), SPCol::LineId).toLongLong() > 0, true) << "read back with the line ids";

    ASSERT_TRUE(form->FileEdit());
    grid()->setRow(grid()->FirstDataRow());
    grid()->setCol(SPCol::Code);
    QTest::keyClick(grid()->Grid(), Qt::Key_Delete);
    typeCell(grid()->FirstDataRow(), SPCol::Price, QStringLiteral("60"));
    ASSERT_TRUE(form->FileSave()) << dialogTexts().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1").arg(id)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1 AND 前置单据ID=15 AND 类型=1 AND 金额=120")
                         .arg(id)),
              1);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 总金额 FROM qxsp WHERE 单据ID=%1").arg(id))),
              Money::parse(u"120").value());
}

// A claimed line whose product has been deleted (as deletes once allowed) is shown and kept with its
// figures: the total the form shows and saves again is the stored one.
TEST_P(SP_AddTest, AClaimedLineWhoseProductIsGoneIsShownAndKept)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID=11")));
    open(id);
    show();
    QStringList codes;
    for (int row = grid()->FirstDataRow(); row < grid()->Rows(); ++row)
        codes << cell(row, SPCol::Code);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("JX001"), QStringLiteral("（已删除）")}));
    EXPECT_EQ(box(SPBox::Total)->Text(), QStringLiteral("180"));
    ASSERT_TRUE(form->FileEdit());
    ASSERT_TRUE(form->FileSave()) << dialogTexts().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1 AND 产品ID=11 AND 金额=100").arg(id)), 1);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 总金额 FROM qxsp WHERE 单据ID=%1").arg(id))),
              Money::parse(u"180").value());
}

TEST_P(SP_AddTest, AClaimWithoutSupplierIsNotSaved)
{
    open(0, QStringLiteral("15"));
    show();
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请选择要索赔的供应商!")});
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxsp")), 0);
    EXPECT_EQ(counter(), 0) << "no number taken";
}

// Deleting gives the number back under the day it was taken; a claim audited by another
// workstation is neither saved over nor deleted, which would leave its vouchers and the marks on
// the settlement lines without their claim.
TEST_P(SP_AddTest, AnAuditedClaimIsNeitherSavedNorDeleted)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other);
    ASSERT_TRUE(form->FileEdit());
    type(SPBox::Remark, QStringLiteral("改过"));
    other->Command(QStringLiteral("UPDATE qxsp SET smark='02', status='已审核' WHERE 单据ID=%1").arg(id)).Execute();
    ASSERT_TRUE(other->Errors().isEmpty()) << other->Errors().Description().toStdString();
    other->ReleaseConnection();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("索赔单处于审核状态，不能进行修改"))) << dialogTexts().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxsp WHERE 单据ID=%1").arg(id)), QString());
    form->FileCancel();

    EXPECT_FALSE(form->FileDelete()) << "refused before the question";
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("索赔单处于审核状态，不能进行删除"))) << dialogTexts().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxsp WHERE 单据ID=%1").arg(id)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1").arg(id)), 2);

    // Dated a week on: the number still goes back under the day it was taken.
    other->Command(QStringLiteral("UPDATE qxsp SET smark='01', status='填单', 单据日期='2025-03-17 00:00:00' WHERE 单据ID=%1")
                       .arg(id))
        .Execute();
    other->ReleaseConnection();
    ASSERT_EQ(counter(), 1);
    host.clear();
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete()) << dialogTexts().toStdString();
    EXPECT_EQ(counter(), 0) << "the number is free again";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxsp WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(host.joined("SendMessage"), QStringList{QStringLiteral("500058|1025|%1|3").arg(id)});
}

// The audit test: the claim's date must lie in an open period not after the current one; an
// earlier open period is asked for; the period found is stamped on the claim and its lines.
TEST_P(SP_AddTest, TheAuditTestAsksForAnOpenPeriodAndStampsIt)
{
    for (const ClaimPeriodCase& row : claimPeriodCases()) {
        SCOPED_TRACE(std::string(row.date) + " " + row.jzperiod + " " + std::to_string(row.answer));
        const int period = row.stamped ? row.stamped : 202503;  // as the save stamped the claim
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxsp")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxspmx")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_numbercounter WHERE progid=500058")));
        setSetting(QStringLiteral("jzperiod"), QString::fromLatin1(row.jzperiod));
        const qint64 id = saveNewClaim();
        ASSERT_GT(id, 0);
        ASSERT_TRUE(form->FileEdit());
        type(SPBox::Date, QString::fromLatin1(row.date));
        ASSERT_TRUE(form->FileSave()) << dialogTexts().toStdString();
        const qsizetype before = dialogs.texts().size();
        if (row.answer)
            dialogs.answer(row.answer);
        EXPECT_EQ(form->Check(nullptr), row.passes);
        EXPECT_EQ(dialogs.texts().mid(before), row.shown.isEmpty() ? QStringList() : QStringList{row.shown});
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID=%1").arg(id)), period);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1 AND 会计期间=%2").arg(id).arg(period)),
                  2);
    }

    // The claim list audits without the form: the same test on the stored claim, then its stamp.
    const qint64 id = form->GetID();
    const qsizetype before = dialogs.texts().size();
    int period = 0;
    EXPECT_TRUE(auditPeriodAllowed(&system(), QDate(2025, 3, 5), 202503, &period));
    EXPECT_EQ(period, 202503);
    EXPECT_TRUE(SP_Add::stampPeriod(db(), id, period));
    EXPECT_EQ(dialogs.texts().size(), before);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 单据ID=%1 AND 会计期间=202503").arg(id)), 2);
    EXPECT_FALSE(auditPeriodAllowed(&system(), QDate(2025, 4, 1), 202503));
}

// Audited and cancelled as the editor does it: the form's test, then the claim auditor, which
// posts one payables voucher per line and marks the settlement lines; the cancel takes both back.
// A run the auditor refuses leaves the period the test stamped.
TEST_P(SP_AddTest, AuditAndCancelThroughTheAuditRunPostAndReverseTheVouchers)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(form->FileEdit());
    type(SPBox::Date, QStringLiteral("2025-03-05"));
    ASSERT_TRUE(form->FileSave()) << dialogTexts().toStdString();
    const QString vouchers = QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid=500058 AND iouti_id=%1").arg(id);

    ASSERT_TRUE(audit(0)) << dialogTexts().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID=%1").arg(id)), QStringLiteral("02"));
    EXPECT_EQ(number(vouchers), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid=500058 AND iouti_id=%1"
                                    " AND ccode LIKE '2202%' AND iperiod=202503")
                         .arg(id)),
              2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 是否索赔=1 AND 单据明细ID IN (15,16)")), 2);

    ASSERT_TRUE(form->Refresh());
    ASSERT_TRUE(audit(1)) << dialogTexts().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID=%1").arg(id)), QStringLiteral("01"));
    EXPECT_EQ(number(vouchers), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 是否索赔=1")), 0);

    // Another claim audited the line meanwhile: the run fails, the new period stays.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjsmx SET 是否索赔=1 WHERE 单据明细ID=15")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxsp SET 会计期间=202412 WHERE 单据ID=%1").arg(id)));
    ASSERT_TRUE(form->Refresh());
    EXPECT_FALSE(audit(0));
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM qxsp WHERE 单据ID=%1").arg(id)), QStringLiteral("01"));
    EXPECT_EQ(number(vouchers), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID=%1").arg(id)), 202503);
}

GD_INSTANTIATE_DB_TEST(SP_AddTest);

} // namespace
