#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString SettlementListMenu = QStringLiteral("020107");  // 维修结算单
constexpr int SettlementIdColumn = 23;
constexpr int SettlementReceivedColumn = 15;
constexpr int SettlementOwingColumn = 17;

// A cashier at the settlement list of the demonstration set: an audited settlement that nothing
// has been collected on is collected in full with the list's 收款 through the payment window, and
// the collection cancelled again with 取消收款, the question answered Yes. The settlement is
// chosen by its state in the database, so that more demonstration rows do not move the test.
class SettlementClickThroughTest : public ClickThroughFixture
{
protected:
    bool openByMenuBar(const QString& menuCode)
    {
        PopupMenu* menu = window().menu();
        QAction* item = menu ? findItem(menu->menu(), menuCode) : nullptr;
        EXPECT_TRUE(item && item->isEnabled()) << menuCode.toStdString() << " is not offered in the menu bar";
        if (!item || !item->isEnabled())
            return false;
        click(QStringLiteral("菜单栏 ") + menuCode, [&] { item->trigger(); });
        return true;
    }

    qint64 number(const QString& sql)
    {
        return db().Command(sql).Scalar().toLongLong();
    }

    void select(VSFlexGrid* grid, qint64 id)
    {
        int row = -1;
        for (int r = grid->FixedRows(); r < grid->Rows() && row < 0; ++r) {
            if (grid->TextMatrix(r, SettlementIdColumn).trimmed() == QString::number(id))
                row = r;
        }
        ASSERT_GE(row, 0) << "the list does not show settlement " << id;
        click(QStringLiteral("单击列表行"), [&] { grid->setRow(row); });
    }

    Outcome press(QWidget* list, const char* key)
    {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        NavToolbarButton* button = bar ? bar->Button(QString::fromLatin1(key)) : nullptr;
        EXPECT_TRUE(button && button->isVisible()) << key << " is not offered";
        return click(QString::fromLatin1(key), [&] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
    }
};

TEST_P(SettlementClickThroughTest, TheListCollectsAndCancelsTheCollection)
{
    const qint64 id = number(QStringLiteral("SELECT MIN(单据ID) FROM qxjs WHERE progid = 500013 AND smark = '02' AND sign = 1"));
    ASSERT_GT(id, 0) << "the demonstration set has no audited settlement left to collect";
    const QString due = db().Command(QStringLiteral("SELECT 费用合计 FROM qxjs WHERE 单据ID = :id"))
                            .bind(QStringLiteral(":id"), id)
                            .Scalar()
                            .toString();

    ASSERT_TRUE(openByMenuBar(SettlementListMenu));
    EditorBase* editor = currentEditor();
    ASSERT_TRUE(editor);
    QWidget* list = editor->findChild<QWidget*>(QStringLiteral("Js_S"));
    ASSERT_TRUE(list) << "the menu row opened no settlement list";
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(grid);
    select(grid, id);

    // 收款: the payment window proposes the whole amount in cash; 确定 posts it.
    QString proposed;
    dialogs().onModal([&](QWidget* shown) {
        ASSERT_EQ(shown->objectName(), QStringLiteral("FrmChgJz")) << "not the payment window";
        auto* paid = shown->findChild<jqTxt_S*>(QStringLiteral("jqTxt(1)"));
        auto* confirm = shown->findChild<QAbstractButton*>(QStringLiteral("But(0)"));
        ASSERT_TRUE(paid && confirm);
        proposed = paid->Text();
        QTest::mouseClick(confirm, Qt::LeftButton);
    });
    const Outcome collected = press(list, "sk");
    EXPECT_EQ(proposed, due) << collected.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = %1").arg(id)), 9)
        << collected.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = %1").arg(id)), 0);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementReceivedColumn), due);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementOwingColumn), QStringLiteral("0"));

    // 取消收款, answered Yes: the ledger rows go and the settlement is audited again.
    dialogs().answer(DialogService::Yes);
    const Outcome cancelled = press(list, "unsk");
    EXPECT_EQ(cancelled.boxes, (QStringList{QStringLiteral("是否取消所有的收款记账？"), QStringLiteral("取消收款记账成功！")}));
    EXPECT_EQ(number(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = %1").arg(id)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = %1").arg(id)), 0);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementReceivedColumn), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Settlements, SettlementClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(SettlementListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
