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
constexpr int ClaimRemarkColumn = 12;                     // 备注 of the claim's lines
constexpr int ClaimSourceColumn = 14;                     // 前置单据ID: the settlement line claimed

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

    // The claim list from its menu row, its grid of lines awaiting a claim, and the row of the
    // demonstration's line there.
    void openPending(QWidget** list, VSFlexGrid** pending, int* row)
    {
        *list = openForm(ClaimListMenu, "SP_S");
        ASSERT_TRUE(*list) << "the menu row opened no claim list";
        *pending = (*list)->findChild<VSFlexGrid*>(QStringLiteral("Vs(0)"));
        ASSERT_TRUE(*pending);
        *row = rowOf(*pending, QString::number(ClaimAwaitingLine), ClaimPendingLineColumn);
        ASSERT_GE(*row, 0) << "the demonstration line awaiting its claim is not listed";
    }

    // Ticks the row's line with the mouse.
    void tick(VSFlexGrid* pending, int row)
    {
        click(QStringLiteral("勾选"), [&] {
            auto* view = pending->findChild<ListGridView*>();
            ASSERT_TRUE(view);
            pending->ShowCell(row, 1);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cellRect(row, 1).center());
        });
    }

    // 新单 on the list's bar: the claim entry it opened on the ticked lines (null where none), the
    // demonstration supplier typed into it.
    oedit* startClaim(QWidget* list)
    {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        QTest::mouseClick(bar->Button(QStringLiteral("new")), Qt::LeftButton);
        oedit* claim = openedClaim();
        QWidget* form = claim ? claim->findChild<QWidget*>(QStringLiteral("SP_Add")) : nullptr;
        if (!form)
            return nullptr;
        if (auto* supplier = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(2)")))
            typeText(supplier, QStringLiteral("华南汽配有限公司"));
        return claim;
    }

    static jqGrid* claimLines(oedit* claim)
    {
        QWidget* form = claim ? claim->findChild<QWidget*>(QStringLiteral("SP_Add")) : nullptr;
        return form ? form->findChild<jqGrid*>(QStringLiteral("jqGrid")) : nullptr;
    }
};

TEST_P(ClaimClickThroughTest, ATickedLineBecomesAClaimAgainstADemoSupplier)
{
    QWidget* list = nullptr;
    VSFlexGrid* pending = nullptr;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(openPending(&list, &pending, &row));

    // Nothing ticked: the list says so and opens nothing.
    const Outcome refused = press(list, "new");
    EXPECT_EQ(refused.boxes, QStringList{QStringLiteral("请选择要索赔的配件或项目!")});

    tick(pending, row);
    EXPECT_EQ(pending->TextMatrix(row, 1), QStringLiteral("√"));

    qint64 source = 0;
    bool saved = false;
    const Outcome opened = click(QStringLiteral("新单"), [&] {
        oedit* claim = startClaim(list);
        if (!claim)
            return;
        jqGrid* lines = claimLines(claim);
        if (lines && lines->Rows() > lines->FirstDataRow())
            source = lines->CellValue(lines->FirstDataRow(), ClaimSourceColumn).toLongLong();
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

// The claimed line's remark goes on to the audit's voucher line, which keeps 200 characters: a
// longer one taken over from the settlement is refused naming its cell, and the claim is saved
// once the clerk has shortened it there.
TEST_P(ClaimClickThroughTest, ARemarkLongerThanTheVoucherKeepsIsRefusedNamingItsCell)
{
    const QString remark(250, QChar(0x6ce8));
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxjsmx SET 备注 = :remark WHERE 单据明细ID = :line"))
                  .bind(QStringLiteral("remark"), remark)
                  .bind(QStringLiteral("line"), ClaimAwaitingLine)
                  .Execute(),
              1);
    QWidget* list = nullptr;
    VSFlexGrid* pending = nullptr;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(openPending(&list, &pending, &row));
    tick(pending, row);

    oedit* claim = nullptr;
    bool saved = true;
    const Outcome refused = click(QStringLiteral("新单"), [&] {
        claim = startClaim(list);
        if (claim)
            saved = claim->runCommand(QStringLiteral("save"));
    });
    ASSERT_TRUE(claim) << joined(refused);
    EXPECT_FALSE(saved);
    EXPECT_EQ(refused.boxes, QStringList{QStringLiteral("第1行备注超出允许的长度（最多200个字符），请修改后重试！")});
    const QString claimed = QStringLiteral("SELECT COUNT(*) FROM qxspmx WHERE 前置单据ID = %1").arg(ClaimAwaitingLine);
    EXPECT_EQ(number(claimed), 0);

    const QString shortened = remark.left(200);
    const Outcome corrected = click(QStringLiteral("改短备注并保存"), [&] {
        jqGrid* lines = claimLines(claim);
        ASSERT_TRUE(lines);
        lines->setRow(lines->FirstDataRow());
        lines->setCol(ClaimRemarkColumn);
        lines->Grid()->edit(lines->Grid()->currentIndex());
        QLineEdit* cell = nullptr;
        for (QLineEdit* open : lines->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            cell = open->isVisible() ? open : cell;
        ASSERT_TRUE(cell) << "the remark's cell opened no editor";
        cell->selectAll();
        QInputMethodEvent typed;
        typed.setCommitString(shortened);
        QApplication::sendEvent(cell, &typed);
        QTest::keyClick(cell, Qt::Key_Return);
        saved = claim->runCommand(QStringLiteral("save"));
    });
    EXPECT_TRUE(saved) << joined(corrected);
    EXPECT_EQ(number(claimed), 1);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 备注 FROM qxspmx WHERE 前置单据ID = %1").arg(ClaimAwaitingLine)).Scalar().toString(),
              shortened);
}

GD_INSTANTIATE_CLICKTHROUGH(Claims, ClaimClickThroughTest, MenuPrograms::parameters(ClaimListMenu));

} // namespace
