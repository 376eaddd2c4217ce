/*
 * Plays a clerk who opens the member list and the due report from the menu, once per database
 * backend. The first test takes one member from enrolment through a card change to cancellation
 * and compares the message boxes, the stored row and the grid. Its steps build on each other: the
 * later ones need the row that enrolment made and the selection set on it. Dialog handlers and
 * answers are registered before the press that needs them, because the dialog runs inside that
 * press.
 */
#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString MemberMenu = QStringLiteral("030104");  // 会员信息
const QString DueMenu = QStringLiteral("020203");     // 保养到期提醒
constexpr int MemberNumberColumn = 1;

// A clerk at the member list of the demonstration set: a customer enrolled on the gold level, given
// a new card with the password chosen at enrolment, and cancelled; then the due maintenance.
class MemberClickThroughTest : public ClickThroughFixture
{
protected:
    // Returns void because ASSERT_TRUE needs it; a missing box ends only this helper, and the
    // calling lambda goes on to its next box.
    static void type(QWidget* dialog, int box, const QString& text)
    {
        auto* field = dialog->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(box));
        ASSERT_TRUE(field) << box;
        field->editor()->setFocus();
        field->editor()->selectAll();
        // Clearing first means that an empty text leaves the box empty.
        field->editor()->del();
        // The event carries the character as text, since Chinese characters have no key code of
        // their own.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field->editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        field->IsValid();
    }

    // Presses a button of the list; `inside` plays the user in the dialog it opens.
    Outcome press(QWidget* list, const char* key, const std::function<void(QWidget*)>& inside = {})
    {
        // Without `inside` no handler is registered; an empty lambda still counts as one, so
        // cmdDone is clicked.
        if (inside)
            dialogs().onModal([inside](QWidget* dialog) {
                inside(dialog);
                dialog->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
            });
        // The qualified name matters: a plain press(list, key) would pick this overload through
        // its default argument and recurse without end.
        return ClickThroughFixture::press(list, key);
    }

    static int rowOf(VSFlexGrid* grid, const QString& number)
    {
        return ClickThroughFixture::rowOf(grid, number, MemberNumberColumn);
    }

    QString stored(const char* column)
    {
        // A column name cannot be a bound value, so it is put into the SQL text; callers pass
        // fixed names only.
        return db().Command(QStringLiteral("SELECT %1 FROM pdmhy WHERE 会员编号='D001'").arg(QString::fromUtf8(column)))
            .Scalar()
            .toString();
    }
};

TEST_P(MemberClickThroughTest, EnrolChangeTheCardAndCancelFromTheMemberList)
{
    QWidget* list = openForm(MemberMenu, "HY_S");
    ASSERT_TRUE(list) << "the menu row opened no member list";
    // The grid is looked up once and read after every step, so the list must refresh this same
    // object.
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("vsHY"));
    ASSERT_TRUE(grid);
    ASSERT_GE(rowOf(grid, QStringLiteral("HY0001")), 0) << "the demonstration member is not listed";
    EXPECT_LT(rowOf(grid, QStringLiteral("HY0002")), 0) << "a cancelled member is listed";

    const Outcome enrolled = press(list, "new", [&](QWidget* dialog) {
        type(dialog, 0, QStringLiteral("城东物流有限公司"));
        type(dialog, 3, QStringLiteral("金卡会员"));
        type(dialog, 7, QStringLiteral("88000003"));
        type(dialog, 10, QStringLiteral("1234"));
        type(dialog, 11, QStringLiteral("1234"));
    });
    EXPECT_TRUE(enrolled.boxes.contains(QStringLiteral("会员保存成功！"))) << joined(enrolled);
    EXPECT_EQ(stored("会员卡号"), QStringLiteral("88000003")) << joined(enrolled);
    const int row = rowOf(grid, QStringLiteral("D001"));
    ASSERT_GE(row, 0) << "the new member is not listed";

    // The card change and the cancellation both act on this selection; it is not set again between
    // them.
    click(QStringLiteral("单击列表行"), [&] { grid->setRow(row); });
    const Outcome changed = press(list, "hk", [&](QWidget* dialog) {
        type(dialog, 0, QStringLiteral("88000004"));
        type(dialog, 1, QStringLiteral("1234"));
    });
    EXPECT_TRUE(changed.boxes.contains(QStringLiteral("换卡成功！"))) << joined(changed);
    EXPECT_EQ(stored("会员卡号"), QStringLiteral("88000004"));

    dialogs().answer(DialogService::Yes);
    // The empty lambda types nothing but still has the dialog confirmed.
    const Outcome cancelled = press(list, "delete", [](QWidget*) {});
    EXPECT_TRUE(cancelled.boxes.contains(QStringLiteral("退会成功！"))) << joined(cancelled);
    // A cancelled member keeps its row, and there the column holds 0, whatever its name suggests.
    EXPECT_EQ(stored("inactive"), QStringLiteral("0"));
    EXPECT_LT(rowOf(grid, QStringLiteral("D001")), 0) << "a cancelled member stays listed";
    // Counts over the whole table, not for D001 alone.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE cdigest='会员退会'")).Scalar().toInt(), 2);
}

TEST_P(MemberClickThroughTest, TheDueReportListsTheDemonstrationItems)
{
    QWidget* report = openForm(DueMenu, "vqAlert_By");
    ASSERT_TRUE(report) << "the menu row opened no due report";
    auto* grid = report->findChild<VSFlexGrid*>(QStringLiteral("VS"));
    ASSERT_TRUE(grid);
    QStringList plates;
    // Starting at FixedRows skips the heading rows.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        plates << grid->TextMatrix(r, 3);
    // The oil change overdue since the repair orders' step, and the item due on the day the set was made.
    EXPECT_TRUE(plates.contains(QStringLiteral("浙A12345")) && plates.contains(QStringLiteral("浙A88001")))
        << plates.join(QLatin1Char(' ')).toStdString();
}

// The due test runs under these parameters too, although it opens its own menu code.
GD_INSTANTIATE_CLICKTHROUGH(Members, MemberClickThroughTest, MenuPrograms::parameters(MemberMenu));

} // namespace
