/*
 * Tests a tab strip and its collection of tabs, mainly through the order of the signals raised.
 * The fixture writes three signals into one list and clears it after adding three tabs, so a test
 * sees only what its own steps raise. Tabs are changed through the collection and the tab objects,
 * or picked by mouse and keys on the inner QTabBar. The collection counts positions from 1, the
 * tab bar from 0. A pick by the user ends with TabClick; selection by the program does not raise
 * it.
 */
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqVSTabCtl.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the strip's events in the order raised, as "A:key" (Activated), "D:key" and "C:key"
// (TabClick).
class TabStripFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&strip, &jqVSTabCtl::Activated, &strip, [this](VsTab* t) { events << "A:" + t->Key(); });
        QObject::connect(&strip, &jqVSTabCtl::Deactivated, &strip, [this](VsTab* t) { events << "D:" + t->Key(); });
        QObject::connect(&strip, &jqVSTabCtl::TabClick, &strip, [this](VsTab* t) { events << "C:" + t->Key(); });
        strip.resize(600, 30);
        tabs = strip.Tabs();
        // The first tab added, xm, becomes the selected one, and the tests below rely on starting
        // there.
        for (const char* key : {"xm", "pj", "qt"})
            tabs->Add(QStringLiteral("  ") + QLatin1String(key) + QStringLiteral("  "), QLatin1String(key));
        strip.show();
        events.clear();
    }

    void clickTab(int position)
    {
        QTabBar* bar = strip.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(position - 1).center());
    }

    QString selectedKey() const { return strip.SelectedTab() ? strip.SelectedTab()->Key() : QString(); }

    jqVSTabCtl strip;
    VsTabCollection* tabs = nullptr;
    QStringList events;
};

}  // namespace

// The main window adds a tab for a page whose editor does not exist yet: Activated then would
// show an empty page and connect nothing.
TEST_F(TabStripFixture, AddingSelectsWithoutRaisingAnything)
{
    // The third argument asks for the new tab to be selected, which must happen without
    // Deactivated for xm or Activated for the new tab.
    VsTab* added = tabs->Add(QStringLiteral("维修委托单"), QStringLiteral("0101-4"), true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(strip.SelectedTab(), added);
    EXPECT_TRUE(added->Selected());
    EXPECT_EQ(added->Index(), 4);
    EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();

    // Keys are compared without regard to case, so XM counts as a duplicate of xm and the count
    // stays at 4.
    EXPECT_EQ(tabs->Add(QStringLiteral("again"), QStringLiteral("XM")), nullptr);
    EXPECT_EQ(tabs->Count(), 4);
    EXPECT_EQ(tabs->Item(QStringLiteral("Pj"))->Index(), 2);
    EXPECT_EQ(tabs->Item(1)->Key(), QStringLiteral("xm"));
    EXPECT_EQ(tabs->Item(0), nullptr);
    EXPECT_EQ(tabs->Item(5), nullptr);
    EXPECT_EQ(tabs->Item(QStringLiteral("none")), nullptr);
}

TEST_F(TabStripFixture, AUserPickRaisesDeactivatedActivatedThenTabClick)
{
    clickTab(2);
    EXPECT_EQ(events, (QStringList{"D:xm", "A:pj", "C:pj"}));
    events.clear();
    // Picking the tab that is already in front raises TabClick alone, as no tab is left or
    // entered.
    clickTab(2);
    EXPECT_EQ(events, QStringList{"C:pj"});
}

TEST_F(TabStripFixture, KeysMoveBetweenEnabledTabs)
{
    tabs->Item(QStringLiteral("pj"))->setEnabled(false);
    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString from;
        QString to;
    };
    // Each row starts on the tab where the row before it ended, so the order matters. The check of
    // c.from stops the test if a row is moved or added out of turn.
    const std::vector<Case> cases{
        {"right skips the disabled tab", Qt::Key_Right, {}, "xm", "qt"},
        {"home", Qt::Key_Home, {}, "qt", "xm"},
        {"end", Qt::Key_End, {}, "xm", "qt"},
        {"ctrl+tab wraps", Qt::Key_Tab, Qt::ControlModifier, "qt", "xm"},
        {"ctrl+shift+tab wraps back", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "xm", "qt"},
        {"ctrl+pgup", Qt::Key_PageUp, Qt::ControlModifier, "qt", "xm"},
        {"ctrl+pgdown", Qt::Key_PageDown, Qt::ControlModifier, "xm", "qt"},
    };
    strip.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(selectedKey(), c.from);
        events.clear();
        QTest::keyClick(strip.tabBar(), c.key, c.modifiers);
        EXPECT_EQ(selectedKey(), c.to);
        EXPECT_EQ(events, (QStringList{"D:" + c.from, "A:" + c.to, "C:" + c.to}));
    }
}

TEST_F(TabStripFixture, SelectingByProgramBringsTheTabForwardWithoutTabClick)
{
    tabs->Item(3)->setSelected(true);
    EXPECT_EQ(events, (QStringList{"D:xm", "A:qt"}));
    events.clear();
    // Selecting the tab already in front raises Activated again, but no Deactivated.
    tabs->Item(3)->setSelected(true);
    EXPECT_EQ(events, QStringList{"A:qt"});
    events.clear();
    // The first tab is not the selected one, so clearing its selection changes nothing.
    tabs->Item(1)->setSelected(false);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TabStripFixture, RemovingTheSelectedTabBringsANeighbourForward)
{
    tabs->Item(2)->setSelected(true);
    events.clear();
    QPointer<VsTab> removed = tabs->Item(2);
    ASSERT_TRUE(tabs->Remove(2));
    // The tab object must still exist after its removal, and index 0 says that it has no place in
    // the collection.
    EXPECT_EQ(removed->Index(), 0);
    EXPECT_EQ(tabs->Count(), 2);
    ASSERT_FALSE(selectedKey().isEmpty());
    // The test accepts either neighbour. It expects one Activated for the tab that came forward
    // and no Deactivated for the removed one.
    EXPECT_EQ(events, QStringList{"A:" + selectedKey()});

    events.clear();
    const QString before = selectedKey();
    // Picks whichever remaining tab is not selected; removing that one must raise nothing and keep
    // the selection.
    const QString other = before == QLatin1String("xm") ? QStringLiteral("qt") : QStringLiteral("xm");
    ASSERT_TRUE(tabs->Remove(other));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(selectedKey(), before);
    EXPECT_FALSE(tabs->Remove(5));
    EXPECT_FALSE(tabs->Remove(QStringLiteral("none")));
}

TEST_F(TabStripFixture, IndexMovesTheTabAndKeepsTheSelection)
{
    VsTab* qt = tabs->Item(3);
    // Moving qt to the front pushes xm to second place, yet xm stays selected and no signal is
    // raised. The later 99 lies past the end and is cut to the last position, 3.
    qt->setIndex(1);
    EXPECT_EQ(tabs->Item(1), qt);
    EXPECT_EQ(strip.tabBar()->tabText(0), qt->Caption());
    EXPECT_EQ(selectedKey(), QStringLiteral("xm"));
    qt->setIndex(99);
    EXPECT_EQ(qt->Index(), 3);
    qt->setCaption(QStringLiteral("  其它费用  "));
    EXPECT_EQ(strip.tabBar()->tabText(2), QStringLiteral("  其它费用  "));
    EXPECT_TRUE(events.isEmpty());
}
