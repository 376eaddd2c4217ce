/*
 * Checks that group buttons are built from an XML layout file in place of the menu tables. SetUp
 * writes the file and one icon into the fixture's program folder, points the setting at them and
 * adds three groups; each test then activates a group and looks at the buttons, the separator
 * lines and the menu codes the host was asked to open. The program folder is global to the
 * process, so it is swapped for the test and put back in TearDown.
 */
#include "NavFixture.h"

#include "AppSettings.h"
#include "Button2.h"
#include "ScriptedDialogs.h"
#include "bCommon.h"

#include <QFile>
#include <QImage>

// Group buttons from the navigation layout file named by settings.layout.
class LayoutFileTest : public NavFixture
{
protected:
    // The three groups cover three cases: separators and icons, a quote in the caption, and a menu
    // entry without a key.
    void SetUp() override
    {
        NavFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // test the code below would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        QFile file(programFolder().filePath("nav.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<site><menus>"
                       "<group caption=\"前台\"><menu caption=\"-\"/>"
                       "<menu caption=\"维修委托\" key=\"100101\" icon=\"%app.path%\\b.png\"/>"
                       "<menu caption=\"-\"/><menu caption=\"-\"/>"
                       "<menu caption=\" - \" key=\"100102\"/>"
                       "<menu caption=\"车辆档案\" key=\"100201\" icon=\"missing.png\"/></group>"
                       "<group caption=\"它's\"><menu caption=\"工具借用\" key=\"200101\"/></group>"
                       "<group caption=\"坏\"><menu caption=\"A\" key=\"10\"/><menu caption=\"B\"/></group>"
                       "</menus></site>")
                       .toUtf8());
        file.close();
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        ASSERT_TRUE(image.save(programFolder().filePath("b.png")));
        system().AppSettings()->setItem(QStringLiteral("settings.layout"), QStringLiteral("nav.xml"));
        // Icon paths expand against the program folder that start-up sets.
        m_oldFolder = ProgramFolder();
        SetProgramFolder(programFolder().path());
        openAs(true);
        host().addGroups({QStringLiteral("前台"), QStringLiteral("它's"), QStringLiteral("坏")});
    }
    // The saved folder is empty when SetUp stopped before saving it or when none was set; then
    // there is nothing to put back.
    void TearDown() override
    {
        if (!m_oldFolder.isEmpty())
            SetProgramFolder(m_oldFolder);
        NavFixture::TearDown();
    }
    // Returns null when no such button exists, which the tests use to prove that a group has no
    // more buttons.
    Button2* button(int i) { return host().container->findChild<Button2*>(QStringLiteral("But(%1)").arg(i)); }

    QString m_oldFolder;
};

// The group has six menu entries: three are "-" separators, three are buttons. Separators take no
// button number, so the numbering runs 1 to 3 across them.
TEST_P(LayoutFileTest, ButtonsAndSeparatorsInFileOrder)
{
    host().activate(QStringLiteral("前台"));
    EXPECT_FALSE(nav().tvTreeView()->isVisible());
    ASSERT_TRUE(button(3));
    EXPECT_FALSE(button(4));
    EXPECT_EQ(button(1)->Caption(), QStringLiteral("  维修委托"));
    EXPECT_EQ(button(2)->Caption(), QStringLiteral("   - "));  // a dash with blanks is a button
    EXPECT_EQ(button(3)->Tag(), QStringLiteral("100201"));
    // A leading separator pushes the first button down once; two in a row add the gap once.
    EXPECT_EQ(button(1)->y(), MainWinControl::toPixels(60 + 450 + 120 + 150));
    // One step is height 450, separator gap 120 and spacing 150, or 720 twips. Button 1 lies at 60
    // + 720 = 780 twips, pixel 52, and button 2 at 60 + 1440 = 1500, pixel 100.
    EXPECT_EQ(button(2)->y(), MainWinControl::toPixels(60 + 2 * (450 + 120 + 150)));
    // Both of two adjacent separators count as lines, though the gap is added once.
    EXPECT_EQ(host().container->LineCount(), 3);
    // The magenta picture proves that %app.path% was expanded; an icon file that does not exist
    // leaves the button without a picture.
    EXPECT_EQ(button(1)->PictureNormal().toImage().pixelColor(2, 2), QColor(Qt::magenta));
    EXPECT_TRUE(button(3)->PictureNormal().isNull());
    // Activating a group with nothing remembered opens its first button.
    EXPECT_EQ(host().opened.back().code, QStringLiteral("100101"));

    // The template's place set after the navigation was made holds for the next build.
    host().templateRect = QRect(150, 60, 3000, 450);
    host().activate(QStringLiteral("前台"));
    EXPECT_EQ(button(1)->geometry(), QRect(10, 52, 200, 30));

    // Fewer buttons in the next group: the surplus goes; a quote in a caption finds its group.
    host().activate(QStringLiteral("它's"));
    EXPECT_EQ(button(1)->Tag(), QStringLiteral("200101"));
    EXPECT_FALSE(button(2));
    EXPECT_EQ(host().container->LineCount(), 0);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("200101"));
}

// The second entry has no key. The build reports that and stops there: the button made before it
// stays visible, and no menu is opened although a first button exists.
TEST_P(LayoutFileTest, ButtonWithoutKeyStopsTheBuild)
{
    ScriptedDialogs dialogs;
    host().activate(QStringLiteral("坏"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("加载菜单树时出错，原因：")));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
    ASSERT_TRUE(button(1));
    EXPECT_TRUE(button(1)->isVisible());
    // Button 2 may be absent or merely hidden; either is accepted.
    EXPECT_FALSE(button(2) && button(2)->isVisible());
    EXPECT_TRUE(host().opened.empty());
}

// When the named layout file does not exist, the group is built from the menu tables as a tree,
// and no buttons are made.
TEST_P(LayoutFileTest, MissingFileFallsBackToTheMenuTables)
{
    system().AppSettings()->setItem(QStringLiteral("settings.layout"), QStringLiteral("gone.xml"));
    host().activate(QStringLiteral("维修管理"));
    EXPECT_TRUE(nav().tvTreeView()->isVisible());
    EXPECT_FALSE(button(1));
}

// The TEST_P bodies above run only through an instantiation, which this macro supplies.
GD_INSTANTIATE_DB_TEST(LayoutFileTest);
