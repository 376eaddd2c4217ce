#include "HostingFixture.h"

#include "ClassRegistry.h"
#include "EditorClasses.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "frmEdit.h"
#include "EditorPages.h"
#include "Panel.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Every program of the standard menu, on the demonstration account set, opens from its menu code
// through the real editor components and the component libraries of the program folder, as the
// program loads them.
class StandardMenuTest : public HostingFixture
{
protected:
    void SetUp() override
    {
        HostingFixture::SetUp();
        if (HasFatalFailure())
            return;
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
        m_oldFolder = ClassRegistry::instance().programFolder();
        ClassRegistry::instance().setProgramFolder(QStringLiteral(GD_TEST_PROGRAM_FOLDER));
        registerEditorClasses(ClassRegistry::instance());
    }
    void TearDown() override
    {
        ClassRegistry::instance().setProgramFolder(m_oldFolder);
        HostingFixture::TearDown();
    }

private:
    QString m_oldFolder;
};

TEST_P(StandardMenuTest, EveryProgramOfTheMenuOpensInItsEditor)
{
    Recordset rows = db().Command(QStringLiteral(
                                      "SELECT m.menucode, m.menuname FROM xt_menu m JOIN xt_objects o ON m.progID = o.ProgID"
                                      " WHERE m.menuIsmx = 1 AND m.inActive <> 1 AND o.ProgType IN (100, 101, 102, 103, 105)"
                                      " ORDER BY m.menucode"))
                         .Recordset();
    ASSERT_TRUE(rows.isValid()) << db().Errors().Description().toStdString();
    int opened = 0;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString code = rows.Fields(QStringLiteral("menucode")).toString();
        SCOPED_TRACE(code.toStdString() + " " + rows.Fields(QStringLiteral("menuname")).toString().toStdString());
        const int shownBefore = dialogs().shown().size();
        bool inWindow = false;
        EXPECT_TRUE(open(code, &inWindow));
        EXPECT_EQ(dialogs().shown().size(), shownBefore) << dialogs().last().text.toStdString();
        ++opened;
    }
    EXPECT_GE(opened, 10) << "the vehicle, partner and member programs";
}

// A program of the standard menu chosen again while its page is open brings that page to the
// front: the list of repair orders, the vehicles, an entry form, a report.
TEST_P(StandardMenuTest, AProgramChosenAgainComesToTheFront)
{
    frmMain& main = window();
    const QStringList codes{QStringLiteral("020101"), QStringLiteral("010101"), QStringLiteral("020102"),
                            QStringLiteral("040201")};
    for (const QString& code : codes)
        ASSERT_TRUE(open(code)) << code.toStdString();
    const QStringList opened = tabKeys();
    ASSERT_EQ(opened.size(), codes.size() + 1);
    for (int i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes.at(i).toStdString());
        EXPECT_FALSE(open(codes.at(i))) << "opened a second page";
        EXPECT_EQ(tabKeys(), opened);
        EXPECT_EQ(main.pages().activeHolderIndex(), i + 1);
        EXPECT_TRUE(main.pages().holder(i + 1)->isVisible());
    }
}

// The pages of the main window share one rectangle: the start page and one holder per tab.
QList<QWidget*> visiblePages(frmMain& window)
{
    QList<QWidget*> shown;
    for (QWidget* child : window.controls().pnlMain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool page = child == window.controls().picTable || child->objectName().startsWith(QLatin1String("picHolder"));
        if (page && child->isVisible())
            shown.append(child);
    }
    return shown;
}

TEST_P(StandardMenuTest, OnlyThePageInFrontIsShown)
{
    frmMain& main = window();
    // The vehicle list, the customer list and the member programs, opened one over the other.
    const QStringList codes{QStringLiteral("010101"), QStringLiteral("010201"), QStringLiteral("030101"),
                            QStringLiteral("030102"), QStringLiteral("030103")};
    auto checkFront = [&](QWidget* expected) {
        const QList<QWidget*> shown = visiblePages(main);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first(), expected);
        // What the page area shows is the front page's own picture: nothing shows through it.
        QCoreApplication::processEvents();
        const QImage area = main.controls().pnlMain->grab(expected->geometry()).toImage();
        const QImage own = expected->grab().toImage();
        EXPECT_TRUE(area.convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32));
    };
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(open(code));
        checkFront(main.pages().activeHolder());
    }
    jqVSTabCtl* tabs = main.controls().jqVSTab;
    ASSERT_EQ(tabs->Tabs()->Count(), 6);
    for (int position : {2, 5, 1, 3, 6, 4}) {
        SCOPED_TRACE(position);
        tabs->Tabs()->Item(position)->setSelected(true);
        checkFront(position == 1 ? main.controls().picTable : main.pages().activeHolder());
    }
    // A page that goes brings one other page forward, never two.
    tabs->Tabs()->Item(3)->setSelected(true);
    main.pages().removePage(main.pages().activeHolderIndex());
    EXPECT_EQ(visiblePages(main).size(), 1);
    // Back to the start page by a folder of the menu.
    ASSERT_TRUE(open(QStringLiteral("0101")));
    checkFront(main.controls().picTable);
}

GD_INSTANTIATE_DB_TEST(StandardMenuTest);

} // namespace
