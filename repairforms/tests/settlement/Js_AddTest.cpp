#include "JsAddFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "Button2.h"
#include "ClsChgJz.h"
#include "LongRemark.h"
#include "clsJS.h"
#include "DialogService.h"
#include "DocumentModel.h"
#include "FrmChgJz.h"
#include "RecordHelper.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "QxLines.h"
#include "QxPrice.h"
#include "TextBoxSetup.h"

namespace {

using C = QxLines::Columns;

class Js_AddTest : public JsAddFixture
{
protected:
    QString title(int kind, int col) const { return grid(kind)->TitleText().split(QLatin1Char('|')).value(col).trimmed(); }
    const C& columns(int kind) const { return QxLines::columnsOf(QxLines::Settlement, kind); }

    // A new settlement of the audited demo order, as the list's 结算 opens it.
    void settleTheAuditedOrder()
    {
        open(0, AuditedOrder);
        ASSERT_TRUE(form->FileNew());  // before it is shown, as the editor creates it
        show();
    }
};

// What the settlement's entry form is beside the repair order's: the same skeleton and lines
// with its own tables, boxes, column map and the number taken under the making date.
TEST_P(Js_AddTest, TheSettlementsDifferencesAreItsModelItsBoxesAndItsColumns)
{
    const DocumentModel m = Js_Add::model();
    EXPECT_EQ(m.headerTable, QStringLiteral("qxjs"));
    EXPECT_EQ(m.lineTable, QStringLiteral("qxjsmx"));
    EXPECT_EQ(m.numberColumn, QStringLiteral("结算单号"));
    EXPECT_EQ(m.dateColumn, QStringLiteral("结算日期"));
    EXPECT_EQ(m.numberDateColumn, QStringLiteral("制单日期"));
    EXPECT_TRUE(m.printWriter);
    EXPECT_TRUE(m.tellsOpenerOnClose);
    const struct {
        const char* what;
        int index;
        int expected;
    } boxes[] = {{"number", m.numberBox, JsBox::Number},        {"date", m.dateBox, JsBox::Date},
                 {"making date", m.makeDateBox, JsBox::MakeDate}, {"first input", m.firstInputBox, JsBox::Member}};
    for (const auto& row : boxes)
        EXPECT_EQ(row.index, row.expected) << row.what;
    QList<int> locked = m.lockedBoxes;
    std::sort(locked.begin(), locked.end());
    QList<int> expected{JsBox::Engine,  JsBox::Frame,   JsBox::Order,      JsBox::Plate,    JsBox::Owner,     JsBox::RepairDate,
                        JsBox::Model,   JsBox::RepairType, JsBox::AuditDate, JsBox::MakeDate, JsBox::Maker,   JsBox::Mileage,
                        JsBox::Sender,  JsBox::Phone,   JsBox::Total,      JsBox::Auditor,  JsBox::Name,      JsBox::ItemFee,
                        JsBox::PartFee, JsBox::OtherFee, JsBox::Discounted, JsBox::Voucher, JsBox::Received, JsBox::Allowed,
                        JsBox::Owing};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(locked, expected) << "the repair order's vehicle, owner and visit; without a copy the collected amounts are the "
                                   "payment window's";

    open(0);
    EXPECT_EQ(label("lbl_Caption"), QStringLiteral("维修结算单录入")) << "the program's menu name";
    EXPECT_EQ(form->tabs()->tabBar()->tabText(1), QStringLiteral("  维修配件  "));
    const struct {
        int kind;
        int count;
        int col;
        const char* title;
        bool hidden;
    } table[] = {
        {QxLines::Items, 14, 10, "派工", false},      {QxLines::Items, 14, 12, "单据明细ID", true},
        {QxLines::Items, 14, 13, "汽修明细ID", true}, {QxLines::Items, 14, 3, "工艺", true},
        {QxLines::Items, 14, 11, "备注", false},      {QxLines::Parts, 16, 11, "出库数量", false},
        {QxLines::Parts, 16, 13, "单据明细ID", true}, {QxLines::Parts, 16, 14, "汽修明细ID", true},
        {QxLines::Parts, 16, 15, "是否仓库", true},   {QxLines::Parts, 16, 9, "应收金额", false},
        {QxLines::Fees, 11, 9, "单据明细ID", true},   {QxLines::Fees, 11, 10, "汽修明细ID", true},
        {QxLines::Fees, 11, 3, "服务描述", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind * 100 + row.col);
        EXPECT_EQ(grid(row.kind)->Cols(), row.count);
        EXPECT_EQ(columns(row.kind).count, row.count);
        EXPECT_EQ(title(row.kind, row.col), QString::fromUtf8(row.title));
        EXPECT_EQ(grid(row.kind)->ColHidden(row.col), row.hidden);
    }
    EXPECT_EQ(columns(QxLines::Items).lineId, 12);
    EXPECT_EQ(columns(QxLines::Parts).lineId, 13);
    EXPECT_EQ(columns(QxLines::Fees).lineId, 9);
    EXPECT_EQ(QxLines::columnsOf(QxLines::Items).lineId, 14) << "the repair order keeps its own map";
    EXPECT_EQ(QxLines::columnsOf(QxLines::Items).sourceLine, -1);
}

// 结算 on the list: the audited order's header and lines, the employees the demo dispatched to its item,
// and the save writes the order and each line's source.
TEST_P(Js_AddTest, ASettlementIsBuiltFromTheAuditedRepairOrderAndSaved)
{
    settleTheAuditedOrder();
    EXPECT_EQ(box(JsBox::Number)->Text(), firstNumber());
    EXPECT_EQ(box(JsBox::Order)->Text(), QStringLiteral("WX202503010002"));
    EXPECT_EQ(box(JsBox::Order)->Value().toLongLong(), AuditedOrder);
    EXPECT_EQ(box(JsBox::Plate)->Text(), QStringLiteral("浙A67890"));
    EXPECT_EQ(box(JsBox::Sender)->Text(), QStringLiteral("李娜"));
    EXPECT_EQ(box(JsBox::RepairDate)->Text(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(box(JsBox::Date)->Text(), QStringLiteral("2025-03-10"));
    EXPECT_EQ(column(QxLines::Items, 1), QStringList{QStringLiteral("JX002")});
    EXPECT_EQ(column(QxLines::Items, 10), QStringList{QStringLiteral("王晓明;赵建国")});
    EXPECT_EQ(column(QxLines::Items, 13), QStringList{QStringLiteral("6")});
    EXPECT_EQ(column(QxLines::Parts, 9), QStringList{QStringLiteral("304")});
    EXPECT_EQ(column(QxLines::Parts, 14), QStringList{QStringLiteral("7")});
    EXPECT_EQ(column(QxLines::Fees, 10), QStringList{QStringLiteral("8")});
    EXPECT_EQ(box(JsBox::ItemFee)->Text(), QStringLiteral("120"));
    EXPECT_EQ(box(JsBox::PartFee)->Text(), QStringLiteral("304"));
    EXPECT_EQ(box(JsBox::OtherFee)->Text(), QStringLiteral("200"));
    EXPECT_EQ(box(JsBox::Total)->Text(), QStringLiteral("624"));

    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    const qint64 id = form->GetID();
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT 结算单号 FROM qxjs WHERE 单据ID=%1").arg(id)), firstNumber());
    EXPECT_EQ(count(QStringLiteral("SELECT 汽修ID FROM qxjs WHERE 单据ID=%1").arg(id)), AuditedOrder);
    EXPECT_EQ(count(QStringLiteral("SELECT progid FROM qxjs WHERE 单据ID=%1").arg(id)), Program);
    EXPECT_EQ(count(QStringLiteral("SELECT 费用合计 FROM qxjs WHERE 单据ID=%1").arg(id)), 624);
    EXPECT_EQ(count(QStringLiteral("SELECT 配件费用 FROM qxjs WHERE 单据ID=%1").arg(id)), 304);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据ID=%1").arg(id)), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(汽修明细ID) FROM qxjsmx WHERE 单据ID=%1").arg(id)), 6 + 7 + 8);
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500013|1025|%1|1").arg(id)});

    open(id);
    EXPECT_EQ(column(QxLines::Items, 10), QStringList{QStringLiteral("王晓明;赵建国")}) << "LoadPG on a saved settlement";
    EXPECT_EQ(column(QxLines::Parts, 14), QStringList{QStringLiteral("7")});
    EXPECT_EQ(box(JsBox::Received)->Text(), QString()) << "nothing collected shows empty";
    EXPECT_EQ(box(JsBox::Owing)->Text(), QStringLiteral("624")) << "before its audit the whole amount is owed";
}

// Each items row shows the employees dispatched to its own repair-order line, in the order they
// were dispatched, both when the order is settled and when the saved settlement is opened again;
// a line without any shows none, and another order's dispatch stays with that order.
TEST_P(Js_AddTest, EachItemShowsTheEmployeesDispatchedToItsOwnLine)
{
    for (const char* sql : {
             "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注)"
             " VALUES (901, 2, 0, 3, 1, 120, 120, 100, 120, '维修', '')",
             "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注)"
             " VALUES (902, 2, 0, 4, 1, 80, 80, 100, 80, '维修', '')",
             "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID) VALUES (10, 2, 902, 4, 2)",
             "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID) VALUES (11, 2, 902, 4, 1)",
             "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID) VALUES (12, 3, 9, 3, 1)"})
        ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    const QMap<QString, QString> expected{{QStringLiteral("6"), QStringLiteral("王晓明;赵建国")},
                                          {QStringLiteral("901"), QString()},
                                          {QStringLiteral("902"), QStringLiteral("赵建国;王晓明")}};
    auto shown = [this] {
        const C& items = columns(QxLines::Items);
        const QStringList lines = column(QxLines::Items, items.sourceLine);
        const QStringList names = column(QxLines::Items, items.dispatch);
        QMap<QString, QString> byLine;
        for (int i = 0; i < lines.size(); ++i)
            byLine.insert(lines.at(i), names.value(i));
        return byLine;
    };
    settleTheAuditedOrder();
    EXPECT_EQ(shown(), expected) << "settled from the order";
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(shown(), expected) << "read back after the save";
    open(form->GetID());
    EXPECT_EQ(shown(), expected) << "the saved settlement opened";
}

// A new settlement from the menu has no repair order: the save asks for one.
// The settlement takes its vehicle, owner and visit from its repair order: their boxes take no
// typing (a plate or an owner typed in gave the settlement another customer than its order's).
// The settlement's own amount boxes refuse letters, amounts past what the books keep, a fee below
// zero and more than two decimals with their wrong-input text, and keep what they held; a fee
// below zero that came into the box another way is refused by the save.
TEST_P(Js_AddTest, TheOrdersBoxesAreLockedAndTheAmountBoxesRefuseWhatIsNoAmount)
{
    settleTheAuditedOrder();
    for (int index : {JsBox::Plate, JsBox::Owner, JsBox::RepairDate, JsBox::Mileage, JsBox::RepairType, JsBox::Sender,
                      JsBox::Phone})
        EXPECT_TRUE(box(index)->Locked()) << index;
    EXPECT_FALSE(box(JsBox::ManageFee)->Locked());
    for (const char* typed : {"3o", "abc", "99999999999999", "-50", "100,5", "3.005"}) {
        SCOPED_TRACE(typed);
        const qsizetype before = dialogs.texts().size();
        type(JsBox::ManageFee, QString::fromUtf8(typed));
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("管理费用:输入有误，请重新输入！")});
        EXPECT_EQ(box(JsBox::ManageFee)->Text(), QString());
        EXPECT_EQ(box(JsBox::Total)->Text(), QStringLiteral("624"));
    }
    box(JsBox::ManageFee)->setText(QStringLiteral("-50"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("管理费用:输入有误，请重新输入！"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 管理费用<0")), 0);
    type(JsBox::ManageFee, QStringLiteral("3"));
    EXPECT_EQ(box(JsBox::Total)->Text(), QStringLiteral("627"));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT 管理费用 FROM qxjs WHERE 单据ID=%1").arg(form->GetID())), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT 费用合计 FROM qxjs WHERE 单据ID=%1").arg(form->GetID())), 627);
    EXPECT_EQ(count(QStringLiteral("SELECT 客户ID FROM qxjs WHERE 单据ID=%1").arg(form->GetID())), 2) << "the order's customer";
}

// A settlement made from a repair order takes the order's remark whole, whatever its length, and
// is saved with it; the collection's voucher lines, whose memo keeps 200 characters, take as much
// of it as fits, counted as the column counts (a character outside the basic plane is one) and
// without parting a letter from its mark.
TEST_P(Js_AddTest, ASettlementTakesTheRepairOrdersRemarkWholeAndItsVoucherLinesWhatFits)
{
    // 𠮷 is the 198th character, é (a letter and its mark) the 199th and 200th: a count of the
    // halves of pairs ends the memo on the letter without its mark.
    const QString memo = longRemark(197) + QStringLiteral("𠮷e\u0301");
    const QString remark = memo + longRemark(320);
    ASSERT_EQ(remark.size(), 521);
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxdj SET 备注=:remark WHERE 单据ID=:id"))
                  .bind(QStringLiteral(":remark"), remark)
                  .bind(QStringLiteral(":id"), AuditedOrder)
                  .Execute(),
              1);
    settleTheAuditedOrder();
    EXPECT_EQ(box(JsBox::Remark)->Text(), remark);
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << messages().toStdString();
    const qint64 id = form->GetID();
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxjs WHERE 单据ID=%1").arg(id)), remark);

    clsJS auditor;
    auditor.Init(&system(), nullptr);
    ASSERT_TRUE(auditor.FHDj(int(id), Program, adminName(), 0));
    bool collected = false;
    dialogs.onModal([&](QWidget* window) {
        auto* payment = qobject_cast<FrmChgJz*>(window);
        ASSERT_NE(payment, nullptr);
        payment->button(0)->click();
        collected = payment->result() == QDialog::Accepted;
    });
    ClsChgJz().Ux_Init(&system(), id, true);
    ASSERT_TRUE(collected) << messages().toStdString();
    Recordset memos = db().Command(QStringLiteral("SELECT cmemo FROM gl_accvouch WHERE ioutprogid=:prog AND iouti_id=:id"))
                          .bind(QStringLiteral(":prog"), Program)
                          .bind(QStringLiteral(":id"), id)
                          .Recordset();
    int lines = 0;
    for (; !memos.Eof(); memos.MoveNext(), ++lines)
        EXPECT_EQ(ValueConverter::ToText(memos.Fields(0)), memo);
    EXPECT_EQ(lines, 3) << "the receivable and the cash paid against it";
}

TEST_P(Js_AddTest, ASettlementWithoutARepairOrderIsNotSaved)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM qxjs"));
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择要结算的车辆维修单!"));
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs")), before) << "only the demo's";
}

// A settlement's lines follow the repair order's amount rules in its own columns: a claim or
// warranty nature makes a line free, another nature makes it payable again only when it was 0; the
// totals follow, the management fee adds to the total, and the amount outstanding is what is due
// less what was collected, shown as "##0.##": before the audit, with no due of its own, the whole
// amount is due.
TEST_P(Js_AddTest, TheAmountsFollowTheLinesTheFeeAndTheCollection)
{
    settleTheAuditedOrder();
    const C& parts = columns(QxLines::Parts);
    auto nature = [&](const char* text) {
        grid(QxLines::Parts)->SetCell(1, parts.nature, QString::fromUtf8(text));
        emit grid(QxLines::Parts)->CellEdited(1, 1, parts.nature);
    };
    const struct {
        const char* nature;
        const char* percent;
        const char* payable;
        const char* partFee;
        const char* total;
    } lines[] = {
        {"索赔", "0", "0", "0", "320"},
        {"维修", "100", "320", "320", "640"},
        {"三包", "0", "0", "0", "320"},
    };
    for (const auto& row : lines) {
        SCOPED_TRACE(row.nature);
        nature(row.nature);
        EXPECT_EQ(cell(QxLines::Parts, 1, parts.percent), QString::fromUtf8(row.percent));
        EXPECT_EQ(cell(QxLines::Parts, 1, parts.payable), QString::fromUtf8(row.payable));
        EXPECT_EQ(box(JsBox::PartFee)->Text(), QString::fromUtf8(row.partFee));
        EXPECT_EQ(box(JsBox::Total)->Text(), QString::fromUtf8(row.total));
    }
    box(JsBox::ManageFee)->setText(QStringLiteral("15.5"));
    EXPECT_EQ(box(JsBox::Total)->Text(), QStringLiteral("335.5"));

    const struct {
        const char* discounted;
        const char* voucher;
        const char* received;
        const char* allowed;
        const char* owing;
    } collected[] = {
        {"624", "", "", "", "624"},         {"624", "24", "500", "", "100"},
        {"624", "24", "500", "100", "0"},   {"100", "", "33.333", "", "66.67"},
        {"", "", "10", "", "325.5"},          {"99.999", "", "", "", "100"},
    };
    for (const auto& row : collected) {
        SCOPED_TRACE(row.owing);
        box(JsBox::Discounted)->setText(QString::fromUtf8(row.discounted));
        box(JsBox::Voucher)->setText(QString::fromUtf8(row.voucher));
        box(JsBox::Received)->setText(QString::fromUtf8(row.received));
        box(JsBox::Allowed)->setText(QString::fromUtf8(row.allowed));
        EXPECT_EQ(box(JsBox::Owing)->Text(), QString::fromUtf8(row.owing));
    }
    EXPECT_EQ(box(JsBox::Total)->Text(), QStringLiteral("335.5")) << "the collected amounts leave the total";
}

// Saving and deleting: a number another settlement of the program holds, an audit by another
// workstation while the settlement is open (read again inside the save), an audited or collected
// settlement and one with receipts are refused; a deleted one gives its number back under the day
// it was taken, whatever its settlement date.
TEST_P(Js_AddTest, SavesAndDeletesAreRefusedAsTheSettlementsStateSays)
{
    const int ofTheOrder = count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID=2"));
    settlement(60, "01", 0, 2, "JS202503100001");
    settleTheAuditedOrder();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(messages().contains(QStringLiteral("结算单号重复,请检查后重试!"))) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID=2")), ofTheOrder + 1);
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs WHERE 单据ID=60")));

    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    const qint64 id = form->GetID();
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other);
    ASSERT_TRUE(form->FileEdit());
    box(JsBox::Remark)->setText(QStringLiteral("改过"));
    other->Command(QStringLiteral("UPDATE qxjs SET smark='02', sign=1, status='已审核' WHERE 单据ID=%1").arg(id)).Execute();
    ASSERT_TRUE(other->Errors().isEmpty()) << other->Errors().Description().toStdString();
    other->ReleaseConnection();
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(messages().contains(QStringLiteral("维修结算单已审核，不能进行修改"))) << messages().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxjs WHERE 单据ID=%1").arg(id)), QString());
    form->FileCancel();

    const struct {
        const char* what;
        const char* mark;
        int sign;
        int receipt;  // smark of a receipt row; 0: none
        const char* refusal;
    } table[] = {
        {"audited", "02", 1, 0, "车辆维修单已结算，不能进行删除"},
        {"collected in part", "01", 4, 0, "车辆维修单已结算，不能进行删除"},
        {"a receipt written", "01", 0, 1, "已经收款记账，不能进行删除"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark='%1', sign=%2 WHERE 单据ID=%3").arg(QLatin1String(row.mark)).arg(row.sign).arg(id)));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjssk")));
        if (row.receipt) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjssk (单据明细ID, 单据ID, smark) VALUES (1, %1, %2)").arg(id).arg(row.receipt)));
        }
        open(id);
        EXPECT_FALSE(form->FileDelete());
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(row.refusal));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 单据ID=%1").arg(id)), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据ID=%1").arg(id)), 3);
    }

    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark='01', sign=0, 结算日期='2025-03-20 00:00:00' WHERE 单据ID=%1").arg(id)));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjssk")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjssk (单据明细ID, 单据ID, smark) VALUES (2, %1, 0)").arg(id)));
    open(id);
    ASSERT_EQ(counter(), 1);
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete()) << messages().toStdString();
    EXPECT_EQ(counter(), 0) << "given back under the making date";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据ID=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjssk WHERE 单据ID=%1").arg(id)), 0);
}

// FetchCpPrice over the customer's audited settlements of the program, by the price-fetch mode;
// the list price when that gives nothing or 0.
TEST_P(Js_AddTest, PricesComeFromTheCustomersAuditedSettlements)
{
    settlement(70, "02", 1, 2);
    line(701, 70, QxLines::Parts, 14, "300");
    settlement(71, "02", 1, 2);
    line(711, 71, QxLines::Parts, 14, "340");
    settlement(72, "01", 0, 2);
    line(721, 72, QxLines::Parts, 14, "999");
    settlement(73, "02", 1, 3);
    line(731, 73, QxLines::Parts, 14, "100");
    settlement(74, "02", 1, 2);
    line(741, 74, QxLines::Parts, 15, "0");
    const QString listPrice = text(QStringLiteral("SELECT 参考零售价 FROM pdmcpml WHERE 产品ID=14"));
    const QString listPrice15 = text(QStringLiteral("SELECT 参考零售价 FROM pdmcpml WHERE 产品ID=15"));
    const struct {
        int mode;
        qint64 customer;
        qint64 product;
        QString price;
    } table[] = {
        {1, 2, 14, QStringLiteral("300")}, {2, 2, 14, QStringLiteral("340")}, {3, 2, 14, QStringLiteral("320")},
        {4, 2, 14, QStringLiteral("340")}, {0, 2, 14, listPrice},              {4, 9, 14, listPrice},
        {4, 2, 15, listPrice15},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.mode * 100 + int(row.customer));
        QString error;
        const qint64 price = QxPrice::fetchCpPrice(db(), QxLines::Settlement, row.mode, Program, row.customer, row.product, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(Money::fromUnits(price), Money::leadingNumber(row.price));
    }
}

// A copy whose commit fails (here on a check the database makes only when the transaction
// commits, as a busy or full file fails it), or whose header the database refuses, is rolled back
// and told once the transaction has ended, and no form is opened on it.
TEST_P(Js_AddTest, ACopyThatFailsIsToldAndNothingIsOpened)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'intoprogid=500099' WHERE ProgID = 500013")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice,"
                                    " progClsID) VALUES (500099, 105, '内部结算单', 'qx', '', 0, 'repairforms.Js_Add')")));
    settleTheAuditedOrder();
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    const int settlements = count(QStringLiteral("SELECT COUNT(*) FROM qxjs"));
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx"));

    const QString fails = QStringLiteral("CREATE FUNCTION refuse_copy() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION 'copy refused'; END $$ LANGUAGE plpgsql");
    const struct
    {
        const char* name;
        QStringList pgsql;
        QStringList sqlite;
    } cases[] = {
        {"the commit fails",
         {fails, QStringLiteral("CREATE CONSTRAINT TRIGGER refuse_copy AFTER INSERT ON qxjs DEFERRABLE INITIALLY DEFERRED"
                                " FOR EACH ROW WHEN (NEW.progid = 500099) EXECUTE FUNCTION refuse_copy()")},
         {QStringLiteral("CREATE TABLE copy_anchor (id integer PRIMARY KEY)"),
          QStringLiteral("CREATE TABLE copy_refused (anchor integer REFERENCES copy_anchor (id) DEFERRABLE INITIALLY DEFERRED)"),
          QStringLiteral("CREATE TRIGGER refuse_copy AFTER INSERT ON qxjs WHEN NEW.progid = 500099"
                         " BEGIN INSERT INTO copy_refused VALUES (1); END")}},
        {"the header is refused",
         {fails, QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON qxjs FOR EACH ROW WHEN (NEW.progid = 500099)"
                                " EXECUTE FUNCTION refuse_copy()")},
         {QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON qxjs WHEN NEW.progid = 500099"
                         " BEGIN SELECT RAISE(ABORT, 'copy refused'); END")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& statement : isPg() ? c.pgsql : c.sqlite)
            ASSERT_TRUE(exec(statement)) << statement.toStdString();
        host.clear();
        EXPECT_FALSE(form->Action(QStringLiteral("into")));
        EXPECT_FALSE(db().InTransaction()) << "the copy was rolled back";
        EXPECT_TRUE(events("fileedit").isEmpty());
        EXPECT_TRUE(events("Detaile").isEmpty());
        const QStringList told = events("ErrMessage");
        ASSERT_EQ(told.size(), 1);
        EXPECT_FALSE(told.first().startsWith(u'|')) << "the reason is told";
        EXPECT_TRUE(told.first().endsWith(QStringLiteral("|8|错误:"))) << told.first().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs")), settlements);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx")), lines);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        ASSERT_TRUE(exec(isPg() ? QStringLiteral("DROP TRIGGER refuse_copy ON qxjs") : QStringLiteral("DROP TRIGGER refuse_copy")));
        ASSERT_TRUE(!isPg() || exec(QStringLiteral("DROP FUNCTION refuse_copy()")));
    }
}

// The tools: the payment window collects or its cancellation refuses, then the form reads the
// collected amounts again and tells the lists (6), also when nothing was collected.
TEST_P(Js_AddTest, TheCollectionToolsReadTheAmountsAgain)
{
    settlement(90, "02", 1, 2);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 项目费用 = 100, 配件费用 = 200, 费用合计 = 300, 折后费用 = 300, 审核人 = 'admin'"
                                    " WHERE 单据ID = 90")));
    open(90);
    std::unique_ptr<ToolMenu> menu(form->Tools());
    ASSERT_EQ(menu->Count(), 2);
    EXPECT_EQ(menu->Item(1)->Caption(), QStringLiteral("收款记账..."));
    EXPECT_EQ(menu->Item(2)->Key(), QStringLiteral("unsk"));

    host.clear();
    EXPECT_FALSE(form->Action(QStringLiteral("unsk")));
    EXPECT_EQ(messages(), QStringLiteral("当前结算单还未收款，不能取消收款记账！"));
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500013|1025|90|6")});
    EXPECT_EQ(box(JsBox::Received)->Text(), QString());

    // 250 in cash, the rest granted as a discount.
    bool windowShown = false;
    dialogs.onModal([&](QWidget* window) {
        auto* payment = qobject_cast<FrmChgJz*>(window);
        ASSERT_NE(payment, nullptr);
        windowShown = true;
        payment->textBox(1)->setText(QStringLiteral("250"));
        payment->option(4)->click();
        payment->button(0)->click();
    });
    EXPECT_FALSE(form->Action(QStringLiteral("sk")));
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(count(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = 90")), 9);
    EXPECT_EQ(box(JsBox::Received)->Text(), QStringLiteral("250"));
    EXPECT_EQ(box(JsBox::Allowed)->Text(), QStringLiteral("50"));
    EXPECT_EQ(box(JsBox::Discounted)->Text(), QStringLiteral("300"));
    EXPECT_EQ(box(JsBox::Voucher)->Text(), QString());
    EXPECT_EQ(box(JsBox::Owing)->Text(), QStringLiteral("0"));
    EXPECT_FALSE(form->IsDirty()) << "amounts read back from the books are no change to save";

    // Cancelled: every amount goes back to nothing.
    dialogs.answer(DialogService::Yes);
    EXPECT_FALSE(form->Action(QStringLiteral("unsk")));
    EXPECT_TRUE(messages().endsWith(QStringLiteral("是否取消所有的收款记账？|取消收款记账成功！"))) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = 90")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = 90")), 0);
    EXPECT_EQ(box(JsBox::Received)->Text(), QString());
    EXPECT_EQ(box(JsBox::Allowed)->Text(), QString());
}

// "into": the settlement copied into the program its options name, its lines keyed by the
// counter; a second call opens the first copy; the copy, opened with lInto, takes its collected
// amounts typed and saves them, and offers no collection.
TEST_P(Js_AddTest, ASettlementIsCopiedIntoTheSisterProgramOnce)
{
    constexpr int Copies = 500099;
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'intoprogid=500099', fetchPrice = 0"
                                    " WHERE ProgID = 500013")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode, progCommandLine, fetchPrice,"
                                    " progClsID) VALUES (500099, 105, '内部结算单', 'qx', '', 0, 'repairforms.Js_Add')")));
    settleTheAuditedOrder();
    {
        std::unique_ptr<ToolMenu> menu(form->Tools());
        EXPECT_EQ(menu->Count(), 2) << "a new settlement is not copied";
    }
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    const qint64 id = form->GetID();
    std::unique_ptr<ToolMenu> menu(form->Tools());
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Item(3)->Caption(), QStringLiteral("内部结算单..."));
    EXPECT_EQ(menu->Item(3)->Key(), QStringLiteral("into"));

    host.clear();
    EXPECT_FALSE(form->Action(QStringLiteral("into")));
    const qint64 copy = scalar(QStringLiteral("SELECT 单据ID FROM qxjs WHERE progid=500099")).toLongLong();
    ASSERT_GT(copy, id);
    ASSERT_EQ(events("fileedit").size(), 1);
    EXPECT_TRUE(events("fileedit").first().startsWith(QStringLiteral("500099|%1|").arg(copy)));
    EXPECT_EQ(text(QStringLiteral("SELECT 结算单号 FROM qxjs WHERE 单据ID=%1").arg(copy)), firstNumber());
    EXPECT_EQ(count(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID=%1").arg(copy)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据ID=%1").arg(copy)), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(汽修明细ID) FROM qxjsmx WHERE 单据ID=%1").arg(copy)), 6 + 7 + 8);
    const qint64 copiedLine = scalar(QStringLiteral("SELECT MAX(单据明细ID) FROM qxjsmx WHERE 单据ID=%1").arg(copy)).toLongLong();
    RecordHelper keys(&db());
    EXPECT_GT(keys.NewID(QStringLiteral("qxjsMx"), QStringLiteral("单据明细ID")), copiedLine)
        << "the counter knows the copy's lines";

    host.clear();
    EXPECT_FALSE(form->Action(QStringLiteral("into")));
    EXPECT_EQ(events("fileedit").size(), 0);
    ASSERT_EQ(events("Detaile").size(), 1);
    EXPECT_TRUE(events("Detaile").first().startsWith(QStringLiteral("500099|%1|").arg(copy)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE progid=500099")), 1);

    open(copy, 0, Copies, true);
    EXPECT_TRUE(form->pickButton()->isHidden());
    {
        std::unique_ptr<ToolMenu> copyMenu(form->Tools());
        EXPECT_EQ(copyMenu->Count(), 0) << "no collection of a copy, and no sister of its own";
    }
    ASSERT_TRUE(form->FileEdit());
    const struct {
        int index;
        const char* typed;
    } typed[] = {{JsBox::Discounted, "624"}, {JsBox::Voucher, "24"}, {JsBox::Received, "500"}, {JsBox::Allowed, "50"}};
    for (const auto& row : typed) {
        EXPECT_FALSE(box(row.index)->Locked()) << row.index;
        box(row.index)->setText(QString::fromUtf8(row.typed));
    }
    EXPECT_EQ(box(JsBox::Owing)->Text(), QStringLiteral("50"));
    // The settlement copied has settled its order meanwhile: the copy stands beside it and is
    // still saved.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign=18, status='已结算' WHERE 单据ID=2")));
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT 收款合计 FROM qxjs WHERE 单据ID=%1").arg(copy)), 500);
    EXPECT_EQ(count(QStringLiteral("SELECT 扣款合计 FROM qxjs WHERE 单据ID=%1").arg(copy)), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT 代金券 FROM qxjs WHERE 单据ID=%1").arg(copy)), 24);
    EXPECT_EQ(count(QStringLiteral("SELECT 折后费用 FROM qxjs WHERE 单据ID=%1").arg(copy)), 600);

    open(id);
    ASSERT_TRUE(form->FileEdit());
    for (const auto& row : typed)
        EXPECT_TRUE(box(row.index)->Locked()) << "the payment window's, without lInto";
}

GD_INSTANTIATE_DB_TEST(Js_AddTest);

} // namespace
