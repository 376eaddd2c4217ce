#include "RequisitionFixture.h"

#include "DialogService.h"
#include "FormMessage.h"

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
