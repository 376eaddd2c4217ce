/*
 * Drives the quotation's entry form and checks it on three sides: what its boxes, grids and marks
 * show, what rows are in qxbj and qxbjmx, and what the host and the dialogs were told. A new
 * quotation goes through open(0), FileNew, typing and FileSave, after which the test reads the
 * database back by id; a stored one is inserted first with quotation and line and then opened by
 * its id. Host events and dialogs pile up in recorders shared by the steps of a test, so a test
 * clears the host or notes the number of dialogs before the step it judges.
 */
#include "BJAddFixture.h"

#include <QCheckBox>

#include "DialogService.h"
#include "DocumentModel.h"
#include "FormMessage.h"
#include "QxLines.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"

namespace {

class BJ_AddTest : public BJAddFixture
{
protected:
    // A new quotation for the demo vehicle 浙A67890 (李娜) with one line of each kind.
    void writeNewQuotation()
    {
        show();
        // A failed ASSERT here ends this helper and not the test that called it, so the calling
        // test goes on to its own checks. FileNew must come before the typing, which fills the
        // record it starts.
        ASSERT_TRUE(form->FileNew());
        type(BJBox::Plate, QStringLiteral("浙A67890"));
        leave(BJBox::Plate);
        typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
        typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
        // Column 5 of a parts line is its quantity; with 2 here the three lines come to the 240
        // that the save test expects as total.
        typeCell(QxLines::Parts, 1, 5, QStringLiteral("2"));
        typeCell(QxLines::Fees, 1, 1, QStringLiteral("ZX002"));
    }

    QString title(int kind, int col) const
    {
        // The grid keeps its titles as one string parted by '|'. A column past the end gives an
        // empty string, so a missing column shows up as a wrong title and not as a crash, and the
        // padding blanks around a title do not count.
        return grid(kind)->TitleText().split(QLatin1Char('|')).value(col).trimmed();
    }
};

// What the quotation's entry form is beside the repair order's: the same skeleton and lines
// with its own tables, boxes, titles and line-id columns.
TEST_P(BJ_AddTest, TheQuotationsDifferencesAreItsModelAndItsBoxes)
{
    // The model is asked of the class, without an open form; the second half of the test opens one
    // and looks at what became of the boxes and columns.
    const DocumentModel m = BJ_Add::model();
    EXPECT_EQ(m.headerTable, QStringLiteral("qxbj"));
    EXPECT_EQ(m.lineTable, QStringLiteral("qxbjmx"));
    EXPECT_EQ(m.numberColumn, QStringLiteral("维修单号"));
    EXPECT_EQ(m.numberDateColumn, QStringLiteral("制单日期"));
    EXPECT_TRUE(m.tellsOpenerOnClose);
    EXPECT_FALSE(m.printWriter) << "the entry form hands the editor no print data";
    EXPECT_FALSE(m.findable);
    const struct {
        const char* what;
        int index;
        int expected;
    } boxes[] = {
        {"number", m.numberBox, 2}, {"date", m.dateBox, 5},          {"making date", m.makeDateBox, 11},
        {"maker", m.makerBox, 12},  {"first input", m.firstInputBox, 20}, {"audit date", m.auditDateBox, 10},
    };
    for (const auto& row : boxes)
        EXPECT_EQ(row.index, row.expected) << row.what;
    // Sorted on a copy, so the check is about which boxes are locked and not about the order the
    // model names them in.
    QList<int> locked = m.lockedBoxes;
    std::sort(locked.begin(), locked.end());
    EXPECT_EQ(locked, (QList<int>{0, 1, 7, 10, 11, 12, 16, 17, 19}));

    open(0);
    const struct {
        int index;
        const char* caption;
        bool lookup;
        bool date;
    } shown[] = {
        {2, "预约单号:", false, false}, {3, "车牌号码:", true, false},  {4, "车主姓名:", true, false},
        {5, "预约日期:", false, true},  {6, "单据性质:", true, false},  {8, "维修类型:", true, false},
        {11, "制单日期", false, true},  {14, "预 约 人:", false, false}, {19, "  车  名:", false, false},
        {20, "会员编号:", false, false},
    };
    // Both flags are compared as yes or no, so a row also proves what a box is not: box 5 must
    // offer the date help and must not be judged as a lookup, box 3 the other way round.
    for (const auto& row : shown) {
        SCOPED_TRACE(row.index);
        ASSERT_TRUE(box(row.index));
        EXPECT_EQ(box(row.index)->Caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(box(row.index)->Setup()->JudgeTime() == 1, row.lookup);
        EXPECT_EQ(box(row.index)->Setup()->HelpType() == TextBoxSetup::DateHelp, row.date);
    }
    EXPECT_FALSE(box(21)) << "no box of the repair order's own";
    EXPECT_EQ(label("lbl_Caption"), QStringLiteral("预约报价单"));

    const struct {
        int kind;
        int col;
        const char* title;
        bool hidden;
    } columns[] = {
        {QxLines::Items, 14, "单据明细ID", true}, {QxLines::Parts, 12, "单据明细ID", true},
        {QxLines::Fees, 9, "单据明细ID", true},   {QxLines::Parts, 9, "实收金额", false},
        {QxLines::Fees, 8, "实收金额", false},     {QxLines::Items, 8, "实际金额", false},
    };
    for (const auto& row : columns) {
        // The trace joins both numbers: kind 1 with column 12 reads 112 in a failure.
        SCOPED_TRACE(row.kind * 100 + row.col);
        // Two yes-or-no answers are compared: the column must be the line id's exactly when its
        // title says 单据明细ID. The amount columns in the table therefore also prove that the line id
        // has not slipped onto them.
        EXPECT_EQ(QxLines::columnsOf(row.kind).lineId == row.col, QString::fromUtf8(row.title) == QStringLiteral("单据明细ID"));
        EXPECT_EQ(title(row.kind, row.col), QString::fromUtf8(row.title));
        EXPECT_EQ(grid(row.kind)->ColHidden(row.col), row.hidden);
    }
    EXPECT_EQ(form->tabs()->tabBar()->tabText(1), QStringLiteral("  配件原料  "));
}

// A new quotation previews its number (taken only by the save) and starts with 客户回访 as its
// settings row says.
TEST_P(BJ_AddTest, ANewQuotationPreviewsItsNumberAndFollowsTheSettingsRow)
{
    const struct {
        const char* setting;
        bool checked;
    } table[] = {{"1", true}, {"0", false}, {"", false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.setting);
        // The setting is changed before the form is opened and the record started, so the new
        // value is in place whichever of the two steps reads it. An empty setting counts as off,
        // like "0".
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text='%1' WHERE ProgID=500052 AND attribute='回访'")
                             .arg(QLatin1String(row.setting))));
        open(0);
        ASSERT_TRUE(form->FileNew());
        // The same first number is expected in all three passes, because no pass saves and the
        // counter stays at 0.
        EXPECT_EQ(box(BJBox::Number)->Text(), firstNumber());
        EXPECT_EQ(counter(), 0) << "previewed, not taken";
        EXPECT_EQ(box(BJBox::Date)->Text(), QStringLiteral("2025-03-10"));
        EXPECT_EQ(box(BJBox::MakeDate)->Text(), QStringLiteral("2025-03-10"));
        EXPECT_EQ(box(BJBox::Maker)->Text(), adminName());
        EXPECT_EQ(form->followUpCheck()->isChecked(), row.checked);
        EXPECT_EQ(label("lblRecord"), QStringLiteral("新建记录..."));
        // These are the boxes the model lists as locked; the next loop takes boxes that must stay
        // open to typing in the same new record.
        for (int index : {0, 1, 7, 10, 11, 12, 16, 17, 19})
            EXPECT_TRUE(box(index)->Locked()) << index;
        for (int index : {2, 3, 4, 5, 8, 13, 14, 15, 20})
            EXPECT_FALSE(box(index)->Locked()) << index;
    }
}

// What a save refuses before it begins: nothing is written and no number is taken.
TEST_P(BJ_AddTest, ASaveIsRefusedWithoutAKnownPlateAndOwner)
{
    const struct {
        const char* what;
        const char* plate;  // typed into box 3; empty: left empty
        const char* owner;  // typed into box 4 afterwards; nullptr: as the plate brought it
        const char* shown;  // the one message
    } table[] = {
        {"no plate", "", nullptr, "请输入车牌号码!"},
        {"no owner", "浙A67890", "", "请输入车主姓名:!"},
        {"a plate the vehicles do not know", "浙Z99999", nullptr, "车牌号码:输入有误，请重新输入！"},
        {"a plate longer than a plate", "浙ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", nullptr,
         "车牌号码:输入有误，请重新输入！"},
        {"an owner the customers do not know", "浙A67890", "无名客户", "车主姓名:输入有误，请重新输入！"},
    };
    // Counted beforehand, so the check holds whatever number of quotations the demo data brings.
    const int quotations = count(QStringLiteral("SELECT COUNT(*) FROM qxbj"));
    open(0);
    show();
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(form->FileNew());
        // The two columns tell "nothing" apart in different ways. An empty plate is not typed at
        // all, while an empty owner is typed, which wipes the name that came with the plate; a
        // null owner leaves that name alone.
        if (*row.plate)
            type(BJBox::Plate, QString::fromUtf8(row.plate));
        if (row.owner)
            type(BJBox::Owner, QString::fromUtf8(row.owner));
        // With a line present, the refusal cannot come from a quotation without lines.
        typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
        // Messages of earlier passes are still in the record, so a new one must have been added
        // before the last text is compared; otherwise a silent refusal could pass on the text of
        // the row before.
        const qsizetype before = dialogs.shown().size();
        EXPECT_FALSE(form->FileSave());
        ASSERT_GT(dialogs.shown().size(), before);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(row.shown));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbj")), quotations);
        EXPECT_EQ(counter(), 0);
        // A refused save leaves the form in the new record, so it has to be cancelled before the
        // next pass can start another.
        EXPECT_EQ(form->state(), CardForm::State::Adding);
        form->FileCancel();
    }
    // The unknown plates typed above must not have become vehicles: the four of the demo data are
    // still the only ones.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), 4) << "no vehicle is added";
}

// A quotation written and saved: its header and three kinds of lines in qxbj/qxbjmx, the number
// taken, the list that opened the form told to reload when it closes.
TEST_P(BJ_AddTest, ANewQuotationIsSavedAndTheOpeningListToldAtClear)
{
    const qint64 ordersBefore = count(QStringLiteral("SELECT COUNT(*) FROM qxdj"));
    open(0);
    writeNewQuotation();
    type(BJBox::Remark, QStringLiteral("客户's 备注"));
    EXPECT_EQ(box(BJBox::Total)->Text(), QStringLiteral("240"));
    // Drops what opening and typing told the host, so that the check on SendMessage below sees the
    // save's message alone.
    host.clear();
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newest();
    EXPECT_EQ(form->GetID(), id);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(box(BJBox::Number)->Text(), firstNumber());
    // The common tail of the queries below; each puts its own column in front, and all read the
    // one saved header.
    const QString row = QStringLiteral(" FROM qxbj WHERE 单据ID=%1").arg(id);
    EXPECT_EQ(text(QStringLiteral("SELECT 维修单号") + row), firstNumber());
    EXPECT_EQ(text(QStringLiteral("SELECT smark") + row), QStringLiteral("01"));
    EXPECT_EQ(text(QStringLiteral("SELECT status") + row), QStringLiteral("填单"));
    EXPECT_EQ(count(QStringLiteral("SELECT progid") + row), Program);
    EXPECT_EQ(count(QStringLiteral("SELECT sign") + row), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT 车牌ID") + row), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT 客户ID") + row), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT 备注") + row), QStringLiteral("客户's 备注")) << "a quote is bound, not pasted";
    EXPECT_EQ(scalar(QStringLiteral("SELECT 费用合计") + row).toDouble(), 240.0);
    EXPECT_EQ(text(QStringLiteral("SELECT 制单日期") + row).left(10), QStringLiteral("2025-03-10"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=%1").arg(id)), 3);
    // 类型 is 0 for repair items, 1 for parts and 2 for other fees, so one line of each kind adds up
    // to 0 + 1 + 2 = 3.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(类型) FROM qxbjmx WHERE 单据ID=%1").arg(id)), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), ordersBefore) << "no repair order is written";
    // The save tells 500052 with a last value of 1, Clear below tells 500051 with 0, and a delete
    // tells 500052 with 3; the third value is the quotation's id throughout.
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500052|1025|%1|1").arg(id)});

    host.clear();
    form->Clear();
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500051|1025|%1|0").arg(id)});

    // Opened and closed without a change: the list is not told.
    open(id);
    // There is no host.clear() after the message of the first Clear, so the empty list expected
    // next relies on open starting with a fresh record.
    form->Clear();
    EXPECT_TRUE(events("SendMessage").isEmpty());
}

// The quotation keeps its mileage as typed, without a word, and never writes the vehicle: a
// number is the vehicle's only when an order is made of it.
TEST_P(BJ_AddTest, TheMileageIsKeptAsTypedAndTheVehicleIsLeftAlone)
{
    open(0);
    writeNewQuotation();
    // Vehicle 2 is the one the plate 浙A67890 stands for; its mileage is read before any save, to
    // be compared after each of them.
    const QString vehicle = text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=2"));
    // The first pass saves the new quotation, and the later ones edit the same quotation, reopened
    // at the end of the pass before. None of the three texts is a plain number: one has characters
    // around the digit, one a letter between digits, one a comma.
    for (const char* typed : {"约5万", "5x7", "56,300"}) {
        SCOPED_TRACE(typed);
        const qsizetype before = dialogs.shown().size();
        type(BJBox::Mileage, QString::fromUtf8(typed));
        leave(BJBox::Mileage);
        EXPECT_EQ(box(BJBox::Mileage)->Text(), QString::fromUtf8(typed));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // Cutting the list at the earlier count leaves just the dialogs of this pass, and there
        // must be none, neither on leaving the box nor on saving.
        EXPECT_EQ(dialogs.texts().mid(before), QStringList());
        const qint64 id = form->GetID();
        EXPECT_EQ(text(QStringLiteral("SELECT 公里数 FROM qxbj WHERE 单据ID=%1").arg(id)), QString::fromUtf8(typed));
        EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID=2")), vehicle);
        open(id);
        show();
        EXPECT_EQ(box(BJBox::Mileage)->Text(), QString::fromUtf8(typed));
        // Puts the reopened quotation into editing, without which the next pass could not type
        // into it.
        ASSERT_TRUE(form->FileEdit());
    }
}

// Lines come back in the order of their codes, a line whose product is gone among them under the
// code that says so; a saved line whose code was emptied stays as it was stored.
TEST_P(BJ_AddTest, AReloadShowsTheLinesInCodeOrderAndASaveKeepsWhatItDoesNotShow)
{
    // Quotation 30 starts with smark 01 and sign 8. Its lines are entered out of code order, so
    // neither their ids nor their entry order would give the rows expected below.
    quotation(30, "01", 8);
    line(301, 30, QxLines::Parts, 12, "60");    // FD002
    line(302, 30, QxLines::Parts, 11, "45");    // FD001
    line(303, 30, QxLines::Parts, 999, "10");   // no such product
    line(304, 30, QxLines::Items, 4, "80");     // JX002
    line(305, 30, QxLines::Items, 3, "120");    // JX001
    open(30);
    EXPECT_EQ(form->GetID(), 30);
    EXPECT_EQ(cell(QxLines::Parts, 1, 1), QStringLiteral("FD001"));
    EXPECT_EQ(cell(QxLines::Parts, 2, 1), QStringLiteral("FD002"));
    EXPECT_EQ(cell(QxLines::Parts, 3, 1), QStringLiteral("（已删除）"));
    // One title row and three lines, the line of the missing product included.
    EXPECT_EQ(grid(QxLines::Parts)->Rows(), 4);
    EXPECT_EQ(cell(QxLines::Items, 1, 1), QStringLiteral("JX001"));
    EXPECT_EQ(cell(QxLines::Items, 2, 1), QStringLiteral("JX002"));
    // 60 + 45 + 10 + 120 + 80 = 315: the line whose product is gone still counts with its 10.
    EXPECT_EQ(box(BJBox::Total)->Text(), QStringLiteral("315"));
    EXPECT_EQ(box(BJBox::AuditDate)->Text(), QString()) << "1900-01-01 is no audit date";
    EXPECT_TRUE(markShown("Lab_ZQX")) << "sign 8: converted";
    EXPECT_FALSE(markShown("Lab_Succeed"));
    EXPECT_EQ(box(BJBox::Plate)->Text(), QStringLiteral("浙A67890"));
    EXPECT_EQ(box(BJBox::PlateBefore)->Text(), QStringLiteral("浙A67890"));

    // Converted but not audited: edited and saved as any quotation.
    show();
    ASSERT_TRUE(form->FileEdit());
    typeCell(QxLines::Parts, 2, 1, QString());
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=30")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT 产品ID FROM qxbjmx WHERE 单据明细ID=301")), 12) << "the emptied line stays as stored";
    EXPECT_EQ(count(QStringLiteral("SELECT 产品ID FROM qxbjmx WHERE 单据明细ID=303")), 999);
    // Saving an edit must leave sign alone, or the quotation would lose its mark as converted.
    EXPECT_EQ(count(QStringLiteral("SELECT sign FROM qxbj WHERE 单据ID=30")), 8);

    // The mark belongs to the quotation shown, so a new one opened afterwards must not inherit it.
    open(0);
    EXPECT_FALSE(markShown("Lab_ZQX"));
}

// The number goes back under the day it was taken (制单日期), also for a quotation dated next
// week; the repair order's delete does the same.
TEST_P(BJ_AddTest, ADeletedQuotationGivesItsNumberBackUnderTheDayItWasTaken)
{
    open(0);
    writeNewQuotation();
    // The quotation's own date is now a week after its 制单日期 of 2025-03-10. Giving the number back
    // under the 17th would miss the counter of the 10th, and counter() would stay at 1.
    type(BJBox::Date, QStringLiteral("2025-03-17"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = form->GetID();
    EXPECT_EQ(text(QStringLiteral("SELECT 送修日期 FROM qxbj WHERE 单据ID=%1").arg(id)).left(10), QStringLiteral("2025-03-17"));
    ASSERT_EQ(counter(), 1);
    host.clear();
    // The answer is laid ready first, because FileDelete asks its question and waits for the reply
    // within the call.
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete());
    EXPECT_EQ(counter(), 0) << "the number is free again";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbj WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500052|1025|%1|3").arg(id)});
    host.clear();
    form->Clear();
    EXPECT_EQ(events("SendMessage").size(), 1) << "the opening list reloads";
}

// A saved quotation reads back alone, "记录：1/1"; a line the database refuses is reported under
// "错误:", and a number the numbering service keeps is told in a plain box, the quotation kept.
TEST_P(BJ_AddTest, TheSaveAndTheDeleteTellWhatTheQuotationSays)
{
    // A throwaway message shows which title a box gets when none is given; the refusal further
    // down must carry the same one.
    DialogService::MsgBox(QStringLiteral("probe"));
    const QString programTitle = dialogs.last().title;
    open(0);
    writeNewQuotation();
    host.clear();
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(label("lblRecord"), QStringLiteral("记录：1/1"));
    EXPECT_TRUE(events("Message").contains(QStringLiteral("保存数据成功!")));
    const qint64 id = form->GetID();

    // With the line table out of the way, the header's table is still there but the lines cannot
    // be written, so the save has to fail on them.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE qxbjmx RENAME TO qxbjmx_gone")));
    writeNewQuotation();
    host.clear();
    EXPECT_FALSE(form->FileSave());
    // Renamed back before the checks, since the cancel and the delete below need the table again.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE qxbjmx_gone RENAME TO qxbjmx")));
    const QVariantList failed = host.last("ErrMessage");
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed.at(2).toString(), QStringLiteral("错误:"));
    // Cancelling the failed new quotation brings back the one saved before, whose id the delete
    // then works on.
    ASSERT_TRUE(form->FileCancel());
    ASSERT_EQ(form->GetID(), id);
    // Without the counter table the number cannot be given back. The delete must then fail as a
    // whole, which the last check proves by finding the header still stored.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter RENAME TO xt_numbercounter_gone")));
    dialogs.answer(DialogService::Yes);
    EXPECT_FALSE(form->FileDelete());
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter_gone RENAME TO xt_numbercounter")));
    const ShownDialog refused = dialogs.last();
    EXPECT_TRUE(refused.text.startsWith(QStringLiteral("出错："))) << refused.text.toStdString();
    EXPECT_EQ(refused.icon, 0);
    EXPECT_EQ(refused.title, programTitle);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbj WHERE 单据ID=%1").arg(id)), 1);
}

// Audited by another workstation while it is open: neither saved over nor deleted, each read
// again inside its transaction; a converted quotation that is not audited is deleted.
TEST_P(BJ_AddTest, AQuotationAuditedElsewhereIsNeitherSavedNorDeleted)
{
    quotation(40, "01", 0);
    line(401, 40, QxLines::Items, 3, "120");
    quotation(41, "01", 8);
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other);

    open(40);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(BJBox::Remark, QStringLiteral("改过"));
    // The form has read quotation 40 as not audited and is editing it. The change comes through a
    // second connection, so the form can learn of it only by reading the row again when it saves.
    other->Command(QStringLiteral("UPDATE qxbj SET smark='02', status='已审核', 审核人='admin', 审核日期='2025-03-10 09:00:00'"
                                  " WHERE 单据ID=40"))
        .Execute();
    ASSERT_TRUE(other->Errors().isEmpty()) << other->Errors().Description().toStdString();
    other->ReleaseConnection();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("预约报价单处于审核状态，不能进行修改")))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // 改过 was typed but must not have reached the table.
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxbj WHERE 单据ID=40")), QString());
    form->FileCancel();

    EXPECT_FALSE(form->FileDelete()) << "refused before the question";
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("预约报价单处于审核状态，不能进行删除")))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbj WHERE 单据ID=40")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=40")), 1);

    // Quotation 41 carries sign 8 but smark 01, so it shows that the audit blocks a delete and the
    // conversion does not.
    open(41);
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form->FileDelete()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbj WHERE 单据ID=41")), 0);
}

// A TEST_P body runs just for the parameters its suite is instantiated with; without this line
// none of the tests above would run.
GD_INSTANTIATE_DB_TEST(BJ_AddTest);

} // namespace
