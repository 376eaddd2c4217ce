/*
 * Tests the vehicle list form against a real database, reading results off its grid, its tree and
 * its count label. Each case calls open() to build the form over four seeded vehicles, drives it
 * through its public methods, widgets or posted messages, and compares what is shown with
 * plates(), nodes() and countLabel(). Requests the form makes of its surroundings are caught by
 * the recording host, and its questions by scripted dialogs that must exist before the call that
 * asks. Expected rows and IDs throughout depend on the seed data in SetUp and on the rows being
 * sorted by plate.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include <memory>

#include "../FindArray.h"
#include "Car_S.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "ParameterCollection.h"
#include "RecordDelete.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "SearchBox.h"
#include "VSFlexGrid.h"
#include "VehicleFixture.h"
#include "cTreeView.h"

namespace {

// Program numbers of the list and of the card it opens. Reminders are stored under the card's
// number, and posted messages are judged by the sender's number, so the two are not
// interchangeable in the cases below.
constexpr int CarSListProgram = 200023;
constexpr int CarSCardProgram = 200021;

// Seeds the vehicles and owns the form with its host. The helpers work on the form in list, so
// open(), or a direct assignment to list, has to come first.
class Car_STest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the inserts would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("139001"));
        // The codes run against the IDs: 丰田 has ID 2 but code 01. A tree sorted by ID instead of
        // code would therefore put 大众 first and be noticed.
        exec(QStringLiteral("INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (1, '车名', '02', '大众')"));
        exec(QStringLiteral("INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (2, '车名', '01', '丰田')"));
        // IDs deliberately differ from the plate order. With every vehicle shown, grid row 1 is ID
        // 2, row 2 is ID 3, row 3 is ID 1 and row 4 is ID 4; the cases below rely on this when
        // they set a row and expect an ID. Vehicle 4 has no car name and supplies the <空> node.
        addVehicle(1, QStringLiteral("浙A30003"), 1, QStringLiteral("大众"));
        addVehicle(2, QStringLiteral("浙A10001"), 1, QStringLiteral("丰田"));
        addVehicle(3, QStringLiteral("浙A20002"), 1, QStringLiteral("大众"));
        addVehicle(4, QStringLiteral("浙A40004"), 1, QString());
    }

    // Started as the editor starts a list: parameters, Init, Refresh, then its saved state.
    Car_S& open(int program = CarSListProgram)
    {
        // A second open() destroys the previous form here, so references returned earlier must not
        // be used afterwards.
        list = std::make_unique<Car_S>();
        host.watch(list.get());
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("object.progName"), QStringLiteral("车辆信息"));
        list->setDesignParameters(&parameters);
        // EXPECT and not ASSERT, because the fatal assertions need a function returning void and
        // this one returns the form.
        EXPECT_TRUE(list->Init(&system(), program, 0));
        EXPECT_TRUE(list->Refresh());
        list->DoGetFormStatus();
        return *list;
    }

    // Plates of the rows not hidden, from top to bottom. A row filtered out by hiding and a row
    // not read at all look the same here; a case that must tell them apart counts the grid's rows
    // itself. An index in the result plus the fixed rows is a grid row only while nothing is
    // hidden.
    QStringList plates() const
    {
        QStringList shown;
        VSFlexGrid* grid = list->grid();
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (!grid->RowHidden(row))
                shown.append(grid->TextMatrix(row, Car_S::ColPlate));
        }
        return shown;
    }
    // Texts of the nodes directly under the first root, in tree order; the list is empty if the
    // tree has no root.
    QStringList nodes() const
    {
        QStringList texts;
        QTreeWidgetItem* root = list->tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            texts.append(root->child(i)->text(0));
        return texts;
    }
    // Makes the named node current, which causes the form to read that node's rows. The tree must
    // already have its root. A text that no node carries changes nothing and reports nothing, so a
    // misspelt name shows up only in the expectations that follow.
    void selectNode(const QString& text)
    {
        QTreeWidgetItem* root = list->tree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == text)
                list->tree()->setCurrentItem(root->child(i));
        }
    }
    QString countLabel() const { return list->findChild<QLabel*>(QStringLiteral("lblcount"))->text(); }

    RecordingHost host;
    // Declared after host, so it is destroyed first and the host still exists while the form is
    // being torn down.
    std::unique_ptr<Car_S> list;
};

TEST_P(Car_STest, TreeOfCarNamesAndTheVehiclesUnderEach)
{
    Car_S& form = open();
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblCaption"))->text(), QStringLiteral("车辆信息"));
    EXPECT_EQ(form.tree()->topLevelItem(0)->text(0), QStringLiteral("车辆信息"));
    // In the order of the dictionary codes; the name the dictionary lacks comes as <空>.
    const QStringList names = nodes();
    EXPECT_EQ(names.size(), 3);
    EXPECT_LT(names.indexOf(QStringLiteral("丰田")), names.indexOf(QStringLiteral("大众")));
    EXPECT_TRUE(names.contains(QStringLiteral("<空>")));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A20002"), QStringLiteral("浙A30003"),
                                     QStringLiteral("浙A40004")}));
    EXPECT_EQ(countLabel(), QStringLiteral("共4条记录"));
    // Column 0 carries the running number of the row, not the vehicle's ID: row 2 shows 2 although
    // it holds vehicle 3.
    EXPECT_EQ(form.grid()->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(form.grid()->TextMatrix(1, 8), QStringLiteral("张伟"));
    EXPECT_EQ(host.last("Property").value(0).toString(), QStringLiteral("车辆ID"));

    // 大众 covers vehicles 3 and 1, again in plate order; the <空> node holds the one vehicle saved
    // without a name.
    selectNode(QStringLiteral("大众"));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A20002"), QStringLiteral("浙A30003")}));
    selectNode(QStringLiteral("<空>"));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A40004")}));
}

// The tree makes each node it adds current in turn; the list reads its rows once for the node
// it opens on, and once for each node chosen after.
TEST_P(Car_STest, OpeningOrRefreshingReadsTheRowsOnce)
{
    int reads = 0;
    // Counts only the statements that fetch the list's rows, recognised by how their text begins,
    // so the queries for the tree or the dictionary do not disturb the figure.
    system().Database()->setStatementTrace([&reads](const QString& text, const QVariantList&) {
        if (text.startsWith(QStringLiteral("select 车牌号")))
            ++reads;
    });
    // Built by hand and not through open(), which would also restore the saved state; the count
    // then covers nothing but Init and Refresh.
    list = std::make_unique<Car_S>();
    Car_S& form = *list;
    form.setDesignParameters(nullptr);
    ASSERT_TRUE(form.Init(&system(), CarSListProgram, 0));
    ASSERT_TRUE(form.Refresh());
    EXPECT_EQ(reads, 1) << "opening";
    ASSERT_EQ(nodes().size(), 3);
    // The count is cumulative: 1 after opening, 2 after this refresh, 3 after the node is chosen.
    form.Refresh();
    EXPECT_EQ(reads, 2) << "refreshing";
    selectNode(QStringLiteral("大众"));
    EXPECT_EQ(reads, 3) << "choosing a node";
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A20002"), QStringLiteral("浙A30003")}));
    // The lambda refers to the local reads, while the database and the form outlive this function,
    // so the trace is removed before reads goes out of scope.
    system().Database()->setStatementTrace({});
}

TEST_P(Car_STest, NewAndEditGoToTheEntryCardThroughTheHost)
{
    Car_S& form = open();
    EXPECT_EQ(form.entryProgram(), CarSCardProgram);
    form.FileNew();
    ASSERT_EQ(host.count("filenew"), 1);
    EXPECT_EQ(host.last("filenew").value(0).toInt(), CarSCardProgram);
    // Row 2 holds vehicle 3, which is the ID expected as the second value of the request.
    form.grid()->setRow(2);
    form.FileEdit();
    ASSERT_EQ(host.count("fileedit"), 1);
    EXPECT_EQ(host.last("fileedit").value(0).toInt(), CarSCardProgram);
    EXPECT_EQ(host.last("fileedit").value(1).toInt(), 3);

    // Leaves only the header row, so there is no vehicle to edit. The form has to say so and send
    // the host nothing; the count of edit requests stays at 1.
    form.grid()->setRows(1);
    ScriptedDialogs dialogs;
    form.FileEdit();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有选择数据行,不能进行编辑!"));
    EXPECT_EQ(host.count("fileedit"), 1);
}

TEST_P(Car_STest, AListWithoutEntryProgramAsksForProgramZero)
{
    // Registers a list program without naming an entry program for it; the request to the host is
    // still made, with 0 as the program.
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES (200099, 105, '车辆', 'masterforms.Car_S')"));
    Car_S& form = open(200099);
    form.FileNew();
    EXPECT_EQ(host.last("filenew").value(0).toInt(), 0);
}

TEST_P(Car_STest, FollowsOnlyTheCardsItOpensOrTheVehicleCard)
{
    Car_S& form = open();
    selectNode(QStringLiteral("大众"));
    // Both vehicles are added behind the form's back, so they can only appear through the messages
    // posted below. Vehicle 5 belongs to the selected node and vehicle 6 does not.
    addVehicle(5, QStringLiteral("浙A50005"), 1, QStringLiteral("大众"));
    addVehicle(6, QStringLiteral("浙A60006"), 1, QStringLiteral("丰田"));

    // From a stranger, or with an id that is no number: nothing happens.
    form.PostMessage(500005, FormMessageDocument, QStringLiteral("5"), 0);
    form.PostMessage(CarSListProgram, FormMessageDocument, QStringLiteral("5 or 1=1"), 0);
    EXPECT_EQ(plates().size(), 2);

    form.PostMessage(CarSListProgram, FormMessageDocument, QStringLiteral("5"), 0);
    EXPECT_EQ(plates().size(), 3);
    // Plates are counted from 0 and the grid has one header row, hence the 1. A plate not found
    // gives -1 + 1 = 0, which the next assertion stops before the header is read as a vehicle.
    const int added = plates().indexOf(QStringLiteral("浙A50005")) + 1;
    ASSERT_GT(added, 0);
    // A row added by a message is marked with a star in place of a running number, and its owner's
    // name is filled in like that of a row read normally.
    EXPECT_EQ(form.grid()->TextMatrix(added, 0), QStringLiteral("*"));
    EXPECT_EQ(form.grid()->TextMatrix(added, 8), QStringLiteral("张伟"));
    form.PostMessage(CarSCardProgram, FormMessageDocument, QStringLiteral("6"), 0);
    EXPECT_EQ(plates().size(), 3) << "another car name than the selected node";

    // Changing the table alone does not alter the grid; the message makes the form read the
    // vehicle again.
    exec(QStringLiteral("UPDATE pdmcar SET 车牌号='浙A55555' WHERE ID=5"));
    form.PostMessage(CarSCardProgram, FormMessageRecordChanged, QStringLiteral("5"), 0);
    EXPECT_TRUE(plates().contains(QStringLiteral("浙A55555")));
    // Vehicle 5 stays in the table throughout. Its row remains after a stranger's message and
    // disappears after the list's own, so the message decides and not the database.
    form.PostMessage(500005, FormMessageRecordDeleted, QStringLiteral("5"), 0);
    EXPECT_TRUE(plates().contains(QStringLiteral("浙A55555")));
    form.PostMessage(CarSListProgram, FormMessageRecordDeleted, QStringLiteral("5"), 0);
    EXPECT_FALSE(plates().contains(QStringLiteral("浙A55555")));
    EXPECT_EQ(countLabel(), QStringLiteral("共2条记录"));
}

TEST_P(Car_STest, DeleteRefusesVehiclesInUseAndTakesTheRemindersAlong)
{
    addDocumentTable(QStringLiteral("qxdj"));
    // Vehicle 2 is put in use by a document that refers to it, which is what makes its deletion
    // refused.
    exec(QStringLiteral("INSERT INTO qxdj (单据ID, 车牌ID) VALUES (1, 2)"));
    // One reminder for vehicle 3, which gets deleted, and one for vehicle 1, which stays, so that
    // removing too many reminders is noticed as well as removing too few.
    addReminder(1, CarSCardProgram, 3, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    addReminder(2, CarSCardProgram, 1, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    Car_S& form = open();
    form.grid()->setRow(1);  // 浙A10001, on a repair order
    {
        ScriptedDialogs dialogs;
        EXPECT_FALSE(form.FileDelete());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("不能删除已启用的往来单位!"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=2")), 1);
    }
    form.grid()->setRow(2);  // 浙A20002
    ScriptedDialogs dialogs;
    // Answering No must leave everything as it was; the same row is then deleted with Yes, which
    // works only if the first attempt did not move or remove it.
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否删除当前记录:浙A20002"));
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=3")), 0);
    // The reminder goes from both of its tables: the head is found by the vehicle's ID, the detail
    // by the reminder's own ID, 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 前置单据ID=3")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 前置单据ID=1")), 1);
    // No refresh is called: the form takes the deleted row out of the grid itself.
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A30003"), QStringLiteral("浙A40004")}));
    // The host receives the text, a number and the list's title. The number is 1 for this
    // completed delete and 8 for the cancelled one in the next case.
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("成功删除数据,车辆ID号=3"), 1, QStringLiteral("车辆列表")}));
}

// The list's delete whose question under the vehicle's lock the server cancels, after the clerk
// said yes: told in the program's words that the check was stopped and nothing deleted, where
// "sCulterUse::" and the driver's English were shown; nothing is left held, and the delete asked
// again goes through.
TEST_P(Car_STest, ADeleteWhoseInUseQuestionTheServerCancelsUnderTheLockSaysSoAndDeletesNothing)
{
    // The cancel comes from a PostgreSQL server, so the case is skipped on other databases.
    if (!isPg())
        GTEST_SKIP() << "the server's cancel";
    Car_S& form = open();
    form.grid()->setRow(2);  // 浙A20002
    // The delete is handed over as a callable because the helper has to act while FileDelete is
    // still running.
    deleteWhileTheQuestionIsCancelled([&form] { return form.FileDelete(); });
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{RecordDelete::cancelledText(), 8, QStringLiteral("车辆列表")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=3")), 1);
    // An open transaction would keep the vehicle locked, and the second delete below could not be
    // relied on to go through.
    EXPECT_FALSE(db().InTransaction());

    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=3")), 0);
}

TEST_P(Car_STest, ListWithoutEntryProgramStillDeletesTheCardsReminders)
{
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES (200099, 105, '车辆', 'masterforms.Car_S')"));
    // The reminder is stored under the card's number although this list has entry program 0.
    // Looking for reminders under the list's own entry program would find none and leave this one
    // behind.
    addReminder(1, CarSCardProgram, 3, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    Car_S& form = open(200099);
    form.grid()->setRow(2);
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx")), 0);
}

TEST_P(Car_STest, SearchMovesToTheFirstMatchOrFiltersTheRows)
{
    Car_S& form = open();
    // The search works on the grid's current column, so the column is chosen before the text is
    // typed.
    form.grid()->setCol(Car_S::ColPlate);
    form.findChild<SearchBox*>(QStringLiteral("SearchBox1"))->setSettings(1, QStringLiteral("0"));
    SearchBox* box = form.findChild<SearchBox*>(QStringLiteral("SearchBox1"));
    box->setText(QStringLiteral("A3"));
    EXPECT_EQ(form.grid()->Row(), 3);
    // Row 3 is vehicle 1, and the host is told of that ID just as if the clerk had moved there.
    EXPECT_EQ(host.last("Property"), (QVariantList{QStringLiteral("车辆ID"), 1, true})) << "the row the search reached";
    // The text is still in the box, so switching the filter on applies it at once; emptying the
    // box brings all four rows back.
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A30003")}));
    box->setText(QString());
    EXPECT_EQ(plates().size(), 4);
}

// A list just opened searches the plate column: the saved layout, restored column by column,
// does not leave the last column current.
TEST_P(Car_STest, AFreshListSearchesThePlates)
{
    Car_S& form = open();
    // No column is set in this case, unlike the search above: the plate column has to be current
    // by itself after the saved state is restored.
    EXPECT_EQ(form.grid()->Col(), Car_S::ColPlate);
    form.findChild<SearchBox*>(QStringLiteral("SearchBox1"))->setSettings(1, QStringLiteral("0"));
    form.findChild<SearchBox*>(QStringLiteral("SearchBox1"))->setText(QStringLiteral("A3"));
    EXPECT_EQ(form.grid()->Row(), 3);
    EXPECT_EQ(form.grid()->TextMatrix(3, Car_S::ColPlate), QStringLiteral("浙A30003"));
}

// Rows are numbered as they are read; the number column widens with them, so that no number is
// shown clipped (row 1005 read as "100").
TEST_P(Car_STest, TheNumberColumnFitsTheLastNumberRead)
{
    // Generates IDs 5 to 1005, that is 1001 vehicles, which with the four seeded ones makes 1005
    // rows. The last running number therefore has four digits.
    exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 车名, 往来ID) WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL"
                        " SELECT i + 1 FROM n WHERE i < 1005) SELECT i, 'B' || CAST(i AS VARCHAR(10)), '大众', 1 FROM n"));
    Car_S& form = open();
    VSFlexGrid* grid = form.grid();
    // Column widths are counted in fifteenths of a pixel, so pixel measures are multiplied by 15
    // on the way in and divided on the way out. The width set here holds two digits and must grow
    // as further rows arrive.
    grid->setColWidth(0, 15 * QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("25")));  // a layout saved narrow
    // Fetching everything is what brings the last number into the grid; the width is checked only
    // after that.
    ASSERT_TRUE(grid->FetchAll());
    const QString last = grid->TextMatrix(grid->Rows() - 1, 0);
    ASSERT_EQ(last, QStringLiteral("1005"));
    EXPECT_GE(grid->ColWidth(0) / 15, QFontMetrics(grid->font()).horizontalAdvance(last));
}

// A filtering search over columns shown as stored reads only the rows the database finds for
// it, matching the typed text literally and letter case aside; what the database cannot decide
// alike reads every row, and so does an emptied box or the filter switched off.
TEST_P(Car_STest, AFilteringSearchReadsOnlyTheRowsItFinds)
{
    // The two frame numbers differ only where the first has the characters % and _. Taken as SQL
    // wildcards, '5%_ would match both; taken literally it matches the first alone. The quote in
    // both would end a string literal if it were not escaped.
    addVehicle(5, QStringLiteral("浙B50005"), 1, QStringLiteral("大众"), QStringLiteral("LX'5%_9"));
    addVehicle(6, QStringLiteral("浙B60006"), 1, QStringLiteral("大众"), QStringLiteral("LX'5Ab9"));
    Car_S& form = open();
    SearchBox* box = form.findChild<SearchBox*>(QStringLiteral("SearchBox1"));
    box->setSettings(1, QStringLiteral("0"));
    VSFlexGrid* grid = form.grid();
    grid->setRow(3);
    ASSERT_EQ(grid->TextMatrix(3, Car_S::ColPlate), QStringLiteral("浙A30003"));
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    constexpr int ColFrame = Car_S::ColPlate + 2;
    // Here read counts every row in the grid, hidden ones included, while shown lists only the
    // visible plates. For ID 6 they differ, 6 read and 1 shown, because that search is decided in
    // the grid after all rows are read; for a3 the database finds the single row, so both are 1.
    // The steps run in order on one form, so each also starts from the rows the previous one left.
    const struct
    {
        int col;
        const char* text;
        QStringList shown;
        int read;
    } steps[] = {
        {Car_S::ColPlate, "a3", {QStringLiteral("浙A30003")}, 1},
        {ColFrame, "'5%_", {QStringLiteral("浙B50005")}, 1},
        {ColFrame, "x'5", {QStringLiteral("浙B50005"), QStringLiteral("浙B60006")}, 2},
        {Car_S::ColId, "6", {QStringLiteral("浙B60006")}, 6},
        {Car_S::ColPlate, "ä", {}, 6},
        {Car_S::ColPlate, "b6", {QStringLiteral("浙B60006")}, 1},
        {Car_S::ColPlate, "", {QStringLiteral("浙A10001"), QStringLiteral("浙A20002"), QStringLiteral("浙A30003"),
                               QStringLiteral("浙A40004"), QStringLiteral("浙B50005"), QStringLiteral("浙B60006")},
         6},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        grid->setCol(step.col);
        box->setText(QString::fromUtf8(step.text));
        EXPECT_EQ(plates(), step.shown);
        EXPECT_EQ(grid->Rows() - grid->FixedRows(), step.read);
        // Reading rows anew must not move the current column, or the next letter typed would
        // search a different one.
        EXPECT_EQ(grid->Col(), step.col);
        if (!step.shown.isEmpty()) {
            EXPECT_TRUE(step.shown.contains(grid->TextMatrix(grid->Row(), Car_S::ColPlate))) << "the current row is shown";
        }
    }
    // A match that was current stays current when the rows are read again.
    grid->setCol(Car_S::ColPlate);
    // With all six rows back, row 6 is 浙B60006. Typing b leaves two matches, and the second must
    // stay current instead of jumping to 浙B50005.
    grid->setRow(6);
    box->setText(QStringLiteral("b"));
    EXPECT_EQ(grid->TextMatrix(grid->Row(), Car_S::ColPlate), QStringLiteral("浙B60006"));
    box->setText(QStringLiteral("b6"));
    // Switching the filter off reads all six rows again, although b6 is still in the box, and
    // keeps the same vehicle current.
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    EXPECT_EQ(plates().size(), 6);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), Car_S::ColPlate), QStringLiteral("浙B60006"));
    EXPECT_EQ(countLabel(), QStringLiteral("共6条记录"));
    EXPECT_TRUE(db().Errors().isEmpty());
}

TEST_P(Car_STest, TheFilterSwitchAndTheChosenNameComeBackWithTheLayoutFile)
{
    Car_S& form = open();
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->setChecked(true);
    selectNode(QStringLiteral("大众"));
    form.DoSaveFormStatus();
    ASSERT_TRUE(QFile::exists(programFolder().filePath(QStringLiteral("selfbb/oEdit200023.txt"))));
    // Opens the same program anew, so that the state just written is read back. The first form is
    // gone from here on and form must not be used.
    Car_S& again = open();
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->isChecked());
    EXPECT_EQ(again.tree()->currentItem()->text(0), QStringLiteral("大众"));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A20002"), QStringLiteral("浙A30003")}));
}

TEST_P(Car_STest, FindMovesToTheFirstRowThatMeetsTheCriteria)
{
    Car_S& form = open();
    struct Case
    {
        QList<FilterCriterion> criteria;
        QString plate;
    };
    // 大众 fits rows 2 and 3, so the first, 浙A20002, is expected. Adding a plate containing 3 leaves
    // only 浙A30003, which shows that the criteria are joined by and. 张伟 owns all four vehicles, so
    // the top row wins.
    const Case cases[] = {
        {{findCriterion("车牌号", FilterCriterion::Contains, QStringLiteral("a3"))}, QStringLiteral("浙A30003")},
        {{findCriterion("车名", FilterCriterion::Equal, QStringLiteral("大众"))}, QStringLiteral("浙A20002")},
        {{findCriterion("车名", FilterCriterion::Equal, QStringLiteral("大众")),
          findCriterion("车牌号", FilterCriterion::Contains, QStringLiteral("3"))},
         QStringLiteral("浙A30003")},
        {{findCriterion("车主姓名", FilterCriterion::Equal, QStringLiteral("张伟"))}, QStringLiteral("浙A10001")},
    };
    ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        // Starting on the last row, which no case expects, proves both that Find moves and that it
        // looks from the top and not onward from the current row.
        form.grid()->setRow(form.grid()->Rows() - 1);
        EXPECT_TRUE(form.Find(findArray(c.criteria)));
        EXPECT_EQ(form.grid()->TextMatrix(form.grid()->Row(), Car_S::ColPlate), c.plate);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "criteria given, nothing is asked";

    // A row hidden by the filter is not found; nothing that meets the criteria is said so.
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    form.findChild<SearchBox*>(QStringLiteral("SearchBox1"))->setSettings(1, QStringLiteral("0"));
    // Only 浙A40004 remains visible. 浙A10001 would meet the criterion below but is filtered out, so
    // Find fails and leaves the current row alone.
    form.findChild<SearchBox*>(QStringLiteral("SearchBox1"))->setText(QStringLiteral("A4"));
    const int shown = form.grid()->Row();
    EXPECT_FALSE(form.Find(findArray({findCriterion("车牌号", FilterCriterion::Contains, QStringLiteral("A1"))})));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有找到符合条件的记录！"));
    EXPECT_EQ(form.grid()->Row(), shown);

    // Without criteria the list asks for a car name in its tree.
    dialogs.answerInput(QStringLiteral("大众"));
    EXPECT_TRUE(form.Find(QVariant()));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入要查找的节点名称:"));
    EXPECT_EQ(form.tree()->currentItem()->text(0), QStringLiteral("大众"));
}

TEST_P(Car_STest, TheCountTellsTheRowsShown)
{
    Car_S& form = open();
    SearchBox* box = form.findChild<SearchBox*>(QStringLiteral("SearchBox1"));
    box->setSettings(1, QStringLiteral("0"));
    form.grid()->setCol(Car_S::ColPlate);
    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    box->setText(QStringLiteral("A3"));
    ASSERT_EQ(plates().size(), 1);
    EXPECT_EQ(countLabel(), QStringLiteral("共1条记录"));

    // 浙A50005 does not contain A3, yet its message adds a visible row despite the filter. The
    // label must follow what is shown, 2, and neither the matches, 1, nor the vehicles stored, 5.
    addVehicle(5, QStringLiteral("浙A50005"), 1, QStringLiteral("大众"));
    form.PostMessage(CarSListProgram, FormMessageDocument, QStringLiteral("5"), 0);
    ASSERT_EQ(plates().size(), 2);
    EXPECT_EQ(countLabel(), QStringLiteral("共2条记录"));

    form.findChild<QCheckBox*>(QStringLiteral("ChkFind"))->click();
    box->setText(QString());
    ASSERT_EQ(plates().size(), 5);
    EXPECT_EQ(countLabel(), QStringLiteral("共5条记录"));
}

// Parameterised cases run only once they are instantiated; this supplies the databases they run
// against.
GD_INSTANTIATE_DB_TEST(Car_STest);

} // namespace
