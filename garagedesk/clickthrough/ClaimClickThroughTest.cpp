#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "ListGridView.h"
#include "MenuPrograms.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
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
        if (oedit* inWindow = programEditor(500058))
            return inWindow;
        auto* editor = qobject_cast<oedit*>(currentEditor());
        return editor && editor->findChild<QWidget*>(QStringLiteral("SP_Add")) ? editor : nullptr;
    }

    qint64 number(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }
};

TEST_P(ClaimClickThroughTest, ATickedLineBecomesAClaimAgainstADemoSupplier)
{
    QWidget* list = openForm(ClaimListMenu, "SP_S");
    ASSERT_TRUE(list) << "the menu row opened no claim list";
    auto* pending = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(0)"));
    ASSERT_TRUE(pending);
    const int row = rowOf(pending, QString::number(ClaimAwaitingLine), ClaimPendingLineColumn);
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
    EXPECT_EQ(source, ClaimAwaitingLine) << joined(opened);
    EXPECT_TRUE(saved) << joined(opened);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxsp INNER JOIN qxspmx ON qxspmx.单据ID = qxsp.单据ID"
                                    " WHERE qxsp.供应商ID = 11 AND qxspmx.前置单据ID = 9001")),
              1);
    // The claim added takes its ticked line out of the list at once.
    EXPECT_NE(pending->TextMatrix(qMin(row, pending->Rows() - 1), ClaimPendingLineColumn), QString::number(ClaimAwaitingLine));
}

GD_INSTANTIATE_CLICKTHROUGH(Claims, ClaimClickThroughTest, MenuPrograms::parameters(ClaimListMenu));

} // namespace
