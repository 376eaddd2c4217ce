#include "RequisitionFixture.h"

#include "DialogService.h"
#include "FormMessage.h"
#include "GridCellTyping.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

class RequisitionSaveTest : public RequisitionFixture
{
protected:
    bool sentAny() const
    {
        for (const RecordingHost::Event& event : host.events()) {
            if (event.name == "SendMessage")
                return true;
        }
        return false;
    }
};

TEST_P(RequisitionSaveTest, ARequisitionIsSavedAndReadBackKeepingTheReturnedQuantity)
{
    LlForm& f = open(true, 0, 900);
    ASSERT_TRUE(f.FileNew());
    box(LlBox::Warehouse)->setValue(3);
    box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
    box(LlBox::Person)->setText(QStringLiteral("张师傅"));
    ASSERT_TRUE(f.FileSave()) << (dialogs.shown().isEmpty() ? std::string() : dialogs.last().text.toStdString());
    const qint64 id = f.GetID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(text(QStringLiteral("SELECT progID || '|' || 前置单据ID || '|' || smark || '|' || 系统 || '|' || 币种ID || '|'"
                                  " || 本方经手人 || '|' || 会计期间 FROM jxcdj WHERE 单据ID=%1")
                       .arg(id)),
              QStringLiteral("500012|900|01|填单|1|张师傅|202503"));
    EXPECT_EQ(text(QStringLiteral("SELECT 前置单据 || '|' || 前置单据ID || '|' || 仓库ID FROM jxcdjmx WHERE 单据ID=%1").arg(id)),
              QStringLiteral("500005|9001|3"));
    EXPECT_EQ(amount(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据ID=%1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(amount(QStringLiteral("SELECT 总金额 FROM jxcdj WHERE 单据ID=%1").arg(id)), QStringLiteral("90"));
    EXPECT_FALSE(sentAny());

    // A return audited since counted 1 back; saving the requisition again keeps it.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdjmx SET 计划数量 = 1 WHERE 单据ID=%1").arg(id)));
    ASSERT_TRUE(f.FileEdit());
    const LlColumns& c = f.family().columns;
    grid()->SetCell(1, c.quantity, QStringLiteral("3"));
    f.cellEdited(1, c.quantity);
    ASSERT_TRUE(f.FileSave());
    EXPECT_EQ(amount(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据ID=%1").arg(id)), QStringLiteral("1"));
    EXPECT_EQ(amount(QStringLiteral("SELECT 数量 FROM jxcdjmx WHERE 单据ID=%1").arg(id)), QStringLiteral("3"));
    EXPECT_FALSE(sentAny());
}

// The warehouse, a line's own warehouse or a part deleted on another workstation while the
// requisition was filled: the save is refused naming it, and nothing is stored. In header mode a
// line's warehouse cell is not what the line is kept in: a warehouse gone from it refuses nothing,
// and the line is saved in the header's. A part the line takes from the repair order is the
// order's, as the order names it: gone from outside the program, it refuses nothing either.
TEST_P(RequisitionSaveTest, AWarehouseOrPartDeletedMeanwhileRefusesTheSave)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (5, '二号仓库', 2), (6, '三号仓库', 2)")));
    const struct {
        const char* gone;
        bool lineMode;
        qint64 lineWarehouse;
        const char* lineWarehouseName;
        const char* typedPart;  // typed over the part line 1 takes from the order; none: as taken
        const char* refusal;    // none: saved
    } cases[] = {
        {"DELETE FROM pdmbm WHERE 部门ID = 5", true, 5, "二号仓库", nullptr, "第1行的仓库「二号仓库」"},
        {"DELETE FROM pdmbm WHERE 部门ID = 6", false, 6, "三号仓库", nullptr, nullptr},
        {"DELETE FROM pdmcpml WHERE 物品编码 = 'FD003'", false, 0, "", "FD003", "第1行的物品「FD003 火花塞」"},
        {"DELETE FROM pdmcpml WHERE 物品编码 = 'FD001'", false, 0, "", nullptr, nullptr},
        {"DELETE FROM pdmbm WHERE 部门ID = 3", false, 0, "", nullptr, "仓库名称「配件仓库」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        LlForm& f = open(true, 0, 900);
        const int warehouseColumn = f.family().columns.warehouse;
        if (c.lineMode)
            grid()->setColWidth(warehouseColumn, 1200);
        ASSERT_TRUE(f.FileNew());
        box(LlBox::Warehouse)->setValue(3);
        box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
        if (c.lineWarehouse > 0)
            grid()->SetCell(1, warehouseColumn, QString::fromUtf8(c.lineWarehouseName), c.lineWarehouse);
        if (c.typedPart) {
            typeIntoCell(*grid(), 1, f.family().columns.code, QString::fromUtf8(c.typedPart));
            ASSERT_EQ(cell(1, f.family().columns.code), QString::fromUtf8(c.typedPart));
        }
        const QString documents = text(QStringLiteral("SELECT COUNT(*) FROM jxcdj"));
        ASSERT_GE(testDb().openAnother()->Command(QString::fromUtf8(c.gone)).Execute(), 1);
        if (!c.refusal) {
            ASSERT_TRUE(f.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(text(QStringLiteral("SELECT 仓库ID FROM jxcdjmx WHERE 单据ID=%1").arg(f.GetID())), QStringLiteral("3"));
            EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdjmx WHERE 单据ID=%1 AND 产品ID=11").arg(f.GetID())), QStringLiteral("1"));
            continue;
        }
        EXPECT_FALSE(f.FileSave());
        EXPECT_EQ(dialogs.last().text,
                  QString::fromUtf8(c.refusal) + QStringLiteral("已经被其他窗口或其他用户删除，本次修改没有保存。"));
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdj")), documents);
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdjmx WHERE 单据ID NOT IN (SELECT 单据ID FROM jxcdj)")), QStringLiteral("0"));
    }
}

// A stored line keeps its own warehouse when another workstation deleted it since: the line named it
// before, so the save of a change to its quantity goes through.
TEST_P(RequisitionSaveTest, AStoredLineWhoseOwnWarehouseIsGoneIsStillSaved)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (5, '二号仓库', 2)")));
    const qint64 id = storedRequisition(70, QStringLiteral("LL202503050001"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdjmx SET 仓库ID = 5 WHERE 单据ID = 70")));
    LlForm& f = open(true, id);
    const LlColumns& c = f.family().columns;
    grid()->setColWidth(c.warehouse, 1200);
    ASSERT_TRUE(f.FileEdit());
    ASSERT_EQ(cell(1, c.warehouse), QStringLiteral("二号仓库"));
    ASSERT_GE(testDb().openAnother()->Command(QStringLiteral("DELETE FROM pdmbm WHERE 部门ID = 5")).Execute(), 1);
    grid()->SetCell(1, c.quantity, QStringLiteral("1"));
    f.cellEdited(1, c.quantity);
    ASSERT_TRUE(f.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT 仓库ID FROM jxcdjmx WHERE 单据ID=70")), QStringLiteral("5"));
    EXPECT_EQ(amount(QStringLiteral("SELECT 数量 FROM jxcdjmx WHERE 单据ID=70")), QStringLiteral("1"));
}

// A remark of any length is kept whole, pasted into its box, saved and shown again: its column has
// no declared length (the box alone used to stop at 32 767 characters without a word).
TEST_P(RequisitionSaveTest, ARemarkOfAnyLengthIsSavedWhole)
{
    LlForm& f = open(true, 0, 900);
    ASSERT_TRUE(f.FileNew());
    box(LlBox::Warehouse)->setValue(3);
    box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
    const QString remark(80000, QChar(0x5907));
    box(LlBox::Remark)->editor()->selectAll();
    box(LlBox::Remark)->editor()->insert(remark);
    ASSERT_TRUE(f.FileSave()) << (dialogs.shown().isEmpty() ? std::string() : dialogs.last().text.toStdString());
    EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM jxcdj WHERE 单据ID=%1").arg(f.GetID())), remark);
    ASSERT_TRUE(f.Refresh());
    EXPECT_EQ(box(LlBox::Remark)->Text(), remark);
}

TEST_P(RequisitionSaveTest, AReturnKeepsItsSpareColumnsAndPointsAtTheRequisitionLine)
{
    LlForm& f = open(false);
    ASSERT_TRUE(f.FileNew());
    const LlColumns& c = f.family().columns;
    box(LlBox::Warehouse)->setValue(3);
    box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
    grid()->setRows(2);
    grid()->SetCell(1, c.code, QStringLiteral("DP001"), 14);
    grid()->SetCell(1, c.quantity, QStringLiteral("1"));
    grid()->SetCell(1, c.spare1, QStringLiteral("甲"));
    grid()->SetCell(1, c.spare1 + 3, QStringLiteral("丁"));
    grid()->SetCell(1, c.sourceLine, QStringLiteral("LL202503020001"), 1);
    ASSERT_TRUE(f.FileSave());
    const qint64 id = f.GetID();
    EXPECT_EQ(text(QStringLiteral("SELECT 前置单据 || '|' || 前置单据ID || '|' || 空余1 || '|' || 空余4 || '|' || 仓库ID"
                                  " FROM jxcdjmx WHERE 单据ID=%1")
                       .arg(id)),
              QStringLiteral("500012|1|甲|丁|3"));
    EXPECT_EQ(text(QStringLiteral("SELECT progID FROM jxcdj WHERE 单据ID=%1").arg(id)), QStringLiteral("500016"));
    // Shown again: the requisition's number and its repair order stand beside the line.
    EXPECT_EQ(cell(1, c.sourceLine), QStringLiteral("LL202503020001"));
    EXPECT_EQ(cell(1, c.orderNumber), QStringLiteral("WX202503010002"));
    EXPECT_EQ(cell(1, c.spare1), QStringLiteral("甲"));
}

TEST_P(RequisitionSaveTest, AnAuditedDocumentIsNeitherEditedNorDeletedAndADeleteTakesItsJournal)
{
    storedRequisition(71, QStringLiteral("LL71"));
    storedRequisition(72, QStringLiteral("LL72"));
    ASSERT_TRUE(audit(Requisition, 71, 0));
    ASSERT_TRUE(audit(Requisition, 72, 0));
    ASSERT_TRUE(audit(Requisition, 72, 1));
    LlForm& f = open(true, 71);
    ASSERT_EQ(f.GetID(), 71);
    EXPECT_FALSE(f.FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("领料单已经审核，不能进行修改!"));
    EXPECT_FALSE(f.FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("领料单已经审核，不能进行删除!"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=71")), QStringLiteral("1"));

    // The cancelled one still has its journal row; deleting it takes the row with it.
    LlForm& g = open(true, 72);
    ASSERT_EQ(g.GetID(), 72);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=72")), QStringLiteral("1"));
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(g.FileDelete());
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdj WHERE 单据ID=72")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=72")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=71")), QStringLiteral("1"));
    EXPECT_FALSE(sentAny());
}

TEST_P(RequisitionSaveTest, OpenedForAnOrderWithPLTheFormBrowsesThatOrdersRequisitionsAndRefreshShowsTheLast)
{
    storedRequisition(81, QStringLiteral("LL81"));
    storedRequisition(82, QStringLiteral("LL82"), QStringLiteral("2025-03-05"), 2);
    storedRequisition(83, QStringLiteral("LL83"));
    LlForm& f = open(true, 81, 900, 1);
    EXPECT_EQ(f.GetID(), 83);
    ASSERT_TRUE(f.RecordTop());
    EXPECT_EQ(f.GetID(), 81);
    ASSERT_TRUE(f.RecordNext());
    EXPECT_EQ(f.GetID(), 83);
    ASSERT_TRUE(f.RecordNext());
    EXPECT_EQ(f.GetID(), 83);
    ASSERT_TRUE(f.RecordTop());
    ASSERT_TRUE(f.Refresh());
    EXPECT_EQ(f.GetID(), 83);

    // Opened for one document alone, without PL: that document.
    LlForm& g = open(true, 82);
    EXPECT_EQ(g.GetID(), 82);
    g.RecordTop();
    EXPECT_EQ(g.GetID(), 82);

    // From the menu: the documents of the current period and befmonth before it, the last shown.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdj SET 会计期间 = 202411 WHERE 单据ID = 83")));
    LlForm& h = open(true);
    EXPECT_EQ(h.GetID(), 82);
}

// Opened for one document, a return shows it and its next move leaves it for the documents of
// the period window; a requisition stays on the document it was opened for while it is open.
TEST_P(RequisitionSaveTest, OpenedForADocumentTheReturnMovesOnAndTheRequisitionStays)
{
    storedRequisition(81, QStringLiteral("LL81"));
    storedRequisition(83, QStringLiteral("LL83"));
    for (qint64 id : {91, 92}) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 操作日期, 填单日期, 币种ID,"
                                        " 会计期间, 系统, smark) VALUES (%1, 500016, 'LT%1', 3, 1, '2025-03-06 00:00:00',"
                                        " '2025-03-06 00:00:00', 1, 202503, '填单', '01')")
                             .arg(id)));
    }
    const struct {
        bool requisition;
        qint64 opened;
        qint64 afterNext;
        qint64 afterTop;
    } rows[] = {{true, 81, 81, 81}, {false, 91, 92, 2}};  // 2: the demonstration's return
    for (const auto& row : rows) {
        SCOPED_TRACE(row.requisition ? "requisition" : "return");
        LlForm& f = open(row.requisition, row.opened);
        EXPECT_EQ(f.GetID(), row.opened);
        ASSERT_TRUE(f.RecordNext());
        EXPECT_EQ(f.GetID(), row.afterNext);
        ASSERT_TRUE(f.RecordTop());
        EXPECT_EQ(f.GetID(), row.afterTop);
    }
}

// Each stock document words in its own way a save, an edit with nothing shown, the delete's
// question and a number the numbering service keeps; it prints into selfPrint/<program>.txt.
TEST_P(RequisitionSaveTest, EachStockDocumentSpeaksInItsOwnWords)
{
    DialogService::MsgBox(QStringLiteral("probe"));
    const QString programTitle = dialogs.last().title;
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM jxcdjmx")));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM jxcdj")));
    const struct {
        bool requisition;
        int program;
        const char* saved;
        int releaseIcon;
        QString releaseTitle;
    } rows[] = {
        {true, Requisition, "保存单据成功！", DialogService::Exclamation, QStringLiteral("提示:")},
        {false, Return, "保存单据成功!", 0, programTitle},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.requisition ? "requisition" : "return");
        LlForm& f = open(row.requisition);
        ASSERT_EQ(f.GetID(), 0);
        EXPECT_FALSE(f.FileEdit());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择具体的单据"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示:"));

        ASSERT_TRUE(f.FileNew());
        const LlColumns& c = f.family().columns;
        box(LlBox::Warehouse)->setValue(3);
        box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
        grid()->setRows(2);
        grid()->SetCell(1, c.code, QStringLiteral("FD001"), 11);
        grid()->SetCell(1, c.quantity, QStringLiteral("1"));
        host.clear();
        ASSERT_TRUE(f.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(host.last("Message"), QVariantList{QString::fromUtf8(row.saved)});
        const qint64 id = f.GetID();

        f.DoPrint(false);
        EXPECT_EQ(f.ReturnPrintName(), programFolder().path() + QStringLiteral("/selfPrint/%1.txt").arg(row.program));
        EXPECT_TRUE(QFileInfo::exists(f.ReturnPrintName()));

        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter RENAME TO xt_numbercounter_gone")));
        dialogs.answer(DialogService::Yes);
        const qsizetype before = dialogs.shown().size();
        EXPECT_FALSE(f.FileDelete());
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE xt_numbercounter_gone RENAME TO xt_numbercounter")));
        ASSERT_EQ(dialogs.shown().size(), before + 2);
        EXPECT_EQ(dialogs.shown().at(before).text, QStringLiteral("是否删除当前记录:"));
        const ShownDialog refused = dialogs.last();
        EXPECT_TRUE(refused.text.startsWith(QStringLiteral("出错："))) << refused.text.toStdString();
        EXPECT_EQ(refused.icon, row.releaseIcon);
        EXPECT_EQ(refused.title, row.releaseTitle);
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdj WHERE 单据ID=%1").arg(id)), QStringLiteral("1"));
    }
}

TEST_P(RequisitionSaveTest, ACodeStandingWithoutItsProductIsLookedUpOrRefusedAtTheSave)
{
    struct Case {
        const char* code;
        bool saved;
        qint64 product;
    };
    for (const Case& k : {Case{"FD001", true, 11}, Case{"NOPART", false, 0}}) {
        SCOPED_TRACE(k.code);
        LlForm& f = open(true);
        ASSERT_TRUE(f.FileNew());
        const LlColumns& c = f.family().columns;
        box(LlBox::Warehouse)->setValue(3);
        box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
        grid()->setRows(2);
        grid()->SetCell(1, c.code, QString::fromLatin1(k.code));
        grid()->SetCell(1, c.quantity, QStringLiteral("1"));
        const QString before = text(QStringLiteral("SELECT COUNT(*) FROM jxcdjmx"));
        EXPECT_EQ(f.FileSave(), k.saved);
        if (k.saved) {
            EXPECT_EQ(text(QStringLiteral("SELECT 产品ID FROM jxcdjmx WHERE 单据ID=%1").arg(f.GetID())), QString::number(k.product));
        } else {
            EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcdjmx")), before);
        }
    }
}

GD_INSTANTIATE_DB_TEST(RequisitionSaveTest);

}  // namespace
