#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "ListGridView.h"
#include "MenuPrograms.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString ClaimListMenu = QStringLiteral("020109");  // 索赔单
constexpr int ClaimPendingLineColumn = 16;               // 单据明细ID of the pending view
constexpr qint64 ClaimAwaitingLine = 9001;               // the demonstration line awaiting its claim

// A clerk at the claim list of the demonstration set: the settlement line awaiting its claim is
// ticked, 新单 opens the claim entry on it, the clerk picks the demonstration supplier and saves.
class ClaimClickThroughTest : public ClickThroughFixture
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

    Outcome press(QWidget* list, const char* key)
    {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        NavToolbarButton* button = bar ? bar->Button(QString::fromLatin1(key)) : nullptr;
        EXPECT_TRUE(button && button->isVisible() && button->isEnabled()) << key << " is not offered";
        return click(QString::fromLatin1(key), [&] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
    }

    static void typeText(jqTxt_S* box, const QString& text)
    {
        QLineEdit* edit = box->editor();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(edit, &composed);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The claim entry that 新单 opened, in a window of its own or in a page.
    oedit* openedClaim()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* host = qobject_cast<frmEdit*>(top);
            if (host && host->isVisible() && host->ProgID() == 500058)
                return qobject_cast<oedit*>(host->moControl());
        }
        auto* editor = qobject_cast<oedit*>(currentEditor());
        return editor && editor->findChild<QWidget*>(QStringLiteral("SP_Add")) ? editor : nullptr;
    }

    qint64 number(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }
};

TEST_P(ClaimClickThroughTest, ATickedLineBecomesAClaimAgainstADemoSupplier)
{
    ASSERT_TRUE(openByMenuBar(ClaimListMenu));
    EditorBase* editor = currentEditor();
    ASSERT_TRUE(editor);
    QWidget* list = editor->findChild<QWidget*>(QStringLiteral("SP_S"));
    ASSERT_TRUE(list) << "the menu row opened no claim list";
    auto* pending = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(0)"));
    ASSERT_TRUE(pending);
    int row = -1;
    for (int r = pending->FixedRows(); r < pending->Rows() && row < 0; ++r) {
        if (pending->TextMatrix(r, ClaimPendingLineColumn) == QString::number(ClaimAwaitingLine))
            row = r;
    }
    ASSERT_GE(row, 0) << "the demonstration line awaiting its claim is not listed";

    // Nothing ticked: the list says so and opens nothing.
    const Outcome refused = press(list, "new");
    EXPECT_EQ(refused.boxes, QStringList{QStringLiteral("请选择要索赔的配件或项目!")});

    click(QStringLiteral("勾选"), [&] {
        auto* view = pending->findChild<ListGridView*>();
        ASSERT_TRUE(view);
        pending->ShowCell(row, 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cellRect(row, 1).center());
    });
    EXPECT_EQ(pending->TextMatrix(row, 1), QStringLiteral("√"));

    qint64 source = 0;
    bool saved = false;
    const Outcome opened = click(QStringLiteral("新单"), [&] {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        QTest::mouseClick(bar->Button(QStringLiteral("new")), Qt::LeftButton);
        oedit* claim = openedClaim();
        QWidget* form = claim ? claim->findChild<QWidget*>(QStringLiteral("SP_Add")) : nullptr;
        if (!form)
            return;
        auto* lines = form->findChild<jqGrid*>(QStringLiteral("jqGrid"));
        if (lines && lines->Rows() > lines->FirstDataRow())
            source = lines->CellValue(lines->FirstDataRow(), 14).toLongLong();
        if (auto* supplier = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(2)")))
            typeText(supplier, QStringLiteral("华南汽配有限公司"));
        saved = claim->runCommand(QStringLiteral("save"));
    });
    EXPECT_EQ(source, ClaimAwaitingLine) << opened.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(saved) << opened.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxsp INNER JOIN qxspmx ON qxspmx.单据ID = qxsp.单据ID"
                                    " WHERE qxsp.供应商ID = 11 AND qxspmx.前置单据ID = 9001")),
              1);
    // The claim added takes its ticked line out of the list at once.
    EXPECT_NE(pending->TextMatrix(qMin(row, pending->Rows() - 1), ClaimPendingLineColumn), QString::number(ClaimAwaitingLine));
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(ClaimListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
