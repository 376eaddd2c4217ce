/*
 * Checks the smaller list pickers by the names under which forms ask for them: which class serves
 * a name, what typed text resolves to, and what the list window offers and hands back. Typed text
 * goes through validated(), while show() opens the window, lets a callback select rows and then
 * confirms. Both work on the parameters given to prepared(), and the service keeps its picker
 * between calls, so the tests call Clear() where earlier parameters or state must not carry over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "ListPicker.h"
#include "PickerFixture.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"
#include "SystemObject.h"

namespace {

// The employee, unit, document-nature and department pickers that the repair order, the
// dispatch entry, the product card and the stock documents ask for by name.
class StandInPickersTest : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        // Stops before the inserts when the base set-up failed, as a fatal failure there does not
        // end this function by itself.
        if (HasFatalFailure())
            return;
        // The rows come in contrasts. E003 is the one employee with 是否停用 set, and he shares
        // department 1 with two active ones; the nature 索赔 belongs to program 500010, the other
        // two to 500005. The ids are the values that the tests expect back.
        execAll({
            "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (1, '机修车间')",
            "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (2, '钣喷车间')",
            "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 是否停用) VALUES (1, 'E001', '王晓明', 1, 0)",
            "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 是否停用) VALUES (2, 'E002', '赵建国', 2, 0)",
            "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 是否停用) VALUES (3, 'E003', '钱离职', 1, 1)",
            "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID, 是否停用) VALUES (4, 'E004', '孙海', 1, 0)",
            "INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (1, '01', '个')",
            "INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (2, '02', '套')",
            "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (90001, 500005, '单据性质', '01', '正常')",
            "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (90002, 500005, '单据性质', '02', '返修')",
            "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (90003, 500010, '单据性质', '09', '索赔')",
            "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (91, 'L1', '普通卡')",
            "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (92, 'L2', '金卡')",
        });
    }

    // Shows a picker through its service; `act` plays the user on its list inside the window.
    bool show(const QString& name, QString& text, QVariant& value, const std::function<void(QTreeWidget*)>& act)
    {
        // `act` only has to select: the handler clicks cmdOK itself afterwards. It also runs while
        // Show() is still waiting, so anything a test wants to know about the list must be copied
        // out inside `act`.
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) {
            act(window->findChild<QTreeWidget*>(QStringLiteral("lstRows")));
            window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        return system().Picker(name)->Show(QVariant(), QVariant(), text, value);
    }
};

TEST_P(StandInPickersTest, EachPickerIsServedByItsName)
{
    const QMap<QString, QString> served{{QStringLiteral("pdmgy"), QStringLiteral("SelGy")},
                                        {QStringLiteral("pdmjldw"), QStringLiteral("SelJldw")},
                                        {QStringLiteral("pdmdjxz"), QStringLiteral("SelDjxz")},
                                        {QStringLiteral("pdmbm"), QStringLiteral("SelBm")},
                                        {QStringLiteral("pdmqxxm"), QStringLiteral("SelQxXM")},
                                        {QStringLiteral("gy_hyjb"), QStringLiteral("SelHyjb")}};
    for (auto it = served.cbegin(); it != served.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        PickerService* service = prepared(it.key());
        // The service's class id is the class name with the "masterforms." prefix. The name is
        // then checked again on the object itself, so a wrong registration under the right id is
        // noticed too.
        EXPECT_EQ(service->classId(), QStringLiteral("masterforms.") + it.value());
        ASSERT_TRUE(service->picker());
        EXPECT_EQ(QString::fromLatin1(dynamic_cast<QObject*>(service->picker())->metaObject()->className()), it.value());
    }
}

// One look-up: `code` and `name` are the value and the text expected from validated(), with
// several ids or names joined by ";".
struct LookupCase
{
    const char* picker;
    QVariantMap parameters;
    const char* typed;
    const char* code;
    const char* name;
};

TEST_P(StandInPickersTest, TypedTextResolvesByCodeOrNameWithTheTextBound)
{
    const QString several = QStringLiteral("多选");
    // With 多选 the text is split at ";", blanks around a part and an empty last part are dropped,
    // and the typed order is kept: "E004; 王晓明;" gives "4;1". One unknown or out-of-service name
    // refuses the whole text. A miss gives "0" where the value is an id, but an empty value for
    // pdmdjxz, whose values are codes such as "02".
    const LookupCase cases[] = {
        {"pdmgy", {}, "王晓明", "1", "王晓明"},
        {"pdmgy", {}, "E002", "2", "赵建国"},
        {"pdmgy", {}, "e002", "2", "赵建国"},  // letters whatever their case
        {"pdmgy", {}, "钱离职", "0", ""},                  // out of service
        {"pdmgy", {}, "王晓明;赵建国", "0", ""},           // one employee asked for
        {"pdmgy", {}, "x' or '1'='1", "0", ""},
        {"pdmgy", {{QStringLiteral("部门名称"), QStringLiteral("钣喷车间")}}, "王晓明", "0", ""},
        {"pdmgy", {{QStringLiteral("部门名称"), QStringLiteral("钣喷车间")}}, "赵建国", "2", "赵建国"},
        {"pdmgy", {{several, 1}}, "王晓明;E002", "1;2", "王晓明;赵建国"},
        {"pdmgy", {{several, 1}}, "E004; 王晓明;", "4;1", "孙海;王晓明"},
        {"pdmgy", {{several, 1}}, "赵建国", "2", "赵建国"},
        {"pdmgy", {{several, 1}}, "王晓明;无名", "0", ""},  // no one dropped unseen
        {"pdmgy", {{several, 1}}, "王晓明;钱离职", "0", ""},
        {"pdmjldw", {}, "套", "2", "套"},
        {"pdmjldw", {}, "01", "1", "个"},
        {"pdmjldw", {}, "桶", "0", ""},
        {"pdmjldw", {}, "%", "0", ""},
        {"pdmbm", {}, "机修车间", "1", "机修车间"},
        {"pdmbm", {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 1}}, "钣喷车间", "2", "钣喷车间"},
        {"pdmbm", {}, "x' or '1'='1", "0", ""},
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500005}}, "返修", "02", "返修"},
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500005}}, "01", "01", "正常"},
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500005}}, "索赔", "", ""},  // another program's
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500010}}, "索赔", "09", "索赔"},
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500005}}, "x' or '1'='1", "", ""},
        {"gy_hyjb", {}, "金卡", "92", "金卡"},
        {"gy_hyjb", {}, "l1", "91", "普通卡"},
        {"gy_hyjb", {}, "银卡", "0", ""},
        {"gy_hyjb", {}, "x' or '1'='1", "0", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " / " + c.typed);
        // Cases of one picker follow each other with different parameters. Clearing first keeps a
        // 多选 or a 部门名称 of an earlier case out of the next one.
        system().Picker(QString::fromLatin1(c.picker))->Clear();
        EXPECT_EQ(validated(QString::fromLatin1(c.picker), c.parameters, QString::fromUtf8(c.typed)),
                  (QStringList{QString::fromUtf8(c.code), QString::fromUtf8(c.name)}));
    }
}

// Each opening reads the rows again (a unit added since is there) and keeps the text in the
// search box applied to them; Down from the search box goes into the list.
TEST_P(StandInPickersTest, EachOpeningReadsTheRowsAndKeepsTheSearch)
{
    QString text;
    QVariant value;
    QStringList rows;
    bool listHasFocus = false;
    // Prepared once for both openings, so the second one has only the service's own behaviour to
    // thank for new rows and the kept search text.
    prepared(QStringLiteral("pdmjldw"));
    ASSERT_TRUE(show(QStringLiteral("pdmjldw"), text, value, [&](QTreeWidget* list) {
        // A widget reports focus only when its window is the active one, so the window is
        // activated before the keys are sent.
        QApplication::setActiveWindow(list->window());
        auto* search = list->window()->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        search->setFocus();
        search->setText(QStringLiteral("套"));
        QTest::keyClick(search, Qt::Key_Down);
        // Read inside the window, because the focus is gone once the dialog has closed.
        listHasFocus = list->hasFocus();
    }));
    EXPECT_TRUE(listHasFocus);
    EXPECT_EQ(value.toString(), QStringLiteral("2"));

    // The new unit is added between the two openings. The second search still holds "套", which
    // matches 套 and 套件 but not 个, so two rows are expected; one row would mean old data, three a
    // lost search.
    execAll({"INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (3, '03', '套件')"});
    auto* picker = dynamic_cast<ListPicker*>(system().Picker(QStringLiteral("pdmjldw"))->picker());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(show(QStringLiteral("pdmjldw"), text, value, [&](QTreeWidget*) { rows = picker->visibleRows(); }));
    EXPECT_EQ(rows.size(), 2) << rows.join(QLatin1Char(' ')).toStdString();
}

TEST_P(StandInPickersTest, SeveralEmployeesAreChosenOnlyWhenMultipleChoiceIsAsked)
{
    // Column 1 of the list holds the name, which is what the expectations are written in.
    auto names = [](QTreeWidget* list) {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown.append(list->topLevelItem(i)->text(1));
        return shown;
    };
    // Each row selected, in the order given; the last is the current one.
    auto select = [](QTreeWidget* list, const QList<int>& rows) {
        // The Select flag makes the row current without dropping the rows selected before it. In a
        // single-selection list the later row still replaces the earlier one, and the second half
        // of the test relies on that.
        for (int row : rows) {
            list->topLevelItem(row)->setSelected(true);
            list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::Select);
        }
    };

    prepared(QStringLiteral("pdmgy"), {{QStringLiteral("多选"), 1}});
    QString text;
    QVariant value;
    QStringList offered;
    ASSERT_TRUE(show(QStringLiteral("pdmgy"), text, value, [&](QTreeWidget* list) {
        // Rows 2 and 0 are selected in that order, yet "1;4" is expected: a choice in the list
        // follows the list, unlike typed names, which keep the order typed.
        offered = names(list);
        select(list, {2, 0});
    }));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("王晓明"), QStringLiteral("赵建国"), QStringLiteral("孙海")}));
    EXPECT_EQ(value.toString(), QStringLiteral("1;4")) << "in list order";
    EXPECT_EQ(text, QStringLiteral("王晓明;孙海"));

    // Clearing removes the 多选 parameter with the old picker, so the next opening shows the
    // behaviour when it was never asked for.
    system().Picker(QStringLiteral("pdmgy"))->Clear();
    prepared(QStringLiteral("pdmgy"));
    text.clear();
    ASSERT_TRUE(show(QStringLiteral("pdmgy"), text, value, [&](QTreeWidget* list) {
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        // Selecting rows 0 and 1 leaves just the second, so the result is the single id 2.
        select(list, {0, 1});
    }));
    EXPECT_EQ(value.toInt(), 2);
    EXPECT_EQ(text, QStringLiteral("赵建国"));

    // A department narrows the list.
    prepared(QStringLiteral("pdmgy"), {{QStringLiteral("部门名称"), QStringLiteral("机修车间")}});
    ASSERT_TRUE(show(QStringLiteral("pdmgy"), text, value, [&](QTreeWidget* list) { offered = names(list); }));
    // 钱离职 is in this department as well but out of service, so two names remain and not three.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("王晓明"), QStringLiteral("孙海")}));
}

TEST_P(StandInPickersTest, TheNaturePickerOffersTheNaturesOfTheAskingProgram)
{
    QStringList offered;
    // Collects the captions and then makes the last row current, so that cmdOK has a definite
    // choice. It needs a list with at least one row.
    auto captions = [&](QTreeWidget* list) {
        offered.clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            offered.append(list->topLevelItem(i)->text(1));
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    };
    QString text;
    QVariant value;
    prepared(QStringLiteral("pdmdjxz"), {{QStringLiteral("ProgID"), 500005}});
    ASSERT_TRUE(show(QStringLiteral("pdmdjxz"), text, value, captions));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("正常"), QStringLiteral("返修")}));
    // The value is the nature's code with its leading zero, hence the comparison as text and not
    // as a number.
    EXPECT_EQ(value.toString(), QStringLiteral("02"));
    EXPECT_EQ(text, QStringLiteral("返修"));

    // Without "ProgID", the program the picker was prepared for.
    system().Picker(QStringLiteral("pdmdjxz"))->Clear();
    // The program number now comes from the third argument of prepared() and not from a parameter.
    // 500010 has a nature that 500005 lacks, so the list shows which program was used.
    prepared(QStringLiteral("pdmdjxz"), {}, 500010);
    text.clear();
    ASSERT_TRUE(show(QStringLiteral("pdmdjxz"), text, value, captions));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("索赔")}));
}

GD_INSTANTIATE_DB_TEST(StandInPickersTest);

} // namespace
