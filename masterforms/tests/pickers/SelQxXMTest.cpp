/*
 * Drives the pdmqxxm picker in three ways: on the widget itself, through PickerService::Show with
 * a scripted user inside the modal window, and through validated() for typed text. prepared() sets
 * the parameters that the next show or look-up runs with, so it has to come first. The service
 * keeps its picker between calls, so a result can depend on what the same test did before; where a
 * fresh picker is wanted, the test calls Clear() on the service. Rows are found by line id, not by
 * code, because XM01 stands on order 1 twice.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "IniFile.h"
#include "LayoutFile.h"
#include "PickerFixture.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "Money.h"
#include "Quantity.h"
#include "SelQxXM.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

namespace {

const QString Key = QStringLiteral("pdmqxxm");

// Two repair orders. Order 1 has three repair-item lines (XM01 twice, XM02 at 85 % with a craft
// and a commission), a part line and an other-fee line; order 2 one repair-item line.
class SelQxXMTest : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so it is asked for
        // here; without this the inserts would run against a database that was not set up.
        if (HasFatalFailure())
            return;
        execAll({
            "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 对应科目编号) VALUES (1, '01', '维修项目', '5001')",
            "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 对应科目编号) VALUES (2, '02', '配件', '5051')",
            "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 规格, 参考税额) VALUES (1, 1, 'XM01', '更换机油', '', 10)",
            "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 规格, 参考税额) VALUES (2, 1, 'XM02', '四轮定位', '电脑', 5)",
            "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 规格, 参考税额) VALUES (11, 2, 'PJ01', '机油滤清器', '', 0)",
            "INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (1, 500005, 'WX0001')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (2, 500005, 'WX0002')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (101, 1, 0, 2, 1, 120, 120, 0.85, 102, '维修')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (102, 1, 0, 1, 2, 50, 100, 100, 100, '维修')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (103, 1, 1, 11, 1, 45, 45, 100, 45, '维修')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (104, 1, 2, 11, 1, 30, 30, 100, 30, '')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (105, 1, 0, 1, 1, 30, 30, 100, 30, '三包')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质) "
            "VALUES (201, 2, 0, 1, 1, 60, 60, 100, 60, '维修')",
        });
    }

    // Prepares the service with the parameters and returns its picker as the concrete class. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value; the
    // result can therefore be null, and callers assert it before they use it.
    SelQxXM* picker(const QVariantMap& parameters)
    {
        auto* selQxXM = dynamic_cast<SelQxXM*>(prepared(Key, parameters)->picker());
        EXPECT_TRUE(selQxXM) << "pdmqxxm is served by masterforms.SelQxXM";
        return selQxXM;
    }

    // Code and line id of every data row, and whether the row is shown.
    static QStringList rows(const VSFlexGrid* grid, bool shownOnly = false)
    {
        // Counting starts at FixedRows() to leave the heading rows out. An entry reads like
        // "XM01/102", so the two lines with the same code stay distinct.
        QStringList list;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (!shownOnly || !grid->RowHidden(row))
                list.append(grid->TextMatrix(row, SelQxXM::ColCode) + QLatin1Char('/') + grid->TextMatrix(row, SelQxXM::ColLineId));
        }
        return list;
    }

    // Gives the grid row of the first line with this id, or -1 when there is none. Tests go
    // through it because the row number depends on the sort order while the id is fixed by the
    // seed data.
    static int rowOfLine(const VSFlexGrid* grid, int lineId)
    {
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, SelQxXM::ColLineId).toInt() == lineId)
                return row;
        }
        return -1;
    }

    // Shows the picker through the service; `act` plays the user inside the modal window.
    bool show(QString& text, QVariant& value, const std::function<void(SelQxXM*)>& act)
    {
        // The handler has to be registered before Show(), since the modal window holds the call
        // until the scripted user has closed it. `act` gets null when the window holds no SelQxXM.
        // The parameters are those of the last prepared() call, and the result is true for a
        // choice and false for a cancel.
        PickerService* service = system().Picker(Key);
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) { act(window->findChild<SelQxXM*>()); });
        return service->Show(QVariant(), QVariant(), text, value);
    }
};

TEST_P(SelQxXMTest, LoadsTheRepairItemLinesOfTheOrderThatQxIDNames)
{
    struct Case
    {
        QVariant qxId;  // invalid: the parameter is not given
        QStringList lines;
    };
    const QStringList order1{QStringLiteral("XM01/102"), QStringLiteral("XM01/105"), QStringLiteral("XM02/101")};
    const QStringList order2{QStringLiteral("XM01/201")};
    // The order of the cases matters. One picker serves them in turn, and the case without a
    // parameter expects the rows of order 2 because the case before it read order 2; put elsewhere
    // in the table, it would expect another list. Text counts by its leading number, so "1 or 1=1"
    // is order 1, while "abc" has no number and gives no rows.
    const Case cases[] = {
        {1, order1},
        {QStringLiteral("2"), order2},
        {QVariant(), order2},  // absent: the order read last
        {QStringLiteral("1abc"), order1},  // the leading number
        {QStringLiteral("abc"), {}},
        {0, {}},
        {QStringLiteral("1 or 1=1"), order1},
        {99, {}},
    };
    SelQxXM* selQxXM = picker({});
    ASSERT_TRUE(selQxXM);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qxId.toString().toStdString());
        PickerParameters* parameters = selQxXM->Parameters();
        // Without the Clear() the QxID of the case before would still be there, and the absent
        // parameter could not be tested.
        parameters->Clear();
        if (c.qxId.isValid())
            parameters->Item(QStringLiteral("QxID"))->setValue(c.qxId);
        // An order without lines is no failure: Refresh() returns true for 99 as well, with an
        // empty grid and a count of 0.
        EXPECT_TRUE(selQxXM->Refresh());
        EXPECT_EQ(rows(selQxXM->grid()), c.lines);
        EXPECT_EQ(selQxXM->findChild<QLabel*>(QStringLiteral("LblCount"))->text(),
                  QStringLiteral("共:%1条").arg(c.lines.size()));
    }
    const VSFlexGrid* grid = selQxXM->grid();
    EXPECT_EQ(grid->Cols(), SelQxXM::ColumnCount);
    // The three hidden columns still carry their values: rows() and rowOfLine() read the line id
    // from one of them, and a choice hands craft and product id back.
    for (int col = 0; col < grid->Cols(); ++col)
        EXPECT_EQ(grid->ColHidden(col), col == SelQxXM::ColCraft || col == SelQxXM::ColProductId || col == SelQxXM::ColLineId)
            << col;
}

TEST_P(SelQxXMTest, AChoiceHandsTheCurrentLineBackByName)
{
    // The pointer is only checked here. What counts is that the call prepares the service, so the
    // show() below opens on order 1.
    ASSERT_TRUE(picker({{QStringLiteral("QxID"), 1}}));
    QString text;
    QVariant value;
    ASSERT_TRUE(show(text, value, [](SelQxXM* shown) {
        ASSERT_TRUE(shown);
        shown->grid()->setRow(rowOfLine(shown->grid(), 101));
        shown->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    }));
    EXPECT_EQ(text, QStringLiteral("XM02"));
    EXPECT_EQ(value.toString(), QStringLiteral("101"));
    QObject* record = system().Picker(Key)->Selection();
    ASSERT_TRUE(record);
    const QVariantMap expected{
        {QStringLiteral("i项目编号"), QStringLiteral("XM02")}, {QStringLiteral("i项目名称"), QStringLiteral("四轮定位")},
        {QStringLiteral("i工艺"), QStringLiteral("电脑")},    {QStringLiteral("i数量"), QVariant::fromValue(Quantity::whole(1))},
        {QStringLiteral("i单价"), Money(120.0).toVariant()}, {QStringLiteral("i折扣率"), QVariant::fromValue(Quantity::fromUnits(8500))},
        {QStringLiteral("i金额"), Money(102.0).toVariant()}, {QStringLiteral("i性质"), QStringLiteral("维修")},
        {QStringLiteral("i提成比例"), QVariant::fromValue(Quantity::whole(5))}, {QStringLiteral("i产品ID"), 2},
        {QStringLiteral("i单据明细ID"), 101},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(record->property(it.key().toUtf8()), it.value()) << it.key().toStdString();

    // 取消 leaves the choice as it was; the form receives nothing.
    text = QStringLiteral("typed");
    EXPECT_FALSE(show(text, value, [](SelQxXM* shown) {
        shown->findChild<QPushButton*>(QStringLiteral("Cmd(1)"))->click();
    }));
    EXPECT_EQ(text, QStringLiteral("typed"));
    EXPECT_EQ(system().Picker(Key)->picker()->Value().toString(), QStringLiteral("101"));
    EXPECT_EQ(system().Picker(Key)->picker()->Objects()->property("i单据明细ID").toInt(), 101);
}

TEST_P(SelQxXMTest, AChoiceOnAnOrderWithoutItemLinesGivesTheEmptyRecord)
{
    // Order 2 is chosen from first so that text and value hold a real choice. The empty choice
    // that follows must then overwrite them; values merely left alone would show up as XM01 and
    // 201.
    ASSERT_TRUE(picker({{QStringLiteral("QxID"), 2}}));
    QString text;
    QVariant value;
    ASSERT_TRUE(show(text, value, [](SelQxXM* shown) { shown->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click(); }));
    EXPECT_EQ(text, QStringLiteral("XM01"));
    prepared(Key, {{QStringLiteral("QxID"), 99}});
    ASSERT_TRUE(show(text, value, [](SelQxXM* shown) {
        // With no data row, the row count equals the number of heading rows. Confirming is still
        // allowed and counts as a choice, so show() returns true.
        EXPECT_EQ(shown->grid()->Rows(), shown->grid()->FixedRows());
        shown->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    }));
    EXPECT_EQ(text, QString());
    EXPECT_EQ(value.toString(), QStringLiteral("0"));
    QObject* record = system().Picker(Key)->Selection();
    EXPECT_EQ(record->property("i项目编号").toString(), QString());
    EXPECT_EQ(record->property("i金额").toDouble(), 0.0);
    EXPECT_EQ(record->property("i产品ID").toInt(), 0);
}

TEST_P(SelQxXMTest, ValidateFindsTheTypedCodeAmongTheOrdersItemLinesOnly)
{
    // validated() returns the value and then the text of what was found. For this picker `code` is
    // therefore the line id and `name` the item code; a miss gives "0" and an empty text.
    struct Case
    {
        int qxId;
        const char* typed;
        const char* code;
        const char* name;
        double rate;
    };
    // The typed text has to equal the code exactly: a lower-case "xm02" or a leading blank finds
    // nothing, unlike the search box, which ignores case. PJ01 is on order 1 but as a part, and
    // order 3 does not exist.
    const Case cases[] = {
        {1, "XM02", "101", "XM02", 0.85},
        {1, "XM01", "102", "XM01", 100},  // on the order twice: the first line
        {2, "XM01", "201", "XM01", 100},
        {1, "PJ01", "0", "", 0},          // a part line
        {1, "xm02", "0", "", 0},
        {1, " XM02", "0", "", 0},         // as typed
        {1, "XM02' or '1'='1", "0", "", 0},
        {3, "XM01", "0", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.qxId) + " / " + c.typed);
        EXPECT_EQ(validated(Key, {{QStringLiteral("QxID"), c.qxId}}, QString::fromUtf8(c.typed)),
                  (QStringList{QString::fromUtf8(c.code), QString::fromUtf8(c.name)}));
        // The record has to agree with the returned pair also after a miss, when its line id and
        // rate are 0 and nothing of the previous case's record shows through.
        QObject* record = system().Picker(Key)->Selection();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->property("i单据明细ID").toString(), QString::fromUtf8(c.code));
        EXPECT_EQ(record->property("i折扣率").toDouble(), c.rate);
    }
    QObject* before = system().Picker(Key)->Selection();
    validated(Key, {{QStringLiteral("QxID"), 1}}, QStringLiteral("XM02"));
    QObject* record = system().Picker(Key)->Selection();
    EXPECT_NE(record, before) << "each look-up hands out a record of its own";
    EXPECT_EQ(record->property("i项目名称").toString(), QStringLiteral("四轮定位"));
    EXPECT_EQ(record->property("i工艺").toString(), QStringLiteral("电脑"));
    EXPECT_EQ(record->property("i金额").toDouble(), 102.0);
    EXPECT_EQ(record->property("i提成比例").toDouble(), 5.0);
    EXPECT_EQ(record->property("i产品ID").toInt(), 2);
    EXPECT_EQ(before->property("i单据明细ID").toInt(), 0) << "the record handed out before stays as it was";
}

TEST_P(SelQxXMTest, SearchFiltersOrMovesOverTheCurrentColumnAndTheTickedFields)
{
    SelQxXM* selQxXM = picker({{QStringLiteral("QxID"), 1}});
    ASSERT_TRUE(selQxXM);
    ASSERT_TRUE(selQxXM->Refresh());
    SearchBox* box = selQxXM->searchBox();
    box->setSettings(1, QStringLiteral("0"));
    auto* filter = selQxXM->findChild<QCheckBox*>(QStringLiteral("Check"));
    ASSERT_TRUE(filter->isChecked());
    VSFlexGrid* grid = selQxXM->grid();
    grid->setCol(SelQxXM::ColNature);

    struct Case
    {
        const char* typed;
        QStringList shown;
    };
    // Taken before anything is typed, so it is the full list of three rows that the unfiltered
    // steps are compared with.
    const QStringList all = rows(grid);
    const Case cases[] = {
        {"定位", {QStringLiteral("XM02/101")}},           // name: field 2
        {"xm01", {QStringLiteral("XM01/102"), QStringLiteral("XM01/105")}},  // code, letters case-blind
        {"三包", {QStringLiteral("XM01/105")}},            // the current column
        {"三包%xm01", {QStringLiteral("XM01/105")}},       // across the cells, joined by "%"
        {"102", {}},                                      // the line id is no ticked field
        {"", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Setting the text is enough to filter; no button or key follows. The cases run on the
        // same box, so each text also has to undo the hiding done by the one before.
        box->editor()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(grid, true), c.shown);
    }

    // Text let puts the form's text into the search box, an empty one empties it.
    selQxXM->setText(QStringLiteral("XM02"));
    EXPECT_EQ(box->Text(), QStringLiteral("XM02"));
    EXPECT_EQ(rows(grid, true), QStringList{QStringLiteral("XM02/101")});
    selQxXM->setText(QString());
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(rows(grid, true), all);

    // 过滤 cleared: every row stays and the first match becomes the current row.
    box->editor()->setText(QStringLiteral("四轮"));
    filter->click();
    EXPECT_FALSE(box->Filter());
    EXPECT_EQ(rows(grid, true), all);
    EXPECT_EQ(grid->Row(), rowOfLine(grid, 101));
    box->editor()->setText(QStringLiteral("三包"));
    EXPECT_EQ(grid->Row(), rowOfLine(grid, 105));

    // A row hidden by the filter is still chosen when it is the current row.
    filter->click();
    box->editor()->setText(QStringLiteral("四轮"));
    grid->setRow(rowOfLine(grid, 105));
    ASSERT_TRUE(grid->RowHidden(grid->Row()));
    // The count must be exactly one, since a form that listens to DoSelect would take a second
    // signal as a second choice.
    QSignalSpy chosen(selQxXM, &SelQxXM::DoSelect);
    selQxXM->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(selQxXM->Text(), QStringLiteral("XM01"));
    EXPECT_EQ(selQxXM->Value().toString(), QStringLiteral("105"));
}

TEST_P(SelQxXMTest, EnterChoosesFromAnyControlAndUpDownSkipHiddenRows)
{
    SelQxXM* selQxXM = picker({{QStringLiteral("QxID"), 1}});
    ASSERT_TRUE(selQxXM);
    ASSERT_TRUE(selQxXM->Refresh());
    selQxXM->show();
    SearchBox* box = selQxXM->searchBox();
    box->setSettings(1, QStringLiteral("0"));
    VSFlexGrid* grid = selQxXM->grid();
    box->editor()->setText(QStringLiteral("XM01"));
    grid->setRow(rowOfLine(grid, 102));
    // The keys are sent to the search box's editor, not to the grid, because that is where the
    // user is typing; the picker has to pass them on to the grid.
    QTest::keyClick(box->editor(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), rowOfLine(grid, 105));
    QTest::keyClick(box->editor(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), rowOfLine(grid, 105)) << "XM02 is hidden: the row stays";
    QTest::keyClick(box->editor(), Qt::Key_Up);
    EXPECT_EQ(grid->Row(), rowOfLine(grid, 102));

    QSignalSpy chosen(selQxXM, &SelQxXM::DoSelect);
    QTest::keyClick(box->editor(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(selQxXM->Value().toString(), QStringLiteral("102"));
    EXPECT_EQ(box->Text(), QStringLiteral("XM01")) << "Enter does not reach the search box";
    selQxXM->hide();
}

TEST_P(SelQxXMTest, TheSearchSettingsAreKeptInOneFileForEveryCallingProgram)
{
    // The file name is built from the picker's class name, with no calling program in it. That is
    // what lets the picker prepared for program 500005 find these settings further down.
    const QString file = GetLayoutFileName(QStringLiteral("SelQxXM"), &system());
    SelQxXM* selQxXM = picker({});
    ASSERT_TRUE(selQxXM);
    // Lists the columns of the ticked fields. Column() counts from 0 while Binding()->Field() and
    // the file's keys count from 1, so Field(8) shows up here as 7.
    auto ticked = [](SelQxXM* p) {
        QList<int> fields;
        for (const SearchField* field : p->searchBox()->SearchFields())
            fields.append(field->Column());
        return fields;
    };
    auto* filter = selQxXM->findChild<QCheckBox*>(QStringLiteral("Check"));
    EXPECT_EQ(ticked(selQxXM), (QList<int>{0, 1})) << "no file: the first two fields";
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(selQxXM->searchBox()->Filter());

    // Unticking field 1 and ticking field 8 turns the columns {0, 1} into {1, 7}, a set that the
    // default for a missing file could not produce.
    selQxXM->searchBox()->Binding()->Field(1)->setChecked(false);
    selQxXM->searchBox()->Binding()->Field(8)->setChecked(true);
    filter->click();
    // The settings must be on disk when Clear() returns, so the file is opened after it. The test
    // fetches a new picker from then on and does not go back to selQxXM.
    system().Picker(Key)->Clear();
    const IniFile ini(file);
    // Field1 and Filter are read with a default of true, so a false can only come from a stored
    // entry and not from a missing one.
    EXPECT_FALSE(ini.ReadBoolean(QStringLiteral("Search"), QStringLiteral("Field1"), true));
    EXPECT_TRUE(ini.ReadBoolean(QStringLiteral("Search"), QStringLiteral("Field2")));
    EXPECT_TRUE(ini.ReadBoolean(QStringLiteral("Search"), QStringLiteral("Field8")));
    EXPECT_FALSE(ini.ReadBoolean(QStringLiteral("Search"), QStringLiteral("Filter"), true));

    auto* other = dynamic_cast<SelQxXM*>(prepared(Key, {}, 500005)->picker());
    ASSERT_TRUE(other);
    EXPECT_EQ(ticked(other), (QList<int>{1, 7}));
    EXPECT_FALSE(other->findChild<QCheckBox*>(QStringLiteral("Check"))->isChecked());
    EXPECT_FALSE(other->searchBox()->Filter());

    // A file that ticks no field gives the first two again.
    system().Picker(Key)->Clear();
    // Every field from 1 to ColumnCount is written as false. This comes after Clear(), so no open
    // picker can write its own settings over the file, and the new values count only once save()
    // has succeeded.
    IniFile none(file);
    for (int i = 1; i <= SelQxXM::ColumnCount; ++i)
        none.WriteBoolean(QStringLiteral("Search"), QStringLiteral("Field%1").arg(i), false);
    ASSERT_TRUE(none.save());
    EXPECT_EQ(ticked(dynamic_cast<SelQxXM*>(prepared(Key)->picker())), (QList<int>{0, 1}));
}

TEST_P(SelQxXMTest, TheWheelRateComesFromTheSettingsWithFiveForNone)
{
    struct Case
    {
        const char* stored;  // null: no row
        double rate;
    };
    // A rate is taken when it is a positive number, like 2.5 or 10. Empty, zero, negative and
    // missing settings all end at 5.
    for (const Case& c : {Case{"2.5", 2.5}, Case{"", 5}, Case{"0", 5}, Case{"10", 10}, Case{"-2", 5}, Case{nullptr, 5}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no row");
        // Deleting first gives the null case its missing row, and keeps the other cases from
        // leaving two rows for the same setting.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code='system' AND item_code='mouseeventscrollrate'")));
        if (c.stored) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text) "
                                            "VALUES ('system', 'mouseeventscrollrate', '', '%1', '')")
                                 .arg(QString::fromUtf8(c.stored))));
        }
        // The picker must be made anew after the row is stored; one kept from the case before
        // could still have that case's rate.
        system().Picker(Key)->Clear();
        SelQxXM* selQxXM = picker({});
        ASSERT_TRUE(selQxXM);
        EXPECT_EQ(selQxXM->wheelRate(), c.rate);
    }
}

// The TEST_P bodies have no parameters to run with until the suite is instantiated, so a new suite
// needs this line too.
GD_INSTANTIATE_DB_TEST(SelQxXMTest);

} // namespace
