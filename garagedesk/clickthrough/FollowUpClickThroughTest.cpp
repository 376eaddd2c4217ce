#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

    QString stored(const char* column, qint64 id)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM qxhf WHERE 回访ID = %2").arg(QString::fromUtf8(column)).arg(id))
            .Scalar()
            .toString()
            .trimmed();
    }

    int rowOf(VSFlexGrid* grid, qint64 id)
    {
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            if (grid->TextMatrix(r, FollowUpIdColumn).trimmed() == QString::number(id))
                return r;
        }
        return -1;
    }

    void select(VSFlexGrid* grid, qint64 id)
    {
        const int row = rowOf(grid, id);
        ASSERT_GE(row, 0) << "the list does not show visit " << id;
        click(QStringLiteral("单击列表行"), [&] { grid->setRow(row); });
    }

    Outcome press(QWidget* list, const char* key, const std::function<void()>& then = {})
    {
        auto* bar = list->findChild<NavToolbar*>(QStringLiteral("NavToolbar"));
        NavToolbarButton* button = bar ? bar->Button(QString::fromLatin1(key)) : nullptr;
        EXPECT_TRUE(button && button->isVisible()) << key << " is not offered";
        return click(QString::fromLatin1(key), [&] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            if (then)
                then();
        });
    }

    static oedit* openedVisit()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* host = qobject_cast<frmEdit*>(top);
            if (host && host->isVisible() && host->ProgID() == FollowUpVisitProgram)
                return qobject_cast<oedit*>(host->moControl());
        }
        return nullptr;
    }
};

TEST_P(FollowUpClickThroughTest, AVisitIsRecordedAuditedAndTheAuditCancelled)
{
    ASSERT_TRUE(openByMenuBar(FollowUpListMenu));
    EditorBase* editor = currentEditor();
    ASSERT_TRUE(editor);
    QWidget* list = editor->findChild<QWidget*>(QStringLiteral("HF_S"));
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
        oedit* entry = openedVisit();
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
    ASSERT_TRUE(saved) << recorded.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("是否回访完成", 3), QStringLiteral("1"));
    EXPECT_EQ(stored("是否需下次回访", 3), QStringLiteral("1"));
    EXPECT_EQ(stored("联系状态", 3), QStringLiteral("已联系"));

    // 审核 on the list: visited, moved to the done view, its next visit planned.
    select(grid, 3);
    const Outcome audited = press(list, "check");
    EXPECT_EQ(stored("smark", 3), QStringLiteral("02")) << audited.boxes.join(QLatin1Char('|')).toStdString();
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
    EXPECT_EQ(stored("smark", 3), QStringLiteral("01")) << cancelled.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(stored("smark", planned).isEmpty()) << "the planned visit outlived the cancelled audit";
    EXPECT_LT(rowOf(grid, 3), 0);
}

INSTANTIATE_TEST_SUITE_P(FollowUps, FollowUpClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(FollowUpListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
