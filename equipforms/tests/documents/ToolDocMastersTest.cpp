#include "ToolFormFixture.h"

#include "DialogService.h"
#include "OtherWorkstation.h"

// A tool document whose employee, tool, department or line's own warehouse another workstation
// deleted while it was filled is refused naming it, and nothing is stored. Where the lines take
// the header's warehouse (the lending), a warehouse gone from a line's hidden cell refuses nothing.

namespace {

class ToolDocMastersTest : public ToolFormFixture
{
protected:
    int count(const QString& sql) { return int(number(sql)); }

    // A new document of the program with one line of 王工's wrench, the return's in 备件库.
    void fill(int program)
    {
        open(program);
        ASSERT_TRUE(form->FileNew());
        setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setBox(ToolBox::Department, 8, QStringLiteral("机修车间"));
        setLine(1, Wang, Wrench, QStringLiteral("2"), QStringLiteral("12.5"));
        if (program == Return)
            grid()->SetCell(1, cols().warehouse, QStringLiteral("备件库"), 9);
    }
};

TEST_P(ToolDocMastersTest, ASaveNamingARowDeletedMeanwhileIsRefusedNamingIt)
{
    const struct {
        int program;
        const char* gone;
        const char* refusal;
    } cases[] = {
        {Lending, "DELETE FROM pdmgy WHERE 雇员ID = 1", "第1行的员工「王工」"},
        {Lending, "DELETE FROM pdmcpml WHERE 产品ID = 41", "第1行的物品「T001 扳手」"},
        {Lending, "DELETE FROM pdmbm WHERE 部门ID = 8", "借入部门「机修车间」"},
        {Return, "DELETE FROM pdmbm WHERE 部门ID = 9", "第1行的仓库「备件库」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        fill(c.program);
        const QString gone = QString::fromUtf8(c.gone);
        const bool saved = afterOtherWorkstation(
            testDb().settings(), isPg(),
            [&gone](Database& db) { return db.Command(gone).Execute() >= 1 ? QString() : QStringLiteral("nothing deleted"); },
            [this] { return form->FileSave(); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(dialogs.last().text,
                  QString::fromUtf8(c.refusal) + QStringLiteral("已经被其他窗口或其他用户删除，本次修改没有保存。"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM eqdj")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM eqdjmx")), 0);
        form.reset();
        // Back for the next case, as the shop had it.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 1")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID = 41")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmbm WHERE 部门ID IN (8, 9)")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (8, '机修车间'), (9, '备件库')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (41, 'T001', '扳手', '12mm', '把')")));
    }
}

// A warehouse deleted since a line named it refuses no save where it is not what the line is kept
// in: a stored return line keeps its own, named before; a lending line, whose hidden cell holds
// one, is kept in the header's.
TEST_P(ToolDocMastersTest, AWarehouseALineNamedBeforeOrDoesNotKeepRefusesNothing)
{
    fill(Return);
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 stored = form->GetID();
    ASSERT_TRUE(form->FileEdit());
    ASSERT_GE(testDb().openAnother()->Command(QStringLiteral("DELETE FROM pdmbm WHERE 部门ID = 9")).Execute(), 1);
    grid()->SetCell(1, cols().quantity, QStringLiteral("1"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 仓库ID,数量 FROM eqdjmx WHERE 单据ID=%1").arg(stored)), QStringList{QStringLiteral("9|1")});

    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (9, '备件库')")));
    fill(Lending);
    grid()->SetCell(1, cols().warehouse, QStringLiteral("备件库"), 9);
    ASSERT_GE(testDb().openAnother()->Command(QStringLiteral("DELETE FROM pdmbm WHERE 部门ID = 9")).Execute(), 1);
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 仓库ID FROM eqdjmx WHERE 单据ID=%1").arg(form->GetID())), QStringList{QStringLiteral("7")});
}

} // namespace

GD_INSTANTIATE_DB_TEST(ToolDocMastersTest);
