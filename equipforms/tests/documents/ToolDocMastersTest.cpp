#include "ToolFormFixture.h"

#include "DialogService.h"
#include "OtherWorkstation.h"

// A tool document whose employee, tool or department another workstation deleted while it was
// filled is refused naming it, and nothing is stored.

namespace {

class ToolDocMastersTest : public ToolFormFixture
{
protected:
    int count(const QString& sql) { return int(number(sql)); }
};

TEST_P(ToolDocMastersTest, ASaveNamingARowDeletedMeanwhileIsRefusedNamingIt)
{
    const struct {
        const char* gone;
        const char* refusal;
    } cases[] = {
        {"DELETE FROM pdmgy WHERE 雇员ID = 1", "第1行的员工「王工」"},
        {"DELETE FROM pdmcpml WHERE 产品ID = 41", "第1行的物品「T001 扳手」"},
        {"DELETE FROM pdmbm WHERE 部门ID = 8", "借入部门「机修车间」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        open(Lending);
        ASSERT_TRUE(form->FileNew());
        setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setBox(ToolBox::Department, 8, QStringLiteral("机修车间"));
        setLine(1, Wang, Wrench, QStringLiteral("2"), QStringLiteral("12.5"));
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
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmbm WHERE 部门ID = 8")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (8, '机修车间')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (41, 'T001', '扳手', '12mm', '把')")));
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(ToolDocMastersTest);
