/*
 * Tests the toolbar alone, then filled from a menu, then inside its host, and at last as bands of
 * a rebar. Buttons are numbered from zero, and that number travels through ButtonClick whether the
 * click lands on the bar or on the menu of cut-off buttons. Width decides what is hidden, so the
 * tests size a bar before they look at its buttons. New menu entries are checked after the event
 * loop has run, while changes to existing entries are checked at once.
 */
#include "cReBar.h"
#include "cToolbar.h"
#include "cToolbarHost.h"

#include <QAbstractButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each image gets its own hue as long as count is at most 24, since the hue advances by 15 degrees
// and wraps at 360. Image 20 has hue 300.
QList<QPixmap> strip(int count)
{
    QList<QPixmap> images;
    for (int i = 0; i < count; ++i) {
        QPixmap image(16, 16);
        image.fill(QColor::fromHsv(i * 15 % 360, 200, 200));
        images.append(image);
    }
    return images;
}

// The button toolbar of the main window: alert, separator, exit.
void addMainButtons(cToolbar& bar)
{
    bar.CreateToolbar(16, true, true, true);
    // Image numbers count from 0, so 21 images are just enough for number 20, the one TBAlert
    // uses.
    bar.SetImageList(strip(21));
    bar.AddButton(QStringLiteral("TBAlert"), QStringLiteral("预警窗体"), 20, QStringLiteral("预警"));
    bar.AddButton(QStringLiteral("Sep1"), QString(), -1, QString(), cToolbar::ButtonSeparator);
    bar.AddButton(QStringLiteral("TBExit"), QStringLiteral("退出"), 12, QStringLiteral("退出"));
}

TEST(ToolbarTest, ButtonsAreNumberedFromZeroAndClicksRaiseButtonClickWithTheNumber)
{
    cToolbar bar;
    addMainButtons(bar);
    // Buttons that do not fit the width are hidden, so the bar gets its full size before anything
    // is clicked.
    bar.resize(bar.sizeHint());
    bar.show();

    EXPECT_EQ(bar.AddButton(QStringLiteral("tbexit")), -1) << "keys are unique whatever their case";
    // The refused duplicate used up no number: alert, separator and exit hold 0 to 2, and the next
    // button gets 3.
    EXPECT_EQ(bar.AddButton(QString(), QStringLiteral("a")), 3);
    EXPECT_EQ(bar.AddButton(QString(), QStringLiteral("b")), 4) << "buttons without a key may repeat";
    EXPECT_EQ(bar.ButtonKey(2), QStringLiteral("TBExit"));
    EXPECT_EQ(bar.ButtonKey(9), QString());
    EXPECT_EQ(bar.ButtonIndex(QStringLiteral("tbalert")), 0);
    EXPECT_EQ(bar.button(0)->toolTip(), QStringLiteral("预警窗体"));
    EXPECT_FALSE(bar.button(0)->icon().isNull());
    EXPECT_EQ(bar.button(1), nullptr) << "a separator is no button";

    // Two buttons were added since the last resize, so the bar is widened again to keep its
    // buttons in view.
    bar.resize(bar.sizeHint());
    QSignalSpy spy(&bar, &cToolbar::ButtonClick);
    QTest::mouseClick(bar.button(2), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(bar.ButtonKey(spy.at(0).at(0).toInt()).toLower(), QStringLiteral("tbexit"));

    bar.SetImageList(strip(5));  // an image number beyond the list shows no picture
    EXPECT_TRUE(bar.button(0)->icon().isNull());
}

TEST(ToolbarTest, ButtonsCutOffByTheWidthAreOfferedAtThePointGiven)
{
    QWidget window;
    cToolbar bar(&window);
    addMainButtons(bar);
    window.show();
    const int full = bar.ToolbarWidth();

    // With exactly the full width nothing is cut off, which fixes the boundary: a bar as wide as
    // ToolbarWidth needs no menu.
    bar.resize(full, bar.ToolbarHeight());
    EXPECT_TRUE(bar.hiddenButtons().isEmpty());
    bar.ShowHiddenItems(10, 10);
    EXPECT_FALSE(bar.hiddenItemsMenu()->isVisible()) << "nothing to offer";

    // Leaves room for the first button and two pixels more, so the separator and the exit button
    // are both cut off. The list of hidden buttons counts the separator, while the menu drops it
    // because it would come first.
    bar.resize(bar.button(0)->sizeHint().width() + 2, bar.ToolbarHeight());
    EXPECT_EQ(bar.hiddenButtons(), (QList<int>{1, 2}));
    EXPECT_FALSE(bar.button(2)->isVisible());

    bar.ShowHiddenItems(200, 150);
    QMenu* menu = bar.hiddenItemsMenu();
    ASSERT_TRUE(menu->isVisible());
    // The point is in screen coordinates, since that is what pos() means for a popup window.
    EXPECT_EQ(menu->pos(), QPoint(200, 150));
    ASSERT_EQ(menu->actions().size(), 1) << "a leading separator is left out";
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("退出"));

    QSignalSpy spy(&bar, &cToolbar::ButtonClick);
    // The entry is first in the menu but reports 2, its number on the bar, so a handler of
    // ButtonClick need not know where the click came from.
    menu->actions().at(0)->trigger();
    // Triggering an action from code does not close the popup, so it is hidden by hand.
    menu->hide();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);

    // A button hidden on purpose is not one cut off by the width: it leaves the list, and the
    // width the bar asks for shrinks too. Only the separator, number 1, is still reported.
    bar.SetButtonVisible(2, false);
    EXPECT_EQ(bar.hiddenButtons(), (QList<int>{1}));
    EXPECT_LT(bar.ToolbarWidth(), full);
}

// Builds a root menu with two visible submenus, one submenu whose action is hidden and one plain
// action, which become buttons 0 to 3 in that order. The object names must be set before
// CreateFromMenu, as the tests expect them as button keys.
class MenuToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = root.addMenu(QStringLiteral("窗口(&W)"));
        window->menuAction()->setObjectName(QStringLiteral("mnuWindow"));
        window->addAction(QStringLiteral("计算器(&C)"));
        help = root.addMenu(QStringLiteral("帮助(&H)"));
        help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
        help->addAction(QStringLiteral("关于系统..."));
        empty = root.addMenu(QStringLiteral("空菜单"));
        // Hidden before the bar is built, yet it still takes number 2, so the numbers of the later
        // entries do not depend on what is visible.
        empty->menuAction()->setVisible(false);
        direct = root.addAction(QStringLiteral("直接"));
        direct->setObjectName(QStringLiteral("0501"));
        bar.CreateFromMenu(&root);
        bar.resize(400, bar.ToolbarHeight());
        bar.show();
    }
    // Runs posted events while the menus and the bar still exist, as members are destroyed only
    // after TearDown.
    void TearDown() override { QApplication::processEvents(); }

    QMenu root;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
    QMenu* empty = nullptr;
    QAction* direct = nullptr;
    // Declared after root so that it is destroyed first, while the menu it follows is still alive.
    cToolbar bar;
};

TEST_F(MenuToolbarTest, TopLevelEntriesBecomeButtonsKeyedByTheirActionsName)
{
    ASSERT_EQ(bar.ButtonCount(), 4);
    EXPECT_EQ(bar.ButtonKey(0), QStringLiteral("mnuWindow"));
    EXPECT_EQ(bar.ButtonIndex(QStringLiteral("0501")), 3);
    EXPECT_EQ(bar.ButtonCaption(1), QStringLiteral("帮助(&H)"));
    EXPECT_TRUE(bar.button(1)->isVisible());
    EXPECT_FALSE(bar.ButtonVisible(2));
    EXPECT_FALSE(bar.button(2)->isVisible());
    EXPECT_LT(bar.button(0)->x(), bar.button(1)->x());
}

TEST_F(MenuToolbarTest, AClickDropsTheSubMenuUnderTheButtonOrRunsAPlainEntry)
{
    QTest::mouseClick(bar.button(0), Qt::LeftButton);
    ASSERT_TRUE(window->isVisible());
    // The top left corner of the menu meets the bottom left corner of the button, in screen
    // coordinates.
    EXPECT_EQ(window->pos(), bar.button(0)->mapToGlobal(QPoint(0, bar.button(0)->height())));
    window->hide();

    // The marked letter with Alt opens its menu from the keyboard.
    QApplication::setActiveWindow(&bar);
    // H is the letter marked by the ampersand in the caption of the help menu.
    QTest::keyClick(&bar, Qt::Key_H, Qt::AltModifier);
    // Waits up to a second, because the menu need not be open yet when keyClick returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 1000));
    help->hide();

    // A plain entry has no submenu to drop: one click triggers its action once and also raises
    // ButtonClick once.
    QSignalSpy ran(direct, &QAction::triggered);
    QSignalSpy clicks(&bar, &cToolbar::ButtonClick);
    QTest::mouseClick(bar.button(3), Qt::LeftButton);
    EXPECT_EQ(ran.count(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
}

TEST_F(MenuToolbarTest, LaterChangesOfTheMenuShowOnTheBar)
{
    help->menuAction()->setVisible(false);
    EXPECT_FALSE(bar.button(1)->isVisible());
    empty->menuAction()->setVisible(true);
    EXPECT_TRUE(bar.button(2)->isVisible());
    window->menuAction()->setText(QStringLiteral("视窗(&W)"));
    EXPECT_EQ(bar.button(0)->text(), QStringLiteral("视窗(&W)"));
    direct->setEnabled(false);
    EXPECT_FALSE(bar.ButtonEnabled(3));

    root.addAction(QStringLiteral("新增"));
    // A new entry is picked up through the event loop; without this call the count could still be
    // 4.
    QApplication::processEvents();
    EXPECT_EQ(bar.ButtonCount(), 5);

    bar.DestroyToolbar();
    EXPECT_EQ(bar.ButtonCount(), 0);
    root.addAction(QStringLiteral("再增"));
    // Gives a pending update the chance to arrive. Without it the count of 0 would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(bar.ButtonCount(), 0) << "a destroyed bar no longer follows the menu";
}

TEST(ToolbarHostTest, TheHostReportsWhatItsToolbarNeedsAndSizesItInTwips)
{
    cToolbarHost host;
    auto* bar = new cToolbar;
    addMainButtons(*bar);
    host.SetToolbar(bar);
    host.show();
    EXPECT_EQ(bar->parentWidget(), &host);
    EXPECT_EQ(host.ToolbarWidth(), bar->ToolbarWidth());

    // Border style 1 takes one pixel on each side, so the host is 2 larger than its toolbar both
    // ways and the toolbar starts at 1,1.
    host.setBorderStyle(1);
    host.setAutoSize(true);
    EXPECT_EQ(host.ToolbarWidth(), bar->ToolbarWidth() + 2);
    EXPECT_EQ(host.size(), QSize(bar->ToolbarWidth() + 2, bar->ToolbarHeight() + 2));
    EXPECT_EQ(bar->geometry(), QRect(1, 1, bar->ToolbarWidth(), bar->ToolbarHeight()));

    host.setAutoSize(false);
    // The width is set in twips: 1500 / 15 makes 100 pixels beyond what the toolbar needs. With
    // AutoSize off the toolbar stretches over them, less the border.
    host.setWidth(host.ToolbarWidth() * MainWinControl::TwipsPerPixel + 1500);
    EXPECT_EQ(host.width(), bar->ToolbarWidth() + 2 + 100);
    EXPECT_EQ(bar->width(), bar->ToolbarWidth() + 100);

    host.Release();
    EXPECT_EQ(host.Toolbar(), nullptr);
    // Without a toolbar only the two border pixels are left.
    EXPECT_EQ(host.ToolbarWidth(), 2);
}

// Puts a hosted menu bar and a button bar into a rebar on a holder 600 pixels wide. Both bands ask
// for a chevron and neither for a row break, so the tests start from a single row.
class ReBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holder.resize(600, 80);
        menuBar = new cToolbar;
        menuBar->CreateFromMenu(&menu);
        for (const char* caption : {"系统(&S)", "维修(&R)", "配件(&P)", "窗口(&W)", "帮助(&H)"})
            menu.addMenu(QString::fromUtf8(caption))->addAction(QStringLiteral("项"));
        // The bar was created from a menu that was still empty, so the entries added since reach
        // it only when events run. This must happen before the bands are measured.
        QApplication::processEvents();
        host = new cToolbarHost;
        host->SetToolbar(menuBar);
        buttons = new cToolbar;
        addMainButtons(*buttons);
        rebar.CreateRebar(&holder);
        // AddBand returns the id of the band, which is not its index: ids go to BandKey, while
        // bandRect, BandChild and chevron take the zero-based index.
        menuBand = rebar.AddBand(host, QStringLiteral("MenuBar"), QString(), cReBar::BandChevron);
        toolBand = rebar.AddBand(buttons, QStringLiteral("Toolbar1"), QString(), cReBar::BandChevron);
        holder.show();
        QApplication::processEvents();
    }

    QWidget holder;
    QMenu menu;
    cToolbar* menuBar = nullptr;
    cToolbarHost* host = nullptr;
    cToolbar* buttons = nullptr;
    // Becomes a child of holder, so it must be declared after it. It is then destroyed first and
    // leaves its parent; the other way round, holder would try to delete a member.
    cReBar rebar;
    int menuBand = 0;
    int toolBand = 0;
};

TEST_F(ReBarTest, BandsAreFoundByKeyAndIdAndTheRebarFollowsItsHoldersWidth)
{
    EXPECT_EQ(rebar.parentWidget(), &holder);
    // A key that differs only in case and a null child are both refused with 0, so 0 cannot serve
    // as a band id. The band count stays at 2.
    EXPECT_EQ(rebar.AddBand(new QWidget, QStringLiteral("menubar")), 0);
    EXPECT_EQ(rebar.AddBand(nullptr, QStringLiteral("Other")), 0);
    EXPECT_EQ(rebar.BandCount(), 2);
    EXPECT_EQ(rebar.BandIndex(QStringLiteral("toolbar1")), 1);
    EXPECT_EQ(rebar.BandIndex(QStringLiteral("Nope")), -1);
    EXPECT_EQ(rebar.BandKey(toolBand), QStringLiteral("Toolbar1"));
    EXPECT_EQ(rebar.BandKey(menuBand), QStringLiteral("MenuBar"));
    EXPECT_EQ(rebar.BandKey(99), QString());
    EXPECT_EQ(rebar.BandChild(0), host);

    EXPECT_EQ(rebar.width(), 600);
    holder.resize(700, 80);
    EXPECT_EQ(rebar.width(), 700);
    // The two bands share the row and the last one takes what is left.
    EXPECT_EQ(rebar.bandRect(1).right(), 699);
    EXPECT_GT(host->width(), 0);
    EXPECT_EQ(rebar.height(), rebar.RebarSize());
}

TEST_F(ReBarTest, HidingABandOrBreakingARowChangesTheRebarsSize)
{
    const int oneRow = rebar.RebarSize();
    // One row is as high as its tallest child plus 4 pixels.
    EXPECT_EQ(oneRow, qMax(host->sizeHint().height(), buttons->sizeHint().height()) + 4);

    QSignalSpy sized(&rebar, &cReBar::SizeChanged);
    auto* second = new cToolbar;
    second->AddButton(QStringLiteral("x"), QString(), -1, QStringLiteral("第二行"));
    // BandBreak starts a new row. The height grows, and SizeChanged is raised once for this one
    // change.
    rebar.AddBand(second, QStringLiteral("Row2"), QStringLiteral("行"), cReBar::BandBreak);
    EXPECT_GT(rebar.RebarSize(), oneRow);
    EXPECT_EQ(rebar.height(), rebar.RebarSize());
    EXPECT_EQ(sized.count(), 1);
    EXPECT_GE(second->y(), oneRow);

    // Hiding the only band of the second row removes the row, so the height returns to its old
    // value and a second SizeChanged follows.
    rebar.SetBandVisible(rebar.BandIndex(QStringLiteral("Row2")), false);
    EXPECT_EQ(rebar.RebarSize(), oneRow);
    EXPECT_EQ(sized.count(), 2);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(rebar.BandVisible(2));

    rebar.SetBandVisible(rebar.BandIndex(QStringLiteral("Toolbar1")), false);
    EXPECT_FALSE(buttons->isVisible());
    // right() is the last pixel inside, so 599 is the edge of a holder 600 wide.
    EXPECT_EQ(rebar.bandRect(0).right(), 599) << "the menu band takes the whole row";

    rebar.RemoveAllBands();
    EXPECT_EQ(rebar.BandCount(), 0);
    // An empty rebar has no height at all, not even the 4 pixels a row adds.
    EXPECT_EQ(rebar.RebarSize(), 0);
}

TEST_F(ReBarTest, ANarrowBandShowsAChevronThatOffersTheCutOffButtons)
{
    // Leaves the menu band its full width and the button band only what remains of 60 pixels, too
    // little for its buttons.
    holder.resize(host->ToolbarWidth() + 60, 80);
    QApplication::processEvents();
    QToolButton* chevron = rebar.chevron(1);
    ASSERT_TRUE(chevron->isVisible());
    EXPECT_FALSE(rebar.chevron(0)->isVisible()) << "the menu band still has its room";
    ASSERT_FALSE(buttons->hiddenButtons().isEmpty());

    QSignalSpy spy(&rebar, &cReBar::ChevronPushed);
    QTest::mouseClick(chevron, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    const QList<QVariant> args = spy.at(0);
    EXPECT_EQ(args.at(0).toInt(), toolBand);
    EXPECT_EQ(rebar.BandKey(args.at(0).toInt()), QStringLiteral("Toolbar1"));
    const QRect onScreen(chevron->mapToGlobal(QPoint(0, 0)), chevron->size());
    EXPECT_FLOAT_EQ(args.at(1).toFloat(), onScreen.left() * 15.0f);
    EXPECT_FLOAT_EQ(args.at(2).toFloat(), onScreen.top() * 15.0f);
    // The signal carries the edges as left, top, right and bottom in twips, 15 to the pixel. Right
    // and bottom lie one past the last pixel, hence the + 1: a chevron whose last column is 299
    // reports 4500.
    EXPECT_FLOAT_EQ(args.at(3).toFloat(), (onScreen.right() + 1) * 15.0f);
    EXPECT_FLOAT_EQ(args.at(4).toFloat(), (onScreen.bottom() + 1) * 15.0f);

    // What the main window does with it: the items drop down right of the chevron.
    const int x = int(args.at(3).toFloat()) / 15 + 1;
    // Dividing by 15 returns to pixels. For a right edge of 4500, x becomes 301, which leaves one
    // free column beside the chevron.
    const int y = int(args.at(2).toFloat()) / 15;
    buttons->ShowHiddenItems(x, y);
    ASSERT_TRUE(buttons->hiddenItemsMenu()->isVisible());
    EXPECT_EQ(buttons->hiddenItemsMenu()->pos(), QPoint(x, y));
    buttons->hiddenItemsMenu()->hide();
}

} // namespace
