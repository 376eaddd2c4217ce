/*
 * Drives the vehicle reminder report against a test database. A fixture seeds two vehicles, each
 * test adds reminders, opens the report and reads its grid back as "plate/item" strings.
 * Processing goes through the modal window that cmdDeal opens, which a scripted handler fills in,
 * and the outcome is then read from t_zxmx as well as from the reloaded grid. Reminders have to be
 * in the database before open(), because that is where the grid is loaded.
 */
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "Car_Yj.h"
#include "DialogService.h"
#include "FrmCar_Yj.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "SelInner.h"
#include "VSFlexGrid.h"
#include "VehicleFixture.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// The report runs under the first number while the reminders it lists are filed under the second.
// sourceProgram() has to lead from one to the other, so addReminder is given YjCardProgram in
// these tests.
constexpr int ReportProgram = 200022;
constexpr int YjCardProgram = 200021;

// Holds the report under test and the host that records what it sends. Both vehicles belong to
// partner 1, so tests tell rows apart by plate and item and not by owner.
class Car_YjTest : public VehicleFixture
{
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the seeding below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        addPartner(1, QStringLiteral("C001"), QStringLiteral("张伟"), QStringLiteral("139001"));
        addVehicle(1, QStringLiteral("浙A10001"), 1);
        addVehicle(2, QStringLiteral("浙A20002"), 1);
    }

    // Builds a fresh report, replacing one from an earlier call, and loads it. The host is
    // attached before Init, so what the report sends while starting and loading is on record for
    // host.last().
    Car_Yj& open(int program = ReportProgram)
    {
        report = std::make_unique<Car_Yj>();
        host.watch(report.get());
        EXPECT_TRUE(report->Init(&system(), program));
        report->DoGetFormStatus(programFolder().filePath(QStringLiteral("selfbb/FrmAlert%1.txt").arg(program)));
        EXPECT_TRUE(report->Refresh());
        return *report;
    }

    // Reads the rows below the fixed header in display order, so comparing the result with a list
    // checks the sorting as well as the content. A row without a plate comes out as "/item".
    QStringList listed() const
    {
        QStringList rows;
        VSFlexGrid* grid = report->grid();
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            rows.append(grid->TextMatrix(row, Car_Yj::ColPlate) + QLatin1Char('/') + grid->TextMatrix(row, Car_Yj::ColItem));
        return rows;
    }
    // Takes grid row numbers, not positions in listed(). The header occupies row 0, so the first
    // reminder is row 1.
    void select(const QList<int>& rows)
    {
        for (int row : rows)
            report->grid()->setIsSelected(row, true);
    }
    // Processes the selected rows through the window, which the test fills in as a user would.
    void process(const std::function<void(FrmCar_Yj*)>& fill, ScriptedDialogs& dialogs)
    {
        // The handler has to be registered before the click, since it runs while the click is
        // opening the window. The ASSERT inside it leaves the lambda alone: with a window of
        // another type fill is skipped, and the test goes on to its own checks.
        dialogs.onModal([fill](QWidget* window) {
            auto* frm = qobject_cast<FrmCar_Yj*>(window);
            ASSERT_TRUE(frm);
            fill(frm);
        });
        report->findChild<QPushButton*>(QStringLiteral("cmdDeal"))->click();
    }
    static void clickProcess(FrmCar_Yj* window) { window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click(); }

    RecordingHost host;
    // Declared after host and therefore destroyed before it, so the host is still there while the
    // report goes away.
    std::unique_ptr<Car_Yj> report;
};

// The last argument of addReminder is the number of days of advance warning. A date is listed once
// today plus that number reaches it: 10 days ahead with a warning of 10 is in, 11 days ahead is
// out, and with a warning of 0 today is in and tomorrow is out.
TEST_P(Car_YjTest, ListsDueUnhandledDatesOfTheCardsRemindersOnly)
{
    const QDate today = QDate::currentDate();
    addReminder(1, YjCardProgram, 1, QStringLiteral("在预警期内"), today.addDays(10), 12, 10);
    addReminder(2, YjCardProgram, 1, QStringLiteral("还没到预警期"), today.addDays(11), 12, 10);
    addReminder(3, YjCardProgram, 1, QStringLiteral("今天到期"), today, 12, 0);
    addReminder(4, YjCardProgram, 2, QStringLiteral("明天到期"), today.addDays(1), 12, 0);
    addReminder(5, YjCardProgram, 2, QStringLiteral("早已过期"), QDate(2020, 1, 1), 12, 10);
    // 1900-01-01 is how a missing date is stored. Taken as a real date it would be long overdue,
    // so it needs to be left out explicitly.
    addReminder(6, YjCardProgram, 2, QStringLiteral("没有日期"), QDate(1900, 1, 1), 12, 10);
    addReminder(7, YjCardProgram, 2, QStringLiteral("已处理"), QDate(2020, 1, 1), 12, 10);
    exec(QStringLiteral("UPDATE t_zxmx SET 是否处理=1 WHERE 杂项ID=7"));
    addReminder(8, 500005, 2, QStringLiteral("别的程序"), QDate(2020, 1, 1), 12, 10);
    // No vehicle 99 exists. The reminder is still expected, with an empty plate that sorts before
    // the others, so the vehicle lookup must not drop reminders that find no match.
    addReminder(9, YjCardProgram, 99, QStringLiteral("车辆已删除"), QDate(2020, 1, 1), 12, 10);

    Car_Yj& form = open();
    EXPECT_EQ(form.sourceProgram(), YjCardProgram);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("/车辆已删除"), QStringLiteral("浙A10001/在预警期内"),
                                     QStringLiteral("浙A10001/今天到期"), QStringLiteral("浙A20002/早已过期")}))
        << listed().join(QLatin1Char(',')).toStdString();
    // Row 4 is the fourth listed reminder, because row 0 is the header.
    EXPECT_EQ(form.grid()->TextMatrix(4, Car_Yj::ColDue), QStringLiteral("2020-01-01"));
    EXPECT_EQ(form.grid()->TextMatrix(4, 5), QStringLiteral("张伟"));
    EXPECT_EQ(host.last("Message"), (QVariantList{QString()}));
}

// The new program row names the same class but sets no option pointing to a card. Reminder 5 is
// overdue and would appear under ReportProgram, yet here Init and Refresh still succeed and the
// list stays empty.
TEST_P(Car_YjTest, WithoutTheCardOptionNothingIsListed)
{
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES (200098, 101, '提醒', 'masterforms.Car_Yj')"));
    addReminder(5, YjCardProgram, 2, QStringLiteral("早已过期"), QDate(2020, 1, 1), 12, 10);
    open(200098);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_P(Car_YjTest, TheItemBoxFiltersByWhatIsTyped)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    addReminder(2, YjCardProgram, 2, QStringLiteral("保险"), QDate(2020, 1, 1), 12, 10);
    Car_Yj& form = open();
    QLineEdit* editor = form.findChild<jqTxt_S*>(QStringLiteral("txtItem"))->editor();
    // Chinese text reaches a line edit as an input method commit and not as key presses, so the
    // test sends that event itself.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("保险"));
    QApplication::sendEvent(editor, &commit);
    // IsValid() resolves the typed text, and the list is narrowed to 保险 by the time it returns.
    ASSERT_TRUE(form.findChild<jqTxt_S*>(QStringLiteral("txtItem"))->IsValid());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("浙A20002/保险")}));
    editor->clear();
    // Emptying the box brings both reminders back without another IsValid() call.
    EXPECT_EQ(listed().size(), 2);
    QInputMethodEvent other;
    // The quotes have to be matched as part of the item name. If they ended the text in the
    // condition, the or-part would hold for each row and both reminders would be listed.
    other.setCommitString(QStringLiteral("年检' or '1'='1"));
    QApplication::sendEvent(editor, &other);
    form.findChild<jqTxt_S*>(QStringLiteral("txtItem"))->IsValid();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_P(Car_YjTest, ProcessingWithNothingSelectedOnlySaysSo)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    open();
    ScriptedDialogs dialogs;
    report->findChild<QPushButton*>(QStringLiteral("cmdDeal"))->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有选择可处理的记录！"));
}

// Processing closes an open date and, if the row is to continue, inserts the date one cycle of
// months later. The three reminders cover a month-end date, a row told to stop and a cycle of 0,
// and the extra 2099 date shows that the window takes in more than the rows selected in the
// report.
TEST_P(Car_YjTest, ProcessingMarksTheDateAndSchedulesTheNextOne)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2021, 1, 31), 1, 10);
    addReminder(2, YjCardProgram, 2, QStringLiteral("保险"), QDate(2020, 6, 1), 12, 10);
    addReminder(3, YjCardProgram, 2, QStringLiteral("一次性"), QDate(2020, 3, 1), 0, 10);
    // A second open date of reminder 2 not yet due: it comes into the window too.
    exec(QStringLiteral("INSERT INTO t_zxmx (杂项ID, 日期) VALUES (2, '2099-06-01 00:00:00')"));
    open();
    // Three rows and not four: the 2099 date is open but outside its warning period, so the report
    // does not show it.
    ASSERT_EQ(listed().size(), 3);
    select({1, 2, 3});
    ScriptedDialogs dialogs;
    process([](FrmCar_Yj* window) {
        jqGrid* grid = window->grid();
        ASSERT_EQ(grid->CellValue(1, FrmCar_Yj::ColPlate).toString(), QStringLiteral("浙A10001"));
        // One month after 31 January 2021 is clamped to the last day of February, the 28th, and
        // does not run over into March.
        EXPECT_EQ(grid->CellValue(1, FrmCar_Yj::ColNext).toString(), QStringLiteral("2021-02-28"));
        EXPECT_EQ(grid->CellValue(1, FrmCar_Yj::ColContinue).toString(), QStringLiteral("1"));
        // The apostrophe is deliberate: the result text must arrive in the column unchanged, which
        // is compared after processing.
        grid->SetCell(1, FrmCar_Yj::ColResult, QStringLiteral("已年检，车主's 车"));
        // 保险: handled, but the reminder stops here.
        for (int row = 2; row < grid->Rows(); ++row) {
            if (grid->CellValue(row, FrmCar_Yj::ColItem).toString() == QStringLiteral("保险")
                && grid->CellValue(row, FrmCar_Yj::ColDue).toString() == QStringLiteral("2020-06-01"))
                grid->SetCell(row, FrmCar_Yj::ColContinue, QStringLiteral("0"));
        }
        clickProcess(window);
    }, dialogs);

    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select 处理结果 from t_zxmx where 杂项ID=1 and 是否处理=1")).toString(),
              QStringLiteral("已年检，车主's 车"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1 and 是否处理=0 and 日期=:d"),
                    {{QStringLiteral("d"), QDate(2021, 2, 28)}}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=2 and 日期=:d and 是否处理=1"),
                    {{QStringLiteral("d"), QDate(2020, 6, 1)}}), 1);
    // Twelve months after 2020-06-01 would be 2021-06-01. Its absence shows that the 0 set in
    // ColContinue stopped this row, while the 2099 row of the same reminder kept its 1 and moved
    // on to 2100.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=2 and 日期=:d"),
                    {{QStringLiteral("d"), QDate(2021, 6, 1)}}), 0) << "not continued";
    // Every open date in the window was processed: the one of 2099 too, and it goes on.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=2 and 日期=:d"),
                    {{QStringLiteral("d"), QDate(2100, 6, 1)}}), 1);
    // A cycle of 0 ends the reminder instead of bringing the same date back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=3")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=3 and 是否处理=0")), 0);
    // The row still listed is the new date 2021-02-28, which is itself past. The date in 2100 is
    // not due, and the other reminders have no open date left that is.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("浙A10001/年检")})) << "the report loads again";
}

// Processing has to check that a date is still open when it writes. Otherwise 2020-01-01 plus 12
// months would add a second 2021-01-01, giving three rows, and the result entered elsewhere would
// be overwritten.
TEST_P(Car_YjTest, ADateHandledMeanwhileIsNotScheduledAgain)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    open();
    select({1});
    ScriptedDialogs dialogs;
    process([this](FrmCar_Yj* window) {
        // Another workstation handles the date while the window is open.
        exec(QStringLiteral("UPDATE t_zxmx SET 是否处理=1, 处理结果='别处处理' WHERE 杂项ID=1"));
        exec(QStringLiteral("INSERT INTO t_zxmx (杂项ID, 日期) VALUES (1, '2021-01-01 00:00:00')"));
        clickProcess(window);
    }, dialogs);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 杂项ID=1")), 2);
    EXPECT_EQ(scalar(QStringLiteral("select 处理结果 from t_zxmx where 杂项ID=1 and 是否处理=1")).toString(),
              QStringLiteral("别处处理"));
}

// All selected rows are written as one unit. The next dates of the first two, 2021-01-01 and
// 2021-02-01, are acceptable and just the third is refused, so finding three unhandled rows
// afterwards proves that the earlier writes were undone too.
TEST_P(Car_YjTest, AFailureLeavesEveryRowAsItWas)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    addReminder(2, YjCardProgram, 1, QStringLiteral("保险"), QDate(2020, 2, 1), 12, 10);
    addReminder(3, YjCardProgram, 2, QStringLiteral("保养"), QDate(2020, 3, 1), 12, 10);
    // The third row's next date cannot be written.
    if (isPg())
        exec(QStringLiteral("ALTER TABLE t_zxmx ADD CONSTRAINT t_zxmx_test CHECK (日期 <> '2021-03-01 00:00:00')"));
    else
        exec(QStringLiteral("CREATE TRIGGER t_zxmx_test BEFORE INSERT ON t_zxmx WHEN NEW.日期 = '2021-03-01 00:00:00'"
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    open();
    select({1, 2, 3});
    ScriptedDialogs dialogs;
    bool stayedOpen = false;
    process([&stayedOpen](FrmCar_Yj* window) {
        clickProcess(window);
        // Read inside the handler, right after the click, while the window can still be asked. It
        // must stay open and unaccepted so that the entries are not lost.
        stayedOpen = window->isVisible() && window->result() != QDialog::Accepted;
    }, dialogs);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx where 是否处理=1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t_zxmx")), 3);
    EXPECT_EQ(listed().size(), 3);
}

TEST_P(Car_YjTest, PrintingHandsTheEditorTheListAsPrintData)
{
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    Car_Yj& form = open();
    EXPECT_TRUE(form.DoPrint(false));
    // DoPrint leaves its data in a file and ReturnPrintName gives the path. The content is checked
    // as UTF-8 for a plate from the list and for the report title.
    const QString file = form.ReturnPrintName();
    ASSERT_FALSE(file.isEmpty());
    QFile data(file);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(data.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("浙A10001")));
    EXPECT_TRUE(text.contains(QStringLiteral("车辆项目提醒")));
}

// The choices come from the card's item definitions and not from the reminders in use: 保养 is
// offered although no reminder here has it, and the item defined for program 500005 is not.
TEST_P(Car_YjTest, TheItemButtonOffersTheCardsReminderItemsAndFiltersOnTheChosenOne)
{
    exec(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption)"
                        " VALUES (50000501, 500005, '车辆预警项目', '01', '别的程序的项目')"));
    addReminder(1, YjCardProgram, 1, QStringLiteral("年检"), QDate(2020, 1, 1), 12, 10);
    addReminder(2, YjCardProgram, 2, QStringLiteral("保险"), QDate(2020, 1, 1), 12, 10);
    Car_Yj& form = open();
    jqTxt_S* item = form.findChild<jqTxt_S*>(QStringLiteral("txtItem"));
    QStringList offered;
    QString caption;
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget* window) {
        auto* picker = window->findChild<SelInner*>();
        ASSERT_NE(picker, nullptr);
        offered = picker->visibleRows();
        caption = picker->list()->headerItem()->text(0);
        // Index 1 is the second entry, 保险. Picking something other than the first shows that the
        // selection is used and not a default.
        picker->list()->setCurrentItem(picker->list()->topLevelItem(1));
        picker->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    item->findChild<QToolButton*>(QStringLiteral("helpButton"))->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("年检|01"), QStringLiteral("保险|02"), QStringLiteral("保养|03")}))
        << "the card's items, in their order";
    EXPECT_EQ(caption, QStringLiteral("预警项目"));
    EXPECT_EQ(item->Text(), QStringLiteral("保险"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("浙A20002/保险")}));
}

// TEST_P bodies do not run until they are instantiated. This runs them with the database
// parameters, and isPg() separates the cases where the SQL differs.
GD_INSTANTIATE_DB_TEST(Car_YjTest);

} // namespace
