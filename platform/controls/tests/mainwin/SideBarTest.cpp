/*
 * Checks the navigation controls through their public calls: positions and sizes given in twips,
 * colour numbers, the look-up and selection of groups, the panel's layout, and the lines and
 * resize signal of a container. The panel tests share a fixture that shows a panel of 220 by 420
 * pixels and gives its groups one common container. They add groups, change the selection by call
 * or by mouse click, and read back signals, geometry and button states. The container tests at the
 * end use a pane of their own and check drawing by reading pixels from a grabbed image.
 */
#include "NavContainer.h"
#include "NavPanel.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(MainWinControlTest, GeometryIsInTwipsAndArrayIndexComesFromTheName)
{
    NavContainer control;
    control.setGeometry(1, 2, 3, 4);
    // Fifteen twips make one pixel here: 450 / 15 = 30, 300 / 15 = 20, 3000 / 15 = 200 and 1500 /
    // 15 = 100. Left() and Height() answer in twips again, while geometry() stays in pixels.
    control.Move(450, 300, 3000, 1500);
    EXPECT_EQ(control.geometry(), QRect(30, 20, 200, 100));
    EXPECT_DOUBLE_EQ(control.Left(), 450);
    EXPECT_DOUBLE_EQ(control.Height(), 1500);

    control.Move(1500);  // the omitted values stay
    EXPECT_EQ(control.geometry(), QRect(100, 20, 200, 100));
    // A negative width ends as 0, not as -600 / 15 = -40 pixels.
    control.setWidth(-600);
    EXPECT_EQ(control.width(), 0);
    control.setTop(22);  // 1.47 pixels round to 1
    EXPECT_EQ(control.y(), 1);

    // In these rows a number in brackets after the name is the index; no brackets, letters inside
    // them or an empty name give -1, so 0 stays a real index.
    const struct { const char* name; int index; } names[] = {
        {"jqPilot(12)", 12}, {"jqPilot(0)", 0}, {"jqPilot", -1}, {"jqPilot(x)", -1}, {"", -1}};
    for (const auto& row : names) {
        control.setObjectName(QString::fromLatin1(row.name));
        EXPECT_EQ(control.Index(), row.index) << row.name;
    }
    EXPECT_EQ(control.typeName(), QStringLiteral("NavContainer"));
}

TEST(MainWinControlTest, ColourNumbersHoldRedInTheLowestByte)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Window, QColor(4, 5, 6));
    // Red sits in the lowest byte, so 255 is red and 0xFF0000 is blue. With the top bit set the
    // number picks a palette colour instead: -2147483643 is -2147483648 + 5, the same 32 bits as
    // 0x80000005, so both rows must give Base.
    const struct { qint64 number; QColor color; } rows[] = {
        {255, Qt::red},
        {0xFF0000, Qt::blue},
        {0x00FF00, Qt::green},
        {0x80000063, QColor(4, 5, 6)},       // a system colour not known here: the window's
        {-2147483643, QColor(1, 2, 3)},       // &H80000005 read as a signed 32-bit number: the base
        {0x80000005, QColor(1, 2, 3)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MainWinControl::colorFromNumber(row.number, palette), row.color) << row.number;
}

class NavPanelTest : public ::testing::Test
{
protected:
    // The panel is shown because later checks read isVisible(), which is false for any child of a
    // hidden window. The container is created as the panel's child, so the panel deletes it.
    void SetUp() override
    {
        panel.resize(220, 420);
        container = new NavContainer(&panel);
        panel.show();
    }

    // Adds a group without a picture on the shared container; the result is null when the key is
    // already taken.
    NavGroup* add(const QString& caption, const QString& key)
    {
        return panel.Groups()->Add(caption, key, QPixmap(), container, true);
    }

    NavPanel panel;
    NavContainer* container = nullptr;
};

TEST_F(NavPanelTest, GroupsAreFoundByPositionFromOneOrByKey)
{
    NavGroup* repair = add(QStringLiteral("维修业务"), QStringLiteral("1k"));
    NavGroup* parts = add(QStringLiteral("配件管理"), QStringLiteral("2k"));
    NavGroup* money = add(QStringLiteral("财务结算"), QStringLiteral("3k"));
    NavGroups* groups = panel.Groups();

    // Keys ignore case, so 2K collides with 2k: nothing is added and the count stays at 3.
    EXPECT_EQ(groups->Add(QStringLiteral("重复"), QStringLiteral("2K")), nullptr);
    EXPECT_EQ(groups->Count(), 3);

    // Numbers are positions from 1 to Count(), so with three groups both 0 and 4 miss. Strings are
    // keys, and a null string finds nothing.
    const struct { QVariant at; NavGroup* group; } rows[] = {
        {1, repair}, {3, money}, {0, nullptr}, {4, nullptr},
        {QStringLiteral("2k"), parts}, {QStringLiteral("3K"), money}, {QStringLiteral("9k"), nullptr},
        {QString(), nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(groups->Item(row.at), row.group) << row.at.toString().toStdString();
    EXPECT_EQ(money->Index(), 3);
    EXPECT_EQ(money->Key(), QStringLiteral("3k"));

    // Removing the first group moves the others up, 财务结算 from 3 to 2, and its button must still
    // belong to it.
    ASSERT_TRUE(groups->Remove(QStringLiteral("1k")));
    EXPECT_EQ(groups->Item(1), parts);
    EXPECT_EQ(money->Index(), 2);
    EXPECT_EQ(panel.groupButton(money)->text(), QStringLiteral("财务结算"));
}

TEST_F(NavPanelTest, EveryChangeOfTheSelectedGroupRaisesActiveItemChangedOnce)
{
    NavGroup* repair = add(QStringLiteral("维修业务"), QStringLiteral("REP"));
    NavGroup* parts = add(QStringLiteral("配件管理"), QStringLiteral("PAR"));
    QSignalSpy spy(&panel, &NavPanel::ActiveItemChanged);

    panel.setSelectedGroup(repair);  // by the program, as the main window's load does
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<NavGroup*>(), repair);
    EXPECT_EQ(panel.ActiveItem(), repair);

    // Selecting the group that is already selected is no change, so the count stays at 1.
    panel.setSelectedGroup(repair);
    EXPECT_EQ(spy.count(), 1);

    // A real click must have the same effect as the call: one more signal, and the checked state
    // passes from one button to the other.
    QTest::mouseClick(panel.groupButton(parts), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<NavGroup*>(), parts);
    EXPECT_EQ(panel.property("ActiveItem").value<NavGroup*>(), parts);
    EXPECT_TRUE(panel.groupButton(parts)->isChecked());
    EXPECT_FALSE(panel.groupButton(repair)->isChecked());

    // A click on the group already shown keeps it shown and builds nothing again.
    QTest::mouseClick(panel.groupButton(parts), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(panel.groupButton(parts)->isChecked());
}

TEST_F(NavPanelTest, HiddenOrForeignGroupsAreNotSelected)
{
    NavGroup* shown = add(QStringLiteral("维修业务"), QStringLiteral("a"));
    NavGroup* hidden = add(QStringLiteral("配件管理"), QStringLiteral("b"));
    hidden->setVisible(false);
    NavPanel other;
    NavGroup* foreign = other.Groups()->Add(QStringLiteral("外部"));
    QSignalSpy spy(&panel, &NavPanel::ActiveItemChanged);

    // Both calls must leave the selection empty and raise nothing: one group is hidden, the other
    // belongs to another panel.
    panel.setSelectedGroup(hidden);
    panel.setSelectedGroup(foreign);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(panel.SelectedGroup(), nullptr);
    EXPECT_FALSE(panel.groupButton(hidden)->isVisible());

    panel.setSelectedGroup(shown);
    // Position 1 is the selected group. Removing it empties the selection, yet the count stays at
    // the 1 raised by the selection above, so a removal raises no signal.
    panel.Groups()->Remove(1);
    EXPECT_EQ(panel.SelectedGroup(), nullptr);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(NavPanelTest, TheSelectedGroupsContainerFillsTheRoomAboveTheGroupButtons)
{
    NavGroup* repair = add(QStringLiteral("维修业务"), QStringLiteral("a"));
    add(QStringLiteral("配件管理"), QStringLiteral("b"));
    panel.setSelectedGroup(repair);

    ASSERT_TRUE(container->isVisible());
    EXPECT_EQ(container->parentWidget(), &panel);
    const QRect area = container->geometry();
    EXPECT_GT(area.height(), 200);
    EXPECT_GE(area.top(), panel.fontMetrics().height());  // under the title
    EXPECT_LE(area.bottom(), panel.groupButton(repair)->geometry().top());

    // The panel grows by 600 - 420 = 180 pixels, and all of them must go to the container while
    // the title and the buttons keep their heights.
    panel.resize(220, 600);
    EXPECT_EQ(container->geometry().height(), area.height() + 180);
}

TEST_F(NavPanelTest, VisibleItemsDecidesWhichGroupsGetFullWidthButtons)
{
    QList<NavGroup*> groups;
    for (int i = 1; i <= 4; ++i)
        groups.append(add(QStringLiteral("组%1").arg(i), QString::number(i)));

    // None, some, all and more than the four groups there are; 9 must behave like 4.
    for (int visible : {0, 2, 4, 9}) {
        panel.setVisibleItems(visible);
        int wide = 0;
        int lowestWide = 0;
        for (NavGroup* group : groups) {
            const QRect r = panel.groupButton(group)->geometry();
            EXPECT_TRUE(panel.groupButton(group)->isVisible());
            if (r.width() > panel.width() / 2) {
                ++wide;
                lowestWide = qMax(lowestWide, r.bottom());
            } else {
                EXPECT_GT(r.top(), lowestWide) << "small buttons lie under the wide ones";
            }
        }
        EXPECT_EQ(wide, qMin(visible, 4)) << visible;
        // Each wide button takes at least 25 pixels from the container: with two of them in a
        // panel 420 high, its bottom may lie at 419 - 50 = 369 at most.
        EXPECT_LE(panel.containerRect().bottom(), panel.height() - 1 - qMin(visible, 4) * 25);
    }
}

TEST_F(NavPanelTest, GroupsPastTheWideButtonsShowTheirWholeCaptionOrTheirPicture)
{
    for (const char* caption : {"基础资料", "维修管理", "会员管理"})
        add(QString::fromUtf8(caption), QString::fromUtf8(caption));
    NavGroup* system = add(QStringLiteral("系统管理"), QStringLiteral("sys"));
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    NavGroup* pictured = panel.Groups()->Add(QStringLiteral("报表中心"), QStringLiteral("rep"), picture, container, true);
    // Three of the five groups get wide buttons, which leaves 系统管理 without a picture and 报表中心 with
    // one to the small buttons checked below.
    panel.setVisibleItems(3);

    QToolButton* text = panel.groupButton(system);
    ASSERT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("系统管理"));
    EXPECT_GE(text->contentsRect().width(), text->fontMetrics().horizontalAdvance(text->text()));
    QToolButton* icon = panel.groupButton(pictured);
    ASSERT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(icon->geometry().intersects(text->geometry()));
}

TEST(NavContainerTest, SeparatorLinesAreDrawnWhereAddLineSaysUntilCleared)
{
    NavContainer pane;
    pane.resize(200, 200);
    pane.show();
    const QColor dark = pane.palette().color(QPalette::Dark);
    const QColor base = pane.palette().color(QPalette::Base);

    pane.AddLine(0, -1, 50, 180, 0);  // the pane's own shade, etched
    pane.AddLine(10, 255, 100, 100, 1);  // red, a single line
    pane.AddLine(0, -1, 150, -20, 0);  // a pane narrower than 20 pixels gets no line
    EXPECT_EQ(pane.LineCount(), 2);

    QImage shot = pane.grab().toImage();
    // The red line starts at 10 and is 100 wide, so it covers 10 to 109; 9 and 111 must show the
    // background. Row 101 must be clear as well, since that line is a single one.
    const struct { int x, y; QColor color; } pixels[] = {
        {5, 50, dark}, {175, 50, dark}, {185, 50, base}, {5, 49, base},
        {10, 100, Qt::red}, {109, 100, Qt::red}, {111, 100, base}, {9, 100, base}, {50, 101, base},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(QColor(shot.pixel(p.x, p.y)), QColor(p.color.rgb())) << p.x << "," << p.y;

    pane.ClearLines(QStringLiteral("clear"));
    EXPECT_EQ(pane.LineCount(), 0);
    shot = pane.grab().toImage();
    EXPECT_EQ(shot.pixel(5, 50), base.rgb());
    EXPECT_EQ(shot.pixel(50, 100), base.rgb());
}

TEST(NavContainerTest, ResizeIsRaisedWithTheNewInsideSize)
{
    NavContainer pane;
    pane.resize(100, 100);
    pane.show();
    QSignalSpy spy(&pane, &NavContainer::Resize);
    int seenWidth = 0;
    // The slot reads the size while the signal is being raised, so ScaleWidth() must already be
    // new at that moment: 4500 / 15 = 300.
    QObject::connect(&pane, &NavContainer::Resize, &pane, [&] { seenWidth = pane.ScaleWidth(); });

    pane.Move(0, 0, 4500, 3000);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(seenWidth, 300);
    EXPECT_EQ(pane.ScaleHeight(), 200);
}

} // namespace
