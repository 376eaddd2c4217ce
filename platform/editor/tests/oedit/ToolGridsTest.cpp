#include "GridToolForms.h"
#include "OeditFixture.h"

namespace {

constexpr int GridListProgram = 990003;

class ToolGridsTest : public OeditTest
{
};

// A tool run from a list's tools menu finds the list's grids in its parameters, after what it
// was created with, then the number of a box captioned 手机 as text under its caption; a tool that
// answers False with nothing to report gets no error box.
TEST_P(ToolGridsTest, AToolRunGetsTheFormsGridsAndItsFalseIsNoFailure)
{
    ClassRegistry::instance().add<TestGridList>(QStringLiteral("edtest.GridList"));
    ClassRegistry::instance().add<TestGridTool>(QStringLiteral("edtest.GridTool"));
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine, progClsID)"
                                          " VALUES (:id, 105, '手机列表', '', 'edtest.GridList')"))
                  .bind(QStringLiteral(":id"), GridListProgram)
                  .Execute(),
              1);
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectstool (progid, progClsID, menuCode, menuName, toolorder)"
                                          " VALUES (:prog, 'edtest.GridTool', 'G01', '手机短信', 1)"))
                  .bind(QStringLiteral(":prog"), GridListProgram)
                  .Execute(),
              1);
    QString error;
    ASSERT_TRUE(UserAccounts::grantAllPrograms(db(), adminId(), &error)) << error.toStdString();
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    ASSERT_TRUE(open(GridListProgram, 0, OpenModePlain));
    TestJournal::calls().clear();
    host.clear();

    EXPECT_FALSE(editor->runTool(QStringLiteral("G01")));
    EXPECT_EQ(TestJournal::calls(),
              QStringList{QStringLiteral("GridTool:rowupdate=0,vs=VSFlexGrid,jqGrid1(0)=jqGrid,手机号码:=13900000001")});
    EXPECT_EQ(host.count("errmessage"), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

GD_INSTANTIATE_DB_TEST(ToolGridsTest);

} // namespace
