#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString FollowUpListMenu = QStringLiteral("020201");  // 客户回访
constexpr int FollowUpVisitProgram = 500032;
constexpr int FollowUpIdColumn = 29;

// A clerk at the follow-up list of the demonstration set: the pending visit of WX202503010002
// recorded in its entry form (done, a next visit wanted), audited from the list, which plans the
// next visit, and the audit cancelled again from the done view, which takes that visit away.
class FollowUpClickThroughTest : public ClickThroughFixture
{
protected:
    QString stored(const char* column, qint64 id)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM qxhf WHERE 回访ID = %2").arg(QString::fromUtf8(column)).arg(id))
            .Scalar()
            .toString()
            .trimmed();
    }

    static int rowOf(VSFlexGrid* grid, qint64 id) { return ClickThroughFixture::rowOf(grid, QString::number(id), FollowUpIdColumn); }
    void select(VSFlexGrid* grid, qint64 id) { selectRow(grid, FollowUpIdColumn, QString::number(id)); }
};

TEST_P(FollowUpClickThroughTest, AVisitIsRecordedAuditedAndTheAuditCancelled)
{
    QWidget* list = openForm(FollowUpListMenu, "HF_S");
    ASSERT_TRUE(list) << "the menu row opened no follow-up list";
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(grid);
    // The pending view: the visit waiting for its first call and the one the last audit planned.
    EXPECT_GE(rowOf(grid, 2), 0);
    EXPECT_GE(rowOf(grid, 3), 0);
    EXPECT_LT(rowOf(grid, 1), 0) << "a done visit in the pending view";

    // 回访 opens the pending visit for editing; the clerk records it and closes the form.
    select(grid, 3);
    bool saved = false;
    const Outcome recorded = press(list, "hf", [&] {
        oedit* entry = programEditor(FollowUpVisitProgram);
        QWidget* form = entry ? entry->findChild<QWidget*>(QStringLiteral("HF_Add")) : nullptr;
        if (!form)
            return;
        form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(16)"))->setText(QStringLiteral("已联系"));
        QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("optHF(1)")), Qt::LeftButton);
        form->findChild<QCheckBox*>(QStringLiteral("chkNext"))->setChecked(true);
        form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(30)"))->setText(QStringLiteral("2025-06-01"));
        saved = entry->runCommand(QStringLiteral("save"));
        entry->runCommand(QStringLiteral("close"));
    });
    ASSERT_TRUE(saved) << joined(recorded);
    EXPECT_EQ(stored("是否回访完成", 3), QStringLiteral("1"));
    EXPECT_EQ(stored("是否需下次回访", 3), QStringLiteral("1"));
    EXPECT_EQ(stored("联系状态", 3), QStringLiteral("已联系"));

    // 审核 on the list: visited, moved to the done view, its next visit planned.
    select(grid, 3);
    const Outcome audited = press(list, "check");
    EXPECT_EQ(stored("smark", 3), QStringLiteral("02")) << joined(audited);
    EXPECT_EQ(stored("status", 3), QStringLiteral("已回访"));
    const qint64 planned = stored("下次回访ID", 3).toLongLong();
    ASSERT_GT(planned, 0);
    EXPECT_LT(rowOf(grid, 3), 0) << "the audited visit stayed in the pending view";
    EXPECT_GE(rowOf(grid, planned), 0) << "the planned visit is not listed";

    // The done view: 审核 cancels the audit, which takes the planned visit away.
    click(QStringLiteral("已完成回访"),
          [&] { QTest::mouseClick(list->findChild<QRadioButton*>(QStringLiteral("OptPlan(1)")), Qt::LeftButton); });
    select(grid, 3);
    const Outcome cancelled = press(list, "check");
    EXPECT_EQ(stored("smark", 3), QStringLiteral("01")) << joined(cancelled);
    EXPECT_TRUE(stored("smark", planned).isEmpty()) << "the planned visit outlived the cancelled audit";
    EXPECT_LT(rowOf(grid, 3), 0);
}

GD_INSTANTIATE_CLICKTHROUGH(FollowUps, FollowUpClickThroughTest, MenuPrograms::parameters(FollowUpListMenu));

} // namespace
