#include "HostingFixture.h"

#include "ClassRegistry.h"
#include "EditorClasses.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "frmEdit.h"
#include "frmMain.h"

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

GD_INSTANTIATE_DB_TEST(StandardMenuTest);

} // namespace
