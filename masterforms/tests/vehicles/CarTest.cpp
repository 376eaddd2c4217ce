#include "../FindFieldsCheck.h"
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "Car.h"
#include "Car_S.h"
#include "VSFlexGrid.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "GridCellTyping.h"
#include "ParameterCollection.h"
#include "RecordDelete.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "ListPicker.h"
#include "VehicleData.h"
#include "VehicleFixture.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// Chinese text reaches a line edit as an input method commits it.
void typeIntoEditor(QLineEdit* editor, const QString& text)
{
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    if (text.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
}

constexpr int CarCardProgram = 200021;
constexpr int CarListProgram = 200023;

// The find criteria of the editor's find dialog: set 1, one (value, field-and-operator) per row.
QVariant findCriteria(const QVariant& value, const QString& fieldAndOperator)
{
    return QVariantList{QVariantList{}, QVariantList{QVariantList{value, fieldAndOperator}}};
}

class CarTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("13900000001"));
        addPartner(2, QStringLiteral("C002"), QStringLiteral("李娜"), QStringLiteral("13900000002"));
    }

    // Opens the card as the editor does for a list that raised filenew or fileedit; without
    // fromList, as the menu or a picker opens it (no "lProgID").
    Car& open(int vehicleId = 0, bool fromList = true)
    {
        card = std::make_unique<Car>();
        host.watch(card.get());
        ParameterCollection parameters;
        if (fromList)
            parameters.Add(QStringLiteral("lProgID"), CarListProgram);
        card->setDesignParameters(&parameters);
        EXPECT_TRUE(card->Init(&system(), CarCardProgram, vehicleId));
        card->Refresh();
        card->DoGetFormStatus();
        return *card;
    }

    void type(int index, const QString& text)
    {
        typeIntoEditor(card->box(index)->editor(), text);
    }

    QString shownText(int index) const { return card->box(index)->Text(); }
    QString recordLabel() const { return card->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(); }

    RecordingHost host;
    std::unique_ptr<Car> card;
};

TEST_P(CarTest, NewVehicleIsSavedWithItsRemindersAndAnnounced)
{
    Car& form = open();
    ASSERT_TRUE(form.FileNew());
    EXPECT_EQ(recordLabel(), QStringLiteral("新建记录..."));
    jqGrid* grid = form.reminderGrid();
    ASSERT_GE(grid->Rows(), 4);
    EXPECT_EQ(grid->CellValue(1, 1).toString(), QStringLiteral("年检"));
    EXPECT_EQ(grid->CellValue(2, 1).toString(), QStringLiteral("保险"));
    EXPECT_EQ(grid->CellValue(3, 1).toString(), QStringLiteral("保养"));

    type(Car::BoxOwner, QStringLiteral("李娜"));
    type(Car::BoxPlate, QStringLiteral(" 浙A 11111 "));
    type(Car::BoxMake, QStringLiteral("丰田"));
    type(Car::BoxDriver, QStringLiteral("王司机"));
    grid->SetCell(1, 2, QStringLiteral("2027-03-31"));
    grid->SetCell(1, 3, QStringLiteral("12"));
    grid->SetCell(1, 4, QStringLiteral("10"));

    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const int id = form.GetID();
    ASSERT_GT(id, 0);
    const QVariantMap key{{QStringLiteral("id"), id}};
    EXPECT_EQ(scalar(QStringLiteral("select 车牌号 from pdmcar where ID=:id"), key).toString(), QStringLiteral("浙A11111"));
    EXPECT_EQ(scalar(QStringLiteral("select 往来ID from pdmcar where ID=:id"), key).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select 驾驶人姓名 from pdmcar where ID=:id"), key).toString(), QStringLiteral("王司机"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 前置单据=200021 and 前置单据ID=:id"), key), 3);
    EXPECT_EQ(scalar(QStringLiteral("select 提醒周期 from t_zx where 前置单据ID=:id and 摘要='年检'"), key).toInt(), 12);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 是否处理=0 and 杂项ID in (select 杂项ID from t_zx"
                                   " where 前置单据ID=:id)"), key), 3);
    EXPECT_EQ(scalar(QStringLiteral("select 制单人 from t_zx where 前置单据ID=:id and 摘要='年检'"), key).toString(),
              adminName());

    // The owner's phone comes with the owner; the card is read-only again and tells the list.
    EXPECT_EQ(shownText(Car::BoxOwnerPhone), QStringLiteral("13900000002"));
    EXPECT_FALSE(form.box(Car::BoxPlate)->isEnabled());
    EXPECT_FALSE(form.IsDirty());
    EXPECT_EQ(host.last("SendMessage"),
              (QVariantList{CarListProgram, int(FormMessageDocument), QString::number(id), 0}));
    EXPECT_EQ(form.reminderGrid()->CellValue(1, 2).toString(), QStringLiteral("2027-03-31"));
}

// Each refusal: what is typed, the message shown, and nothing written.
struct Refusal
{
    const char* name;
    const char* owner;
    QString plate;
    const char* message;
};

// A reminder's cycle is a count of months and its warning a count of days, kept as whole numbers:
// a fraction, a decimal comma, a count below zero or one past what the column keeps is refused in
// its cell with the column's text (it was stored rounded, clamped or as a warning after the date).
TEST_P(CarTest, AReminderCountIsAWholeNumberFromZero)
{
    Car& form = open();
    ASSERT_TRUE(form.FileNew());
    jqGrid* grid = form.reminderGrid();
    type(Car::BoxOwner, QStringLiteral("李娜"));
    type(Car::BoxPlate, QStringLiteral("浙A11111"));
    grid->SetCell(1, 2, QStringLiteral("2027-03-31"));
    grid->SetCell(1, 3, QStringLiteral("12"));
    grid->SetCell(1, 4, QStringLiteral("10"));
    const struct
    {
        int col;
        const char* typed;
    } refused[] = {{3, "1.5"}, {3, "-6"}, {3, "1,5"}, {3, "3000000000"}, {4, "-3"}, {4, "7.5"}, {4, "x"}};
    ScriptedDialogs dialogs;
    for (const auto& row : refused) {
        SCOPED_TRACE(row.typed);
        const qsizetype before = dialogs.texts().size();
        typeIntoCell(*grid, 1, row.col, QString::fromLatin1(row.typed));
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{row.col == 3 ? QStringLiteral("周期(月)输入的数字有误，请重新输入！")
                                                                       : QStringLiteral("预警天数输入的数字有误，请重新输入！")});
        EXPECT_EQ(grid->CellValue(1, row.col).toString(), row.col == 3 ? QStringLiteral("12") : QStringLiteral("10"));
        // The refused text stays in the cell's editor for the clerk to correct; Escape gives it up.
        for (QLineEdit* editor : grid->findChildren<QLineEdit*>(QStringLiteral("cellEditor"))) {
            if (!editor->isHidden())
                QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
    typeIntoCell(*grid, 1, 3, QStringLiteral("6"));
    typeIntoCell(*grid, 1, 4, QStringLiteral("0"));
    grid->Grid()->setFocus();

    // A count put into a cell by code is held to the same before anything is written.
    grid->SetCell(2, 4, QStringLiteral("-1"));
    qsizetype before = dialogs.texts().size();
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("预警天数输入的数字有误，请重新输入！")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 0);
    grid->SetCell(2, 4, QString());
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 摘要='年检' and 提醒周期=6 and 预警天数=0")), 1);
}

TEST_P(CarTest, SaveRefusesMissingOwnerOrPlateAndPlatesInUse)
{
    addVehicle(7, QStringLiteral("浙A00001"), 1);
    const Refusal refusals[] = {
        {"no plate", "张伟", QString(), "车牌号码不能为空，请修改后重试！"},
        {"blank plate", "张伟", QStringLiteral("   "), "车牌号码不能为空，请修改后重试！"},
        {"blanks and marks alone", "张伟", QStringLiteral("\uFEFF\u200B \u2060"), "车牌号码不能为空，请修改后重试！"},
        {"no owner", "", QStringLiteral("浙A22222"), "车主姓名不能为空，请修改后重试！"},
        {"21 characters", "张伟", QStringLiteral("浙A") + QString(19, QLatin1Char('2')), "车牌号不能超过20个字符,请检查!"},
        {"80 000 characters", "张伟", QString(80000, QLatin1Char('A')), "车牌号不能超过20个字符,请检查!"},
        {"plate in use, blanks around", "张伟", QStringLiteral(" 浙A00001 "), "车牌号已存在,请检查!"},
        {"plate in use, a blank inside", "张伟", QStringLiteral("浙A 00001"), "车牌号已存在,请检查!"},
        {"plate in use, other letter case", "张伟", QStringLiteral("浙a00001"), "车牌号已存在,请检查!"},
        {"plate in use, full-width blank", "张伟", QStringLiteral("浙A\u300000001"), "车牌号已存在,请检查!"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        Car& form = open();
        ASSERT_TRUE(form.FileNew());
        type(Car::BoxOwner, QString::fromUtf8(refusal.owner));
        type(Car::BoxPlate, refusal.plate);
        ScriptedDialogs dialogs;
        EXPECT_FALSE(form.FileSave());
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(refusal.message));
        EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 1);
        EXPECT_TRUE(form.box(Car::BoxPlate)->isEnabled()) << "the card stays in edit mode";
    }
}

TEST_P(CarTest, AReminderRowTheDatabaseRefusesIsReportedAsItStandsAndNothingIsSaved)
{
    Car& form = open();
    ASSERT_TRUE(form.FileNew());
    type(Car::BoxOwner, QStringLiteral("李娜"));
    type(Car::BoxPlate, QStringLiteral("浙A11111"));
    exec(QStringLiteral("DROP TABLE t_zxmx"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileSave());
    const QVariantList error = host.last("ErrMessage");
    ASSERT_EQ(error.size(), 3);
    EXPECT_FALSE(error.at(0).toString().isEmpty());
    EXPECT_FALSE(error.at(0).toString().startsWith(QStringLiteral("保存时出错："))) << error.at(0).toString().toStdString();
    EXPECT_EQ(error.at(1).toInt(), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx")), 0);
    EXPECT_TRUE(form.box(Car::BoxPlate)->isEnabled()) << "the card stays in edit mode";
}

TEST_P(CarTest, UnknownOwnerIsRefusedByItsBox)
{
    Car& form = open();
    ASSERT_TRUE(form.FileNew());
    type(Car::BoxOwner, QStringLiteral("不存在的车主"));
    type(Car::BoxPlate, QStringLiteral("浙A33333"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 0);
}

TEST_P(CarTest, EditKeepsColumnsTheCardHasNoBoxForAndAnnouncesTheChange)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    Car& form = open(5);
    ASSERT_EQ(form.GetID(), 5);
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("张伟"));
    EXPECT_EQ(shownText(Car::BoxOwnerPhone), QStringLiteral("13900000001"));

    ASSERT_TRUE(form.FileEdit());
    type(Car::BoxRemark, QStringLiteral("换过轮胎"));
    EXPECT_TRUE(form.IsDirty());
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(scalar(QStringLiteral("select 备注 from pdmcar where ID=5")).toString(), QStringLiteral("换过轮胎"));
    EXPECT_EQ(scalar(QStringLiteral("select 发动机号 from pdmcar where ID=5")).toString(), QStringLiteral("E浙A55555"));
    EXPECT_EQ(scalar(QStringLiteral("select 行驶里程 from pdmcar where ID=5")).toString(), QStringLiteral("1000"));
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{CarListProgram, int(FormMessageRecordChanged), QStringLiteral("5"), 0}));
}

TEST_P(CarTest, ACardNoListOpenedSpeaksAsTheCardSoAnOpenListFollowsIt)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    Car_S list;
    ASSERT_TRUE(list.Init(&system(), CarListProgram, 0));
    ASSERT_TRUE(list.Refresh());
    auto plates = [&list] {
        QStringList shown;
        for (int row = list.grid()->FixedRows(); row < list.grid()->Rows(); ++row)
            shown.append(list.grid()->TextMatrix(row, Car_S::ColPlate));
        return shown;
    };
    ASSERT_EQ(plates(), QStringList{QStringLiteral("浙A55555")});

    Car& form = open(0, false);
    // The host hands every SendMessage to every open form.
    QObject::connect(&form, &Car::SendMessage, &list,
                     [&list](int hWnd, int msg, const QString& wParam, const QVariant& lParam) {
                         list.PostMessage(hWnd, msg, wParam, lParam);
                     });
    ASSERT_TRUE(form.FileNew());
    type(Car::BoxOwner, QStringLiteral("李娜"));
    type(Car::BoxPlate, QStringLiteral("浙A11111"));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const int id = form.GetID();
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{CarCardProgram, int(FormMessageDocument), QString::number(id), 0}));
    EXPECT_TRUE(plates().contains(QStringLiteral("浙A11111")));

    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(form.FileDelete());
    EXPECT_EQ(host.last("SendMessage").value(0).toInt(), CarCardProgram);
    EXPECT_EQ(plates(), QStringList{QStringLiteral("浙A55555")});
}

TEST_P(CarTest, EditWithNothingShownIsRefused)
{
    Car& form = open();
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form.FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有具体的往来数据，不能编辑! "));
}

TEST_P(CarTest, CancelBringsBackTheVehicleShownBefore)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    Car& form = open();
    ASSERT_EQ(form.GetID(), 5);
    ASSERT_TRUE(form.FileNew());
    type(Car::BoxPlate, QStringLiteral("浙A99999"));
    ASSERT_TRUE(form.FileCancel());
    EXPECT_EQ(form.GetID(), 5);
    EXPECT_EQ(shownText(Car::BoxPlate), QStringLiteral("浙A55555"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 1);
}

TEST_P(CarTest, OpenedForOneVehicleShowsItFirstThenMovesOverAll)
{
    addVehicle(3, QStringLiteral("浙A00003"), 1);
    addVehicle(5, QStringLiteral("浙A00005"), 1);
    addVehicle(9, QStringLiteral("浙A00009"), 2);
    Car& form = open(5);
    EXPECT_EQ(form.GetID(), 5);
    EXPECT_EQ(recordLabel(), QStringLiteral("记录：1/1"));
    form.RecordTop();
    EXPECT_EQ(form.GetID(), 3);
    EXPECT_EQ(recordLabel(), QStringLiteral("记录：1/3"));
    form.RecordNext();
    EXPECT_EQ(form.GetID(), 5);
    form.RecordBottom();
    EXPECT_EQ(form.GetID(), 9);
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("李娜"));
    form.RecordNext();
    EXPECT_EQ(form.GetID(), 9) << "next from the last stays on the last";
    form.RecordPrevious();
    EXPECT_EQ(form.GetID(), 5);
    EXPECT_GE(host.count("FormRefreshed"), 6);
}

TEST_P(CarTest, ARefusedReadReportsTheDatabasesTextAsItStands)
{
    Car& form = open();
    exec(QStringLiteral("DROP TABLE pdmcar"));
    const QStringList steps = {QStringLiteral("navigation"), QStringLiteral("find")};
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        host.clear();
        if (step == QStringLiteral("find"))
            form.Find(findCriteria(QStringLiteral("浙A"), QStringLiteral("车牌号 like")));
        else
            form.RecordNext();
        const QVariantList error = host.last("ErrMessage");
        ASSERT_EQ(error.size(), 3);
        EXPECT_FALSE(error.at(0).toString().isEmpty());
        EXPECT_FALSE(error.at(0).toString().startsWith(QStringLiteral("CarAdd"))) << error.at(0).toString().toStdString();
        EXPECT_EQ(error.at(1).toInt(), 8);
    }
}

TEST_P(CarTest, FindTakesTypedValuesAsValuesOnly)
{
    addVehicle(3, QStringLiteral("浙A10003"), 1);
    addVehicle(5, QStringLiteral("浙B10005"), 1);
    addVehicle(9, QStringLiteral("浙B10009"), 2);
    Car& form = open();
    form.Find(findCriteria(QStringLiteral("浙B"), QStringLiteral("车牌号 like")));
    EXPECT_EQ(form.GetID(), 5);
    form.FindNext();
    EXPECT_EQ(form.GetID(), 9);
    form.FindNext();
    EXPECT_EQ(form.GetID(), 9) << "no further match leaves the card as it is";

    form.Find(findCriteria(QStringLiteral("李娜"), QStringLiteral("公司名称=")));
    EXPECT_EQ(form.GetID(), 9);

    // A quote in the value is a character to look for; a crafted field is refused.
    form.Find(findCriteria(QStringLiteral("x' or '1'='1"), QStringLiteral("车牌号=")));
    EXPECT_EQ(form.GetID(), 0);
    host.clear();
    form.Find(findCriteria(QStringLiteral("1"), QStringLiteral("1=1 or 车牌号=")));
    EXPECT_EQ(host.count("ErrMessage"), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 3);
}

TEST_P(CarTest, AFilterNarrowsNavigationAndFindUntilItIsLifted)
{
    addVehicle(3, QStringLiteral("浙A10003"), 1);
    addVehicle(5, QStringLiteral("浙B10005"), 1);
    addVehicle(9, QStringLiteral("浙B10009"), 2);
    Car& form = open();
    const QVariant filter = QVariantList{QVariantList{QVariantList{QStringLiteral("浙B"), QStringLiteral("车牌号 like")}},
                                         QVariantList{}};
    form.Filter(filter);
    EXPECT_EQ(form.GetID(), 9);
    form.RecordTop();
    EXPECT_EQ(form.GetID(), 5);
    EXPECT_EQ(recordLabel(), QStringLiteral("记录：1/2"));
    form.Find(findCriteria(QStringLiteral("浙A10003"), QStringLiteral("车牌号=")));
    EXPECT_EQ(form.GetID(), 0) << "outside the filter";

    form.Filter(QVariantList{QVariantList{QVariantList{QString(), QStringLiteral("车牌号 like")}}, QVariantList{}});
    form.RecordTop();
    EXPECT_EQ(form.GetID(), 3);
}

// The card counts its position in pdmcar, the owner being joined by its key; a filter, which may
// name the owner's columns, counts the whole select. Either way the label shows what a count over
// the select with the filter gives, after each move, a save and a delete.
TEST_P(CarTest, ThePositionIsTheSelectsCountAfterEveryMoveSaveAndDelete)
{
    struct PositionCase
    {
        const char* name;
        const char* value;      // the filter's value; null: no filter
        const char* criterion;  // the filter's field and operator
        const char* where;      // the same rows of the select, for the full count
    };
    const PositionCase cases[] = {
        {"no filter", nullptr, "", "1=1"},
        {"filter on the vehicle's column", "浙B", "车牌号 like", "车牌号 like '浙B%'"},
        {"filter on the joined owner", "张伟", "公司名称=", "公司名称 = '张伟'"},
        {"one row", "李娜", "公司名称=", "公司名称 = '李娜'"},
        {"empty result", "沪", "车牌号 like", "车牌号 like '沪%'"},
    };
    const QString select = QStringLiteral("select count(*) from (%1) v").arg(VehicleData::cardSelect());
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("delete from pdmcar")));
        addVehicle(3, QStringLiteral("浙A10003"), 1);
        addVehicle(5, QStringLiteral("浙B10005"), 1);
        addVehicle(7, QStringLiteral("浙B10007"), 1);
        addVehicle(9, QStringLiteral("浙B10009"), 2);
        Car& form = open();
        if (c.value)
            form.Filter(QVariantList{QVariantList{QVariantList{QString::fromUtf8(c.value), QString::fromUtf8(c.criterion)}},
                                     QVariantList{}});
        const QString where = QString::fromUtf8(c.where);
        const auto expected = [&]() {
            const qint64 id = form.GetID();
            if (id == 0)
                return QStringLiteral("记录：0/0");
            return QStringLiteral("记录：%1/%2")
                .arg(count(QStringLiteral("%1 where %2 and ID <= %3").arg(select, where).arg(id)))
                .arg(count(QStringLiteral("%1 where %2").arg(select, where)));
        };
        const struct {
            const char* what;
            bool (Car::*move)();
        } moves[] = {{"first", &Car::RecordTop}, {"next", &Car::RecordNext}, {"last", &Car::RecordBottom},
                     {"previous", &Car::RecordPrevious}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.what);
            (form.*move.move)();
            EXPECT_EQ(host.count("ErrMessage"), 0) << host.last("ErrMessage").value(0).toString().toStdString();
            EXPECT_EQ(recordLabel(), expected());
        }
        if (form.GetID() == 0)
            continue;
        ASSERT_TRUE(form.FileEdit());
        type(Car::BoxRemark, QStringLiteral("换过轮胎"));
        ScriptedDialogs dialogs;
        ASSERT_TRUE(form.FileSave());
        EXPECT_EQ(recordLabel(), expected()) << "saved";
        dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
        ASSERT_TRUE(form.FileDelete());
        EXPECT_EQ(recordLabel(), expected()) << "deleted";
        host.clear();
    }
}

TEST_P(CarTest, EveryFieldOfferedToTheFindDialogCanBeSearched)
{
    addVehicle(3, QStringLiteral("浙A10003"), 1);
    Car& form = open();
    EXPECT_FALSE(form.property("findFields").toList().isEmpty());
    EXPECT_EQ(failingFindFields(form), QStringList());
}

TEST_P(CarTest, DeleteRemovesTheVehicleAndOnlyItsOwnReminders)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    addVehicle(6, QStringLiteral("浙A66666"), 1);
    addReminder(1, CarCardProgram, 5, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    addReminder(2, CarCardProgram, 6, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    addReminder(3, 500005, 5, QStringLiteral("回访"), QDate(2027, 1, 1), 0, 0);  // another program's record 5
    Car& form = open(5);

    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    ASSERT_TRUE(form.FileDelete());
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("是否删除当前记录:"), QStringLiteral("是否删除当前记录:浙A55555")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=5")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID=1")), 0);
    EXPECT_EQ(host.last("ErrMessage"),
              (QVariantList{QStringLiteral("成功删除数据,车辆ID号=5"), 1, QStringLiteral("CarAdd")}));
    EXPECT_EQ(host.last("SendMessage"), (QVariantList{CarListProgram, int(FormMessageRecordDeleted), QStringLiteral("5"), 0}));
    EXPECT_EQ(form.GetID(), 6) << "the card moves on to the next vehicle";
}

TEST_P(CarTest, DeleteStopsAtNoAndAtVehiclesInUse)
{
    {
        Car& empty = open();
        ScriptedDialogs none;
        EXPECT_FALSE(empty.FileDelete());
        EXPECT_EQ(none.last().text, QStringLiteral("没有可删除的记录!"));
    }
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    Car& form = open(5);
    {
        ScriptedDialogs dialogs;
        dialogs.answer(DialogService::No);
        EXPECT_FALSE(form.FileDelete());
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    // A vehicle named by one quotation only is in use.
    addDocumentTable(QStringLiteral("qxbj"));
    exec(QStringLiteral("INSERT INTO qxbj (单据ID, 车牌ID) VALUES (1, 5)"));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    EXPECT_FALSE(form.FileDelete());
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{QStringLiteral("不能删除已启用的往来单位!"), 2, QStringLiteral("CarAdd")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=5")), 1);

}

// A delete whose question about the documents that name the vehicle the server cancels (its
// statement_timeout, an administrator) tells the clerk in the program's words that the check was
// stopped and nothing deleted, where "sCulterUse::" and the driver's English were shown; the
// driver's words go to the log, and the delete asked again goes through.
TEST_P(CarTest, ADeleteWhoseInUseQuestionTheServerCancelsSaysSoAndDeletesNothing)
{
    if (!isPg())
        GTEST_SKIP() << "the server's cancel";
    EXPECT_EQ(RecordDelete::cancelledText(),
              QStringLiteral("检查该记录是否已被单据使用时，数据库服务器中止了查询（超过了服务器规定的执行时间，或被管理员取消）："
                             "记录没有删除，请重新操作。"));
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    Car& form = open(5);
    deleteWhileTheQuestionIsCancelled([&form] { return form.FileDelete(); });
    EXPECT_EQ(host.last("ErrMessage"), (QVariantList{RecordDelete::cancelledText(), 8, QStringLiteral("CarAdd")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=5")), 1);

    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes).answer(DialogService::Yes);
    EXPECT_TRUE(form.FileDelete());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where ID=5")), 0);
}

TEST_P(CarTest, RemovingAReminderRowDeletesOnlyThatReminder)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    addVehicle(6, QStringLiteral("浙A66666"), 1);
    addReminder(1, CarCardProgram, 5, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    addReminder(2, CarCardProgram, 5, QStringLiteral("保险"), QDate(2027, 2, 1), 12, 10);
    addReminder(3, CarCardProgram, 6, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    Car& form = open(5);
    ASSERT_TRUE(form.FileEdit());
    jqGrid* grid = form.reminderGrid();
    ASSERT_EQ(grid->CellValue(1, 1).toString(), QStringLiteral("年检"));
    grid->setRow(1);
    grid->setCol(1);
    QTest::keyClick(grid->Grid(), Qt::Key_Delete);
    ASSERT_EQ(grid->CellValue(1, 1).toString(), QStringLiteral("保险"));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 杂项ID in (2, 3)")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID in (2, 3)")), 2);
}

TEST_P(CarTest, SavingTheCardKeepsWhatReminderProcessingRecorded)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1);
    addReminder(1, CarCardProgram, 5, QStringLiteral("年检"), QDate(2025, 1, 1), 12, 10);
    // Processed: the date is handled and the next one scheduled.
    exec(QStringLiteral("UPDATE t_zxmx SET 是否处理=1, 处理结果='已年检' WHERE 杂项ID=1"));
    exec(QStringLiteral("INSERT INTO t_zxmx (杂项ID, 日期) VALUES (1, '2026-01-01 00:00:00')"));
    Car& form = open(5);
    ASSERT_TRUE(form.FileEdit());
    type(Car::BoxRemark, QStringLiteral("改了备注"));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=0")), 1);

    // A new due date replaces the open date and keeps the handled one.
    ASSERT_TRUE(form.FileEdit());
    form.reminderGrid()->SetCell(1, 2, QStringLiteral("2026-06-30"));
    ASSERT_TRUE(form.FileSave());
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=0")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=0 and 日期=:d"),
                    {{QStringLiteral("d"), QDate(2026, 6, 30)}}), 1);
}

TEST_P(CarTest, NewWithDataReferenceCopiesTheShownVehicle)
{
    addVehicle(5, QStringLiteral("浙A55555"), 1, QStringLiteral("别克"));
    exec(QStringLiteral("UPDATE pdmcar SET 驾驶人姓名='老周' WHERE ID=5"));
    addReminder(1, CarCardProgram, 5, QStringLiteral("年检"), QDate(2027, 1, 1), 12, 10);
    Car& form = open(5);
    form.findChild<QCheckBox*>(QStringLiteral("chk"))->setChecked(true);
    ASSERT_TRUE(form.FileNew());
    EXPECT_EQ(form.GetID(), 0);
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("张伟"));
    EXPECT_EQ(shownText(Car::BoxMake), QStringLiteral("别克"));
    EXPECT_EQ(shownText(Car::BoxDriver), QStringLiteral("老周"));
    EXPECT_EQ(form.reminderGrid()->CellValue(1, 1).toString(), QStringLiteral("年检"));
    EXPECT_EQ(form.reminderGrid()->CellValue(1, 2).toString(), QString());
    EXPECT_EQ(form.reminderGrid()->CellValue(1, 5).toString(), QString());

    type(Car::BoxPlate, QStringLiteral("浙A55556"));
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 往来ID=1 and 车名='别克'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zx where 前置单据ID=5")), 1) << "the original keeps its reminders";
}

TEST_P(CarTest, ReminderColumnWidthsComeBackFromTheCardsLayoutFile)
{
    Car& form = open();
    form.reminderGrid()->setColWidth(1, 3000);
    form.DoSaveFormStatus();
    const QString file = programFolder().filePath(QStringLiteral("selfbb/Car200021.txt"));
    ASSERT_TRUE(QFile::exists(file));
    Car& again = open();
    EXPECT_EQ(again.reminderGrid()->ColWidth(1), 3000);
}

// What a picker offered when a box's "…" button opened it; `choose` is the text typed into its
// search box before 确定, or nothing to cancel.
struct Offer
{
    QStringList rows;
    bool emptyNoticeShown = false;
    bool okEnabled = false;
};

Offer pickThrough(jqTxt_S* box, const QString& pickerName, const QString& choose)
{
    Offer offer;
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget* window) {
        auto* picker = window->findChild<ListPicker*>(pickerName);
        ASSERT_NE(picker, nullptr);
        offer.rows = picker->visibleRows();
        offer.emptyNoticeShown = picker->findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisibleTo(picker);
        auto* ok = picker->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        offer.okEnabled = ok->isEnabled();
        if (choose.isEmpty()) {
            picker->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            return;
        }
        picker->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(choose);
        ok->click();
    });
    box->findChild<QToolButton*>(QStringLiteral("helpButton"))->click();
    return offer;
}

TEST_P(CarTest, TheOwnerButtonOffersActiveCustomersAtLeafTypesAndTakesThePhone)
{
    // 张伟 stays at 客户, which now has a sub-type: no partner is filed there any more.
    addCustomerSubType(4, QStringLiteral("个人客户"), QStringLiteral("0101"));
    exec(QStringLiteral("UPDATE pdmwldw SET 联系类型ID=4 WHERE 往来ID=2"));
    addPartner(3, QStringLiteral("C003"), QStringLiteral("王强"), QStringLiteral("13900000003"), 4);
    addPartner(4, QStringLiteral("C004"), QStringLiteral("停用客户"), QString(), 4, true);
    addPartner(11, QStringLiteral("S001"), QStringLiteral("华南汽配"), QStringLiteral("0571"), 2);

    Car& form = open();
    ASSERT_TRUE(form.FileNew());
    const Offer offer = pickThrough(form.box(Car::BoxOwner), QStringLiteral("SelWldw"), QStringLiteral("王"));
    EXPECT_EQ(offer.rows, (QStringList{QStringLiteral("C002|李娜|联系人C002|13900000002|地址C002|个人客户"),
                                       QStringLiteral("C003|王强|联系人C003|13900000003|地址C003|个人客户")}));
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("王强"));
    EXPECT_EQ(form.box(Car::BoxOwner)->Value().toInt(), 3);
    EXPECT_EQ(shownText(Car::BoxOwnerPhone), QStringLiteral("13900000003"));
    EXPECT_TRUE(form.IsDirty());

    // Cancelled, the box keeps its owner.
    pickThrough(form.box(Car::BoxOwner), QStringLiteral("SelWldw"), QString());
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("王强"));

    // Typed, a name or code of an offered partner is taken with its phone; any other is refused.
    ScriptedDialogs dialogs;
    type(Car::BoxOwner, QStringLiteral("C002"));
    EXPECT_TRUE(form.box(Car::BoxOwner)->IsValid());
    EXPECT_EQ(shownText(Car::BoxOwner), QStringLiteral("李娜"));
    EXPECT_EQ(form.box(Car::BoxOwner)->Value().toInt(), 2);
    EXPECT_EQ(shownText(Car::BoxOwnerPhone), QStringLiteral("13900000002"));
    for (const QString& refused : {QStringLiteral("张伟"), QStringLiteral("华南汽配"), QStringLiteral("停用客户")}) {
        type(Car::BoxOwner, refused);
        EXPECT_FALSE(form.box(Car::BoxOwner)->IsValid()) << refused.toStdString();
    }
    EXPECT_EQ(dialogs.shown().size(), 3) << "each refusal is said";
}

TEST_P(CarTest, DictionaryBoxesOfferTheirKindAndKeepUnknownTextAsTyped)
{
    addDictionaryEntry(21, QStringLiteral("颜色"), QStringLiteral("01"), QStringLiteral("白色"));
    addDictionaryEntry(22, QStringLiteral("颜色"), QStringLiteral("02"), QStringLiteral("黑色"));
    addDictionaryEntry(1, QStringLiteral("车名"), QStringLiteral("01"), QStringLiteral("大众"));
    Car& form = open();
    ASSERT_TRUE(form.FileNew());

    const Offer colours = pickThrough(form.box(Car::BoxColour), QStringLiteral("SelSjzd"), QStringLiteral("黑"));
    EXPECT_EQ(colours.rows, (QStringList{QStringLiteral("01|白色"), QStringLiteral("02|黑色")}));
    EXPECT_EQ(shownText(Car::BoxColour), QStringLiteral("黑色"));

    // A kind with no entries opens and says so; nothing can be chosen and the box stays as it is.
    type(Car::BoxType, QStringLiteral("越野车"));
    const Offer types = pickThrough(form.box(Car::BoxType), QStringLiteral("SelSjzd"), QString());
    EXPECT_TRUE(types.rows.isEmpty());
    EXPECT_TRUE(types.emptyNoticeShown);
    EXPECT_FALSE(types.okEnabled);
    EXPECT_EQ(shownText(Car::BoxType), QStringLiteral("越野车"));

    ScriptedDialogs dialogs;
    struct Typed
    {
        int box;
        QString text;
        QString shown;
    };
    for (const Typed& typed : {Typed{Car::BoxColour, QStringLiteral("01"), QStringLiteral("白色")},
                               Typed{Car::BoxColour, QStringLiteral("黑色"), QStringLiteral("黑色")},
                               Typed{Car::BoxColour, QStringLiteral("大众"), QStringLiteral("大众")},
                               Typed{Car::BoxMake, QStringLiteral("01"), QStringLiteral("大众")},
                               Typed{Car::BoxMake, QStringLiteral("红旗"), QStringLiteral("红旗")}}) {
        type(typed.box, typed.text);
        EXPECT_TRUE(form.box(typed.box)->IsValid());
        EXPECT_EQ(shownText(typed.box), typed.shown) << typed.text.toStdString();
    }
    type(Car::BoxOwner, QStringLiteral("张伟"));
    type(Car::BoxPlate, QStringLiteral("浙A77777"));
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select 车名 from pdmcar where 车牌号='浙A77777'")).toString(), QStringLiteral("红旗"));
    EXPECT_EQ(scalar(QStringLiteral("select 车辆类型 from pdmcar where 车牌号='浙A77777'")).toString(), QStringLiteral("越野车"));
}

GD_INSTANTIATE_DB_TEST(CarTest);

} // namespace
