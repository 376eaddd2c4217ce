/*
 * Drives the SelCar vehicle picker as a clerk would, against a database filled anew with a few
 * partners and vehicles, and checks what it lists, finds and hands back. SetUp stores the rows,
 * then open() builds a picker, hands it to the recording host, sets its parameters and has it read
 * its list. From there the tests work the picker's child widgets by object name, read the visible
 * rows or the current one, and look at the record in Objects() and the calls the host recorded. A
 * second suite runs on the same rows while the database is lost in the middle of a read.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "ListGridView.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "SelCar.h"
#include "VSFlexGrid.h"
#include "VehicleFixture.h"
#include "clsWldw.h"

namespace {

constexpr int SelCarAskingProgram = 500005;

// Customers 1 (张伟) and 2 (李娜) under 个人客户 (0101, below 客户 01), 3 under 单位客户 (0102),
// supplier 11; partner 4 is disabled and 5 sits at the non-leaf type 客户 itself.
class SelCarTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp, so without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // The ids 4 and 5 are what addPartner takes as the partner's type further down; type 1 is
        // 客户 itself and type 2 the supplier's.
        addCustomerSubType(4, QStringLiteral("个人客户"), QStringLiteral("0101"));
        addCustomerSubType(5, QStringLiteral("单位客户"), QStringLiteral("0102"));
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("139001"), 4);
        addPartner(2, QStringLiteral("C002"), QStringLiteral("李娜"), QStringLiteral("139002"), 4);
        addPartner(3, QStringLiteral("C003"), QStringLiteral("城东物流"), QStringLiteral("0571"), 5);
        addPartner(4, QStringLiteral("C004"), QStringLiteral("停用客户"), QString(), 4, true);
        addPartner(5, QStringLiteral("C005"), QStringLiteral("上级客户"), QString(), 1);
        addPartner(11, QStringLiteral("S001"), QStringLiteral("华南汽配"), QString(), 2);
        // Vehicles 1, 2, 3 and 7 have owners that qualify, so an unfiltered list holds four rows;
        // 4, 5 and 6 each fail for one reason. Rows 1 to 3 of that list are vehicles 1 to 3, which
        // the tests that call setRow count on.
        addVehicle(1, QStringLiteral("浙A10001"), 1, QStringLiteral("大众"), QStringLiteral("VIN0001"));
        addVehicle(2, QStringLiteral("浙A20002"), 2, QStringLiteral("丰田"), QStringLiteral("VIN0002"));
        addVehicle(3, QStringLiteral("浙B30003"), 3, QStringLiteral("别克"), QStringLiteral("VIN0003"));
        addVehicle(4, QStringLiteral("浙A40004"), 4);   // disabled owner
        addVehicle(5, QStringLiteral("浙A50005"), 5);   // owner not at leaf level
        addVehicle(6, QStringLiteral("浙A60006"), 0);   // no owner
        addVehicle(7, QStringLiteral("浙C70007"), 11, QStringLiteral("解放"));
    }

    SelCar& open(const QMap<QString, QVariant>& parameters = {})
    {
        // A second call in one test destroys the former picker, so a reference or child pointer
        // taken from it must not be used afterwards.
        picker = std::make_unique<SelCar>();
        host.watch(picker.get());
        EXPECT_TRUE(picker->Init(&system(), SelCarAskingProgram, QStringLiteral("pdmcar")));
        // Parameters are set between Init and Refresh because Refresh is what reads the list.
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            picker->Parameters()->Item(it.key())->setValue(it.value());
        EXPECT_TRUE(picker->Refresh());
        return *picker;
    }

    QStringList plates() const
    {
        QStringList shown;
        VSFlexGrid* grid = picker->grid();
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            // Filtering hides rows rather than removing them, so the hidden ones have to be
            // skipped to get what the clerk sees.
            if (!grid->RowHidden(row))
                shown.append(grid->TextMatrix(row, SelCar::ColPlate));
        }
        return shown;
    }
    // Reads the current row whether or not it is hidden: it tells where a search put the row, not
    // what is listed.
    QString currentPlate() const { return picker->grid()->TextMatrix(picker->grid()->Row(), SelCar::ColPlate); }
    // Finds a widget by its object name and gives null if there is none of type T. Most callers
    // use the result unchecked, so the names are part of what these tests depend on.
    template <class T> T* child(const char* name) const { return picker->findChild<T*>(QString::fromLatin1(name)); }
    // Adds a row and does not update one, so it is meant for one call per key in a test.
    void setSetting(const char* key, const char* value)
    {
        exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) VALUES ('system', '%1', '%2')")
                 .arg(QLatin1String(key), QLatin1String(value)));
    }

    // Declared before the picker so that it is destroyed after it: the host watching the picker
    // outlives it.
    RecordingHost host;
    std::unique_ptr<SelCar> picker;
};

TEST_P(SelCarTest, ListsVehiclesOfActiveLeafOwnersOnly)
{
    SelCar& form = open();
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A20002"), QStringLiteral("浙B30003"),
                                     QStringLiteral("浙C70007")}));
    QComboBox* types = child<QComboBox>("cboType");
    ASSERT_GT(types->count(), 4);
    EXPECT_EQ(types->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(types->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(types->itemText(2), QStringLiteral("  个人客户 ")) << "sub-types stand indented";
    EXPECT_FALSE(form.grid()->ColHidden(SelCar::ColPlate));
    EXPECT_TRUE(form.grid()->ColHidden(SelCar::ColId));
}

TEST_P(SelCarTest, ContactTypeNarrowsToItsSubTypesToo)
{
    open();
    QComboBox* types = child<QComboBox>("cboType");
    // findText matches the whole text by default, so the blanks around the type names count;
    // without them it returns -1 and no type is selected.
    types->setCurrentIndex(types->findText(QStringLiteral("客户 ")));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it itself.
    emit types->activated(types->currentIndex());
    // Customers 1, 2 and 3 sit at 0101 and 0102, both below 01, so their vehicles stay and the
    // supplier's 浙C70007 drops out.
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A20002"), QStringLiteral("浙B30003")}));
    types->setCurrentIndex(types->findText(QStringLiteral("  单位客户 ")));
    emit types->activated(types->currentIndex());
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙B30003")}));
}

TEST_P(SelCarTest, ParametersNarrowByKindAndTypePrefix)
{
    open({{QStringLiteral("属性"), 1}});
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙C70007")}));
    open({{QStringLiteral("类型"), QStringLiteral("0102")}});
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙B30003")}));
    // A prefix is a prefix: its pattern characters match themselves.
    open({{QStringLiteral("类型"), QStringLiteral("01%")}});
    // Used as a bare pattern, 01% would match 0101 and 0102 and list three vehicles; taken
    // literally, no type code begins with it.
    EXPECT_TRUE(plates().isEmpty());
    // Kinds are numbers; anything else lists nothing rather than reaching the statement.
    open({{QStringLiteral("属性"), QStringLiteral("2) or (1=1")}});
    EXPECT_TRUE(plates().isEmpty());
}

TEST_P(SelCarTest, StaffRightsJoinCustomersOfSalespersonsAndSuppliersOfBuyers)
{
    setSetting("isxsyglkh", "1");
    setSetting("iscgyglgys", "1");
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (1, 7)"));
    exec(QStringLiteral("INSERT INTO pdmwlxsy (往来ID, 销售员ID) VALUES (11, 8)"));
    // Partner 1 is tied to staff 7 and partner 11 to staff 8, and the administrator's two texts
    // name just these. Vehicles 2 and 3 have owners tied to nobody and fall away. One text ends in
    // a comma and the other does not: both forms must be understood.
    exec(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (%1, 2012, '7,')").arg(adminId()));
    exec(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (%1, 2016, '8')").arg(adminId()));
    open();
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙C70007")}));
}

// One typed text and what Validate must give for it; a miss is code 0, an empty name and owner 0.
struct ValidateCase
{
    const char* typed;
    const char* code;
    const char* name;
    int owner;
    bool told = false;  // that the vehicle of the plate cannot be chosen here
};

TEST_P(SelCarTest, ValidateResolvesPlateOrFrameNumber)
{
    open();
    // A found vehicle gives its stored plate as the name, even when its frame number was typed. In
    // the last row the blank inside the plate is the wide U+3000; the escape takes exactly four
    // digits, so 30003 after it stays part of the plate.
    const ValidateCase cases[] = {
        {"浙A20002", "2", "浙A20002", 2},
        {"VIN0003", "3", "浙B30003", 3},
        {"浙Z99999", "0", "", 0},
        {"浙A40004", "0", "", 0, true},      // the owner is disabled: told, typed as stored
        {"浙a40004", "0", "", 0},
        {"浙A60006", "0", "", 0},            // no owner
        {"x' or '1'='1", "0", "", 0},
        {"浙A1000%", "0", "", 0},
        // Plates compare without blanks and without the case of their letters.
        {"浙A 20002", "2", "浙A20002", 2},
        {"浙a20002", "2", "浙A20002", 2},
        {" 浙b\u300030003 ", "3", "浙B30003", 3},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The question marks show that Validate writes both outputs even on a miss: an output left
        // alone would still hold one.
        QString code = QStringLiteral("?");
        QString name = QStringLiteral("?");
        ScriptedDialogs dialogs;
        // Validate returns false for found and missing vehicles alike, so the result is judged by
        // code, name and record, not by the return value.
        EXPECT_FALSE(picker->Validate(QString(), QString(), QString(), QString::fromUtf8(c.typed), code, name));
        EXPECT_EQ(dialogs.messageTexts(), c.told ? QStringList{QStringLiteral("车牌号[%1]的车辆不能在这里选择").arg(QString::fromUtf8(c.typed))}
                                                 : QStringList());
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        auto* record = qobject_cast<clsWldw*>(picker->Objects());
        ASSERT_TRUE(record);
        // A miss must also clear the record: VIN0003 leaves owner 3 in it, and 浙Z99999 right after
        // it must read 0.
        EXPECT_EQ(record->property("l往来ID").toInt(), c.owner);
        EXPECT_EQ(picker->Value().toInt(), QString::fromUtf8(c.code).toInt());
    }
    QString code;
    QString name;
    // SetUp passes no address, engine number or mileage, so those expected values rest on what the
    // fixture's helpers store. The contact type comes without the blanks it has in the combo box.
    picker->Validate(QString(), QString(), QString(), QStringLiteral("浙A10001"), code, name);
    QObject* record = picker->Objects();
    EXPECT_EQ(record->property("s公司名称").toString(), QStringLiteral("张伟"));
    EXPECT_EQ(record->property("s电话").toString(), QStringLiteral("139001"));
    EXPECT_EQ(record->property("s地址").toString(), QStringLiteral("地址C001"));
    EXPECT_EQ(record->property("s联系类型").toString(), QStringLiteral("个人客户"));
    EXPECT_EQ(record->property("s发动机号").toString(), QStringLiteral("E浙A10001"));
    EXPECT_EQ(record->property("s行驶里程").toString(), QStringLiteral("1000"));
    EXPECT_EQ(record->property("s助忆词").toString(), QString());
}

// The vehicle picker when the database goes away under it: on the server its session ends (a
// restart, an administrator), on the file database a read of the file fails.
class SelCarLostDatabaseTest : public OverFullDisk<SelCarTest>
{
};

// A plate typed while the database is away is told as the database's trouble, once, where it was
// taken as not found and stood for a vehicle to add; typed again, it is found.
TEST_P(SelCarLostDatabaseTest, APlateWhoseReadFailsIsToldAndTypedAgainIsFound)
{
    open();
    ScriptedDialogs dialogs;
    QString code;
    QString name;
    {
        // The loss lasts only for this block; the second Validate below has to reach the database
        // again.
        LostAtStatement lost(*system().Database(), testDb().settings(), m_disk.get(), 1);
        picker->Validate(QString(), QString(), QString(), QStringLiteral("浙A20002"), code, name);
        ASSERT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(name, QString());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{LostAtStatement::words(isPg(), DatabaseError::Work::Reading)});
    picker->Validate(QString(), QString(), QString(), QStringLiteral("浙A20002"), code, name);
    EXPECT_EQ(name, QStringLiteral("浙A20002"));
    // The same dialogs object covers both calls, so a count still at one means the successful
    // second try added no message.
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

// An opening whose read of the clerk's rights on the vehicle card fails is told in the database's
// words, where the picker came up without 新增 and 编辑 and nothing said why; the list is read
// all the same, and the next opening offers both buttons again.
TEST_P(SelCarLostDatabaseTest, ARightsReadThatFailsIsToldAndTheNextOpeningOffersNewAndEdit)
{
    // Built by hand because open() would already have refreshed, reading the rights before the
    // loss is set up.
    picker = std::make_unique<SelCar>();
    ASSERT_TRUE(picker->Init(&system(), SelCarAskingProgram, QStringLiteral("pdmcar")));
    ScriptedDialogs dialogs;
    {
        LostAtStatement lost(*system().Database(), testDb().settings(), m_disk.get(), QStringLiteral("su_rights"));
        picker->Refresh();
        ASSERT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList{LostAtStatement::words(isPg(), DatabaseError::Work::Reading)});
    EXPECT_EQ(plates().size(), 4);
    picker->Refresh();
    // The picker is never shown here, so isVisible would be false for every button; isHidden tells
    // whether the button itself was hidden.
    EXPECT_FALSE(child<QPushButton>("cmdNew")->isHidden());
    EXPECT_FALSE(child<QPushButton>("cmdEdit")->isHidden());
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

TEST_P(SelCarTest, ConfirmingHandsBackTheRowAsARecord)
{
    SelCar& form = open();
    form.grid()->setRow(2);
    // Taken before the choice so that the pointers can be compared: a record obtained earlier
    // shows the new vehicle's values after the click.
    QObject* before = form.Objects();
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(host.count("DoSelect"), 1);
    EXPECT_EQ(form.Value().toInt(), 2);
    EXPECT_EQ(form.Text(), QStringLiteral("浙A20002"));
    EXPECT_EQ(form.Objects(), before) << "every choice fills the same record";
    EXPECT_EQ(before->property("l往来ID").toInt(), 2);
    EXPECT_EQ(before->property("s公司编号").toString(), QStringLiteral("C002"));
    EXPECT_EQ(before->property("s车架号").toString(), QStringLiteral("VIN0002"));

    form.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(host.count("DoCancel"), 1);

    // Enter in the grid chooses too.
    form.grid()->setRow(3);
    // The key goes to the ListGridView inside the grid, not to the grid widget. If no child had
    // that class name, no key would be sent and the DoSelect count below would stay at 1.
    for (QWidget* part : form.grid()->findChildren<QWidget*>()) {
        if (QLatin1String(part->metaObject()->className()) == QLatin1String("ListGridView"))
            QTest::keyClick(part, Qt::Key_Return);
    }
    EXPECT_EQ(host.count("DoSelect"), 2);
    EXPECT_EQ(form.Value().toInt(), 3);
}

TEST_P(SelCarTest, ConfirmingAnEmptyListGivesTheEmptyRecord)
{
    // No type code begins with 99, so the list is empty. Confirming still reports a selection,
    // with value 0 and owner -1, where a missed Validate leaves owner 0.
    SelCar& form = open({{QStringLiteral("类型"), QStringLiteral("99")}});
    ASSERT_TRUE(plates().isEmpty());
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(host.count("DoSelect"), 1);
    EXPECT_EQ(form.Value().toInt(), 0);
    EXPECT_EQ(form.Text(), QString());
    EXPECT_EQ(form.Objects()->property("l往来ID").toInt(), -1);
}

TEST_P(SelCarTest, SearchModes)
{
    // The steps below build on one another: the current row and the state of both boxes carry over
    // from one search to the next.
    open();
    QLineEdit* search = child<QLineEdit>("txtSearch");
    QCheckBox* filter = child<QCheckBox>("chkFilter");
    QCheckBox* whole = child<QCheckBox>("chkWhole");

    // Three search columns (plate, make, model): each in turn, beginnings of cells.
    search->setText(QStringLiteral("丰"));
    // No plate begins with 丰, so the search goes on to the make and finds 丰田 on vehicle 2.
    EXPECT_EQ(currentPlate(), QStringLiteral("浙A20002"));
    search->setText(QStringLiteral("浙b"));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙B30003")) << "letters compare case-blind";
    whole->click();
    search->setText(QStringLiteral("别"));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙B30003")) << "no whole cell matches: the row stays";
    search->setText(QStringLiteral("解放"));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙C70007"));
    // Cleared before filtering because the same box becomes the left-match box there; left ticked,
    // 000 would be looked for only at the beginnings of cells.
    whole->click();

    // Filtering: cells that hold the text, or (left-match box) begin with it.
    filter->click();
    EXPECT_EQ(whole->text(), QStringLiteral("左起字符匹配(&L)"));
    search->setText(QStringLiteral("000"));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A20002"), QStringLiteral("浙B30003"),
                                     QStringLiteral("浙C70007")}));
    search->setText(QStringLiteral("浙a"));
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙A10001"), QStringLiteral("浙A20002")}));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙A10001"));
    // Ticks the left match: 0001 stands inside 浙A10001 but at its end, so the row no longer
    // counts.
    whole->click();
    search->setText(QStringLiteral("0001"));
    EXPECT_TRUE(plates().isEmpty()) << "left match only";
    search->setText(QString());
    EXPECT_EQ(plates().size(), 4) << "an empty text shows every row";
    search->setText(QStringLiteral("大众"));
    filter->click();
    EXPECT_EQ(whole->text(), QStringLiteral("全字匹配(&A)"));
    EXPECT_EQ(plates().size(), 4) << "switching the filter off shows the hidden rows";
}

TEST_P(SelCarTest, TwoSearchColumnsLookInTheFirstOrTheCurrentColumn)
{
    ScriptedDialogs dialogs;
    // The answer is queued first because the key press below brings up the input dialog that takes
    // it.
    dialogs.answerInput(QStringLiteral("2;3"));
    SelCar& form = open();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.grid(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // An ASSERT, since every later step needs the search columns this dialog sets.
    ASSERT_EQ(dialogs.last().text, QStringLiteral("请输入欲查询的列(格式: 列1;列2;...列n):"));
    QLineEdit* search = child<QLineEdit>("txtSearch");
    child<QCheckBox>("chkWhole")->click();
    search->setText(QStringLiteral("别克"));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙B30003")) << "whole cells of the first search column (make)";
    child<QCheckBox>("chkWhole")->click();
    // Column 9 is not among the chosen 2 and 3, so finding 李娜 there shows that the search follows
    // the current column.
    form.grid()->setCol(9);
    search->setText(QStringLiteral("李"));
    EXPECT_EQ(currentPlate(), QStringLiteral("浙A20002")) << "beginnings in the current column (owner)";

    // The columns and the contact type go to the layout file with the next choice and come back
    // with the next Init.
    QComboBox* types = child<QComboBox>("cboType");
    types->setCurrentIndex(types->findText(QStringLiteral("  单位客户 ")));
    emit types->activated(types->currentIndex());
    search->clear();
    form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // This destroys the first picker, and form, types and search with it; the checks below fetch
    // the widgets again from the new one.
    open();
    EXPECT_EQ(child<QLineEdit>("txtCols")->text(), QStringLiteral("2;3"));
    EXPECT_EQ(child<QComboBox>("cboType")->currentText(), QStringLiteral("  单位客户 "));
    // The restored type must also narrow the list, not merely stand in the combo box.
    EXPECT_EQ(plates(), (QStringList{QStringLiteral("浙B30003")}));
}

TEST_P(SelCarTest, TextBeforeTheFirstRefreshStaysInTheSearchBox)
{
    // open() is no use here because it refreshes, and the point is the state before that: the text
    // is kept while the list has no rows.
    picker = std::make_unique<SelCar>();
    ASSERT_TRUE(picker->Init(&system(), SelCarAskingProgram, QString()));
    picker->setText(QStringLiteral("浙A2"));
    EXPECT_EQ(child<QLineEdit>("txtSearch")->text(), QStringLiteral("浙A2"));
    EXPECT_TRUE(plates().isEmpty());
}

TEST_P(SelCarTest, NewAndEditAskTheHostForTheCard)
{
    SelCar& form = open();
    QPushButton* add = form.findChild<QPushButton*>(QStringLiteral("cmdNew"));
    QPushButton* edit = form.findChild<QPushButton*>(QStringLiteral("cmdEdit"));
    EXPECT_FALSE(add->isHidden()) << "the administrator may add vehicles";
    add->click();
    QVariantList args = host.last("EditForm");
    // The arguments checked are the card's number, the vehicle's id (0 for a new one) and, last, 1
    // for adding or 2 for editing. The size is asserted first because at() must not go past the
    // end.
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args.at(0).toInt(), 200021);
    EXPECT_EQ(args.at(1).toInt(), 0);
    EXPECT_EQ(args.at(3).toInt(), 1);
    form.grid()->setRow(3);
    edit->click();
    args = host.last("EditForm");
    EXPECT_EQ(args.at(1).toInt(), 3);
    EXPECT_EQ(args.at(3).toInt(), 2);
}

TEST_P(SelCarTest, ThePickerServiceServesItUnderPdmcar)
{
    PickerService* service = system().Picker(QStringLiteral("pdmcar"));
    // Prepare has to succeed before the service is asked to validate; Selection() then gives the
    // record of the vehicle found.
    ASSERT_TRUE(service->Prepare(SelCarAskingProgram)) << service->lastError().toStdString();
    QString code;
    QString name;
    service->ValidateText(QString(), QString(), QString(), QStringLiteral("浙B30003"), code, name);
    EXPECT_EQ(code, QStringLiteral("3"));
    ASSERT_TRUE(service->Selection());
    EXPECT_EQ(service->Selection()->property("s公司名称").toString(), QStringLiteral("城东物流"));
}

// The picker's window opens at the picker's own size (within the screen, as the picker service
// opens it): at 1366x768 the clerk sees every column the list shows without scrolling sideways.
TEST_P(SelCarTest, ItsWindowShowsEveryColumnAt1366x768)
{
    SelCar& form = open();
    // At least the size hint, but at most 95% of the screen, which is 1298x730 after rounding.
    const QSize window = form.size().expandedTo(form.sizeHint()).boundedTo(QSize(1366, 768) * 0.95);
    form.resize(window);
    form.show();
    // Lets the pending layout and resize events run, so that the viewport has its real width when
    // it is measured.
    QApplication::processEvents();
    auto* view = form.grid()->findChild<ListGridView*>();
    ASSERT_NE(view, nullptr);
    // Column widths are in twips, 1440 to the inch, which makes 15 to a pixel at 96 dpi. The
    // division drops fractions, so a width of 1000 counts as 66 pixels.
    constexpr int TwipsPerPixel = 15;
    int columns = 0;
    for (int col = 0; col < form.grid()->Cols(); ++col) {
        if (!form.grid()->ColHidden(col))
            columns += form.grid()->ColWidth(col) / TwipsPerPixel;
    }
    EXPECT_LE(columns, view->viewport()->width()) << "window " << window.width() << "x" << window.height();
    // Says something only because the form is shown: in a hidden window no scroll bar is visible.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

// A TEST_P case runs only for a suite that is instantiated. The second suite inherits the fixture
// but not its tests, so each needs its own line.
GD_INSTANTIATE_DB_TEST(SelCarTest);
GD_INSTANTIATE_DB_TEST(SelCarLostDatabaseTest);

} // namespace
