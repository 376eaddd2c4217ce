/*
 * Checks how a toolbar adds, finds, lays out and reports its buttons, against an eight-entry bar
 * that the fixture rebuilds for each test. The fixture shows the bar as its last step, so a test
 * starts with buttons that are already placed. Positions count from 1 and a separator takes a
 * position too. Layout is read back through Left, Width and Height, and clicks are sent as mouse
 * events.
 */
#include "NavToolbar.h"
#include "NavToolbarButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The head of the repair order list's bar: separators are buttons of their own.
class NavToolbarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.AddButton(QStringLiteral("新单"), QStringLiteral("new"));
        bar.AddButton(QStringLiteral("审核"), QStringLiteral("check"));
        bar.AddSeparator();
        bar.AddButton(QStringLiteral("派工"), QStringLiteral("pg"));
        bar.AddButton(QStringLiteral("领料"), QStringLiteral("ll"));
        bar.AddSeparator();
        bar.AddButton(QStringLiteral("转为委托单委托单"), QStringLiteral("zqx"));
        bar.AddButton(QStringLiteral("退出 "), QStringLiteral("close"));
        bar.resize(800, bar.sizeHint().height());
        bar.show();
    }

    NavToolbarButton* button(const char* key) { return bar.Button(QLatin1String(key)); }

    NavToolbar bar;
};

}  // namespace

TEST_F(NavToolbarFixture, FindsButtonsByKeyIgnoringCaseAndByPosition)
{
    // Six buttons and two separators make 8; pg is fourth because the first separator holds
    // position 3.
    EXPECT_EQ(bar.ButtonCount(), 8);
    EXPECT_EQ(bar.Button(QStringLiteral("PG")), bar.Button(4));
    EXPECT_TRUE(bar.Button(3)->isSeparator());
    EXPECT_EQ(bar.Button(0), nullptr);
    EXPECT_EQ(bar.Button(9), nullptr);
    EXPECT_EQ(bar.Button(QString()), nullptr);
    // A key that differs from an existing one only in case is a duplicate: AddButton returns null
    // and adds nothing.
    EXPECT_EQ(bar.AddButton(QStringLiteral("again"), QStringLiteral("New")), nullptr);
    EXPECT_EQ(bar.ButtonCount(), 8);
}

TEST_F(NavToolbarFixture, ButtonsStandSideBySideInTheirDesignedSizes)
{
    // The expected left edge starts at the first button and grows by each width, so a gap or an
    // overlap fails at the first button out of place.
    int left = bar.Button(1)->Left();
    for (NavToolbarButton* b : bar.Buttons()) {
        EXPECT_EQ(b->Left(), left) << b->Key().toStdString();
        EXPECT_EQ(b->Height(), bar.Button(1)->Height());
        left += b->Width();
    }
    EXPECT_GE(bar.Button(1)->Height(), NavToolbarButton::DefaultHeight);
    EXPECT_EQ(button("new")->Width(), NavToolbarButton::DefaultWidth);
    EXPECT_EQ(bar.Button(3)->Width(), NavToolbarButton::SeparatorWidth);
    // The eight-character caption must widen its button, while the two-character one above stays
    // at the default.
    EXPECT_GT(button("zqx")->Width(), NavToolbarButton::DefaultWidth);
}

// Buttons added while the bar is hidden are placed when it is shown (the fixture's); one added to
// the shown bar takes its place at once.
TEST_F(NavToolbarFixture, AButtonAddedToTheShownBarTakesItsPlaceAtOnce)
{
    NavToolbarButton* last = button("close");
    NavToolbarButton* added = bar.AddButton(QStringLiteral("打印"), QStringLiteral("print"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Left(), last->Left() + last->Width());
    EXPECT_EQ(added->Height(), last->Height());
}

TEST_F(NavToolbarFixture, HidingAButtonClosesItsGapUnlessDrawingIsHeld)
{
    const int pgLeft = button("pg")->Left();
    button("pg")->setVisible(false);
    EXPECT_EQ(button("ll")->Left(), pgLeft);

    // While redraw is held, showing pg again leaves ll where it was. Turning redraw on must do the
    // postponed layout, which moves ll right by pg's width.
    bar.SetRedraw(false);
    button("pg")->setVisible(true);
    EXPECT_EQ(button("ll")->Left(), pgLeft);
    bar.SetRedraw(true);
    EXPECT_EQ(button("ll")->Left(), pgLeft + button("pg")->Width());
}

TEST_F(NavToolbarFixture, AClickReportsTheButtonAndNothingElseIsClickable)
{
    QList<NavToolbarButton*> clicks;
    QObject::connect(&bar, &NavToolbar::ButtonClick, &bar, [&](NavToolbarButton* b) { clicks << b; });
    // The disabled button and the separator must both leave the list empty, so ll is its sole
    // entry.
    button("check")->setEnabled(false);
    QTest::mouseClick(button("check"), Qt::LeftButton);
    QTest::mouseClick(bar.Button(3), Qt::LeftButton);
    QTest::mouseClick(button("ll"), Qt::LeftButton);
    EXPECT_EQ(clicks, QList<NavToolbarButton*>{button("ll")});
}
