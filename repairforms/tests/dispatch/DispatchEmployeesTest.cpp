#include "DispatchFixture.h"

#include "OtherWorkstation.h"
#include "PGD_Add.h"
#include "jqGrid.h"

// The employees a dispatch is saved with are each written in a dispatch row of their own, not
// held in a cell: a save that gives a line an employee another workstation deleted meanwhile is
// refused naming the employee and the line, and stores nothing; an employee the stored dispatch
// named already is not asked after again.

namespace {

const QString GoneTail = QStringLiteral("已经被其他窗口或其他用户删除，本次修改没有保存。");

// Another workstation's delete of the employee 钱多多 (E003); no form of the program deletes
// employees, so it is the row's own delete.
QString deleteEmployee3(Database& db)
{
    if (db.Command(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 3")).Execute() != 1)
        return QStringLiteral("the employee was not deleted: ") + db.Errors().Description();
    return QString();
}

class DispatchEmployeesTest : public DispatchFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        DispatchFixture::TearDown();
    }

    void setMulti(int multi)
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text = '%1' WHERE ProgID = 500042"
                                        " AND attribute = '员工多选'")
                             .arg(multi)));
    }

    void open(qint64 id, const QVariantMap& parameters)
    {
        form = std::make_unique<PGD_Add>();
        ParameterCollection collection;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            collection.Add(it.key(), it.value());
        form->setDesignParameters(&collection);
        ASSERT_TRUE(form->Init(&system(), DispatchProgram, int(id)));
        form->Refresh();
    }

    // A new dispatch of order 10, or its stored dispatch opened for editing.
    void startOrder10() { open(0, {{QStringLiteral("lProgID"), 500004}, {QStringLiteral("lQxID"), 10.0}}); }
    void editStored10() { open(10, {{QStringLiteral("lProgID"), ListProgram}}); }

    int rowOf(int line) const
    {
        jqGrid* grid = form->lineGrid();
        for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
            if (grid->CellValue(row, PGD_Add::ColCode, false).toInt() == line)
                return row;
        }
        return -1;
    }
    // The line's number as the clerk reads it.
    int lineNumber(int line) const { return rowOf(line) - form->lineGrid()->FirstDataRow() + 1; }

    // As the clerk picks the employees of a line: names and ids joined, then the grid's notice.
    void pickEmployees(int line, const QString& names, const QString& ids)
    {
        form->lineGrid()->SetCell(rowOf(line), PGD_Add::ColEmployees, names, ids);
        emit form->lineGrid()->CellEdited(0, rowOf(line), PGD_Add::ColEmployees);
    }
    void typeCommission(int line, const QString& text)
    {
        form->lineGrid()->SetCell(rowOf(line), PGD_Add::ColCommission, text);
        emit form->lineGrid()->CellEdited(0, rowOf(line), PGD_Add::ColCommission);
    }

    // Order 10's dispatch as stored: its rows and its commission total.
    QStringList stored10()
    {
        return rows(QStringLiteral("SELECT 汽修明细ID, 员工ID, 提成金额 FROM qxdjmxpg WHERE 汽修ID = 10"
                                   " ORDER BY 汽修明细ID, 员工ID"),
                    {2})
               << amount(scalar(QStringLiteral("SELECT 提成合计 FROM qxdj WHERE 单据ID = 10")));
    }

    std::unique_ptr<PGD_Add> form;
};

// How the dispatch stands before the clerk names the employee deleted meanwhile.
enum class Before { New, StoredWithZhao };

struct GoneCase
{
    const char* name;
    int multi;
    Before before;
    int line;
    const char* names;
    const char* ids;
};

// Deleted on another workstation while the dispatch was typed (on the server, while the save waits
// on the delete's lock).
TEST_P(DispatchEmployeesTest, ASaveNamingAnEmployeeDeletedMeanwhileIsRefusedNamingItAndStoresNothing)
{
    const GoneCase cases[] = {
        {"a new dispatch's line", 0, Before::New, 102, "钱多多", "3"},
        {"a stored line given another employee", 0, Before::StoredWithZhao, 102, "钱多多", "3"},
        {"the second employee of a line, several a line", 1, Before::New, 101, "王晓明;钱多多", "1;3"},
        {"an employee added to a stored line, several a line", 1, Before::StoredWithZhao, 102, "赵建国;钱多多", "2;3"},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 3")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (3, 'E003', '钱多多')")));
        setMulti(c.multi);
        startOrder10();
        ASSERT_TRUE(form->FileNew());
        if (c.before == Before::StoredWithZhao) {
            pickEmployees(102, QStringLiteral("赵建国"), QStringLiteral("2"));
            ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            editStored10();
            ASSERT_TRUE(form->FileEdit());
        }
        pickEmployees(c.line, QString::fromUtf8(c.names), QString::fromUtf8(c.ids));
        const QStringList before = stored10();
        const qsizetype shown = dialogs.shown().size();
        const bool saved = afterOtherWorkstation(testDb().settings(), isPg(), deleteEmployee3, [this] { return form->FileSave(); });
        EXPECT_FALSE(saved);
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("第%1行的员工「E003 钱多多」").arg(lineNumber(c.line)) + GoneTail);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(stored10(), before);
        EXPECT_NE(form->state(), CardForm::State::Viewing) << "what was typed stays for the clerk to mend";
        form.reset();
    }
}

// An employee deleted after the dispatch named them stays on it: the stored use is not asked
// after again, and the save of the clerk's other changes goes through, that row with it.
TEST_P(DispatchEmployeesTest, AStoredRowOfAnEmployeeGoneDoesNotBlockASaveOfOtherChanges)
{
    struct Case
    {
        const char* name;
        int multi;
        QStringList saved;
    };
    const Case cases[] = {
        {"another line's commission changed", 0, {"101|0|7", "102|3|15", "103|0|3", "25"}},
        {"an employee added beside the one gone, several a line", 1, {"101|0|7", "102|1|7.5", "102|3|7.5", "103|0|3", "25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 3")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (3, 'E003', '钱多多')")));
        setMulti(c.multi);
        startOrder10();
        ASSERT_TRUE(form->FileNew());
        pickEmployees(102, QStringLiteral("钱多多"), QStringLiteral("3"));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        {
            std::unique_ptr<Database> other = testDb().openAnother();
            ASSERT_EQ(deleteEmployee3(*other), QString());
        }
        editStored10();
        ASSERT_TRUE(form->FileEdit());
        typeCommission(101, QStringLiteral("7"));
        if (c.multi == 1)
            pickEmployees(102, QStringLiteral("王晓明;") + form->lineGrid()->CellValue(rowOf(102), PGD_Add::ColEmployees).toString(),
                          QStringLiteral("1;3"));
        EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored10(), c.saved);
        form.reset();
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(DispatchEmployeesTest);
