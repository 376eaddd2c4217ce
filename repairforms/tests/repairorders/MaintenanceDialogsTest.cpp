/*
 * Drives two maintenance dialogs through their real widgets: one shows an item's history on a
 * vehicle and takes its next date, the other offers a vehicle's open items for ticking. SetUp
 * seeds products, repair orders, order lines and schedule rows, and the expected texts and ids in
 * the tests are read straight off those rows. A test passes its steps as a callback to a helper,
 * which initialises the dialog, registers the callback for the modal run, shows the dialog and
 * then collects the result through GetData. Changing a seeded row therefore changes what several
 * tests expect.
 */
#include "AccountSetFixture.h"
#include "Button2.h"
#include "DialogService.h"
#include "ListGridView.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"
#include "frmBY.h"
#include "frmBY_List.h"
#include "jqTxt_S.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

using DialogRows = QList<QStringList>;

// Vehicle 7 with two maintenances of the oil change (product 101) done 90 days apart, a done
// brake check (102), and three items open (two of them on vehicle 7); vehicle 8 has one of its own.
class MaintenanceDialogsTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before anything is inserted.
        if (HasFatalFailure())
            return;
        const QStringList statements{
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (101, 'BY001', '更换机油', '全合成')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (102, 'BY002', '检查刹车', '四轮')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 公里数) VALUES (50, 500005, 'WX001', 7, '10000')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 公里数) VALUES (51, 500005, 'WX002', 7, '15000')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 备注) VALUES (500, 50, 0, 101, '首保')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 备注) VALUES (510, 51, 0, 101, '')",
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 备注) VALUES (511, 51, 0, 102, '')",
            byRow(1, 7, 101, "1900-01-01", "", "2024-04-09", "2024-01-10", 500, 50, 1),
            byRow(2, 7, 101, "2024-01-10", "10000", "2024-04-09", "2024-04-09", 510, 51, 1),
            byRow(3, 7, 102, "2024-01-10", "10000", "2024-04-09", "2024-04-09", 511, 51, 1),
            byRow(4, 7, 101, "2024-04-09", "15000", "2024-07-08", "1900-01-01", 0, 0, 0),
            byRow(5, 8, 101, "2024-04-09", "3000", "2024-07-08", "1900-01-01", 0, 0, 0),
            byRow(6, 7, 102, "2024-04-09", "15000", "2030-01-01", "1900-01-01", 0, 0, 0),
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql));
    }

    static QString byRow(int id, int car, int item, const char* previous, const char* mileage, const char* due,
                         const char* done, int line, int order, int sign)
    {
        // The single-value arg calls fill %1 to %3, then the four-value call fills %4 to %7 in one
        // pass, and the last three fill %8 to %10. Each call takes the lowest markers left, so the
        // order of the calls must follow the column list.
        return QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 预计保养日期,"
                              " 实际保养日期, 汽修明细ID, 汽修ID, sign) VALUES (%1, %2, %3, '%4 00:00:00', '%5',"
                              " '%6 00:00:00', '%7 00:00:00', %8, %9, %10)")
            .arg(id)
            .arg(car)
            .arg(item)
            .arg(QLatin1String(previous), QLatin1String(mileage), QLatin1String(due), QLatin1String(done))
            .arg(line)
            .arg(order)
            .arg(sign);
    }

    // Reads from the given cell to the last row and column, hidden columns included. The list is
    // empty when fromRow is past the end, so calling first() on the result needs at least one row.
    static DialogRows cells(const VSFlexGrid* grid, int fromRow, int fromCol)
    {
        DialogRows rows;
        for (int r = fromRow; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = fromCol; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            rows << row;
        }
        return rows;
    }

    static void click(Button2* button)
    {
        // ASSERT returns from this helper alone; the calling test goes on with its next step.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void clickCell(VSFlexGrid* grid, int row, int col)
    {
        auto* view = grid->findChild<ListGridView*>();
        ASSERT_NE(view, nullptr);
        const QRect cell = view->cellRect(row, col);
        ASSERT_FALSE(cell.isEmpty()) << row << "," << col;
        // Item views take mouse input on their viewport, so the click is sent there and not to the
        // view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // Opens frmBY as the entry form does and, while it is up, runs `work` on it.
    std::pair<bool, QDate> nextDate(int car, int item, const QDate& shown, const std::function<void(frmBY*)>& work)
    {
        frmBY dialog;
        dialog.Ux_Init(&system(), car, item, shown);
        // The handler holds the dialog and the work by reference, so it is valid only during this
        // call, and it must be registered before showModal.
        m_dialogs.onModal([&](QWidget* window) {
            ASSERT_EQ(window, &dialog);
            work(&dialog);
        });
        DialogService::showModal(&dialog);
        // Seeded with true so that a refusal seen by a test must have been written by GetData.
        std::pair<bool, QDate> result{true, QDate()};
        dialog.GetData(&result.first, &result.second);
        return result;
    }

    std::pair<bool, QString> chosenItems(int car, const std::function<void(frmBY_List*)>& work)
    {
        frmBY_List dialog;
        dialog.Ux_Init(&system(), car);
        m_dialogs.onModal([&](QWidget* window) {
            ASSERT_EQ(window, &dialog);
            work(&dialog);
        });
        DialogService::showModal(&dialog);
        // The "-" is a value no test expects: a cancelled dialog has to overwrite it with an empty
        // string.
        std::pair<bool, QString> result{true, QStringLiteral("-")};
        dialog.GetData(&result.first, &result.second);
        return result;
    }

    ScriptedDialogs m_dialogs;
};

} // namespace

TEST_P(MaintenanceDialogsTest, TheHistoryOfTheItemOnTheVehicleShowsNewestFirstWithTheDaysBetween)
{
    nextDate(7, 101, QDate(1900, 1, 1), [&](frmBY* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保养"));
        VSFlexGrid* grid = dialog->grid();
        const int first = grid->FixedCols();
        EXPECT_EQ(cells(grid, 0, first).first(),
                  (QStringList{"间隔天数", "保养时间", "进厂里程", "项目编码", "项目名称", "工艺", "备注", "维修单号"}));
        // 2024-01-10 to 2024-04-09 is 21 + 29 + 31 + 9 = 90 days, 2024 being a leap year. The
        // mileages match the orders' 公里数 (15000 and 10000), not the previous mileage in the
        // schedule rows. The brake check and the open rows are absent.
        EXPECT_EQ(cells(grid, grid->FixedRows(), first),
                  (DialogRows{{"90", "2024-04-09", "15000", "BY001", "更换机油", "全合成", "", "WX002"},
                        {"", "2024-01-10", "10000", "BY001", "更换机油", "全合成", "首保", "WX001"}}))
            << "no previous maintenance, no days";
    });
    nextDate(8, 101, QDate(1900, 1, 1), [&](frmBY* dialog) {
        EXPECT_EQ(dialog->grid()->Rows(), dialog->grid()->FixedRows()) << "nothing done on vehicle 8 yet";
    });
}

TEST_P(MaintenanceDialogsTest, TheNextDateIsTakenFromTheBoxAndAnEmptyBoxClearsIt)
{
    const struct {
        const char* what;
        QDate shown;
        QString shownText;
        // A null QString, written {}, differs from the empty "": the first leaves the box alone,
        // the second empties it.
        QString typed;  // null: the box is left as shown
        // 0 saves, 1 cancels, and -1 closes the window without a button.
        int button;
        bool ok;
        QDate date;
    } cases[] = {
        {"no date shows nothing; 保存 gives no date", QDate(1900, 1, 1), "", {}, 0, true, QDate(1900, 1, 1)},
        {"the day after no date is none either", QDate(1900, 1, 2), "", {}, 0, true, QDate(1900, 1, 1)},
        {"a date is shown and kept", QDate(2025, 3, 1), "2025-03-01", {}, 0, true, QDate(2025, 3, 1)},
        {"a typed date", QDate(2025, 3, 1), "2025-03-01", "2025-06-30", 0, true, QDate(2025, 6, 30)},
        {"an emptied box", QDate(2025, 3, 1), "2025-03-01", "", 0, true, QDate(1900, 1, 1)},
        {"取消", QDate(2025, 3, 1), "2025-03-01", "2025-06-30", 1, false, QDate(1900, 1, 1)},
        {"the close box", QDate(2025, 3, 1), "2025-03-01", "2025-06-30", -1, false, QDate(1900, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ok, date] = nextDate(7, 101, c.shown, [&](frmBY* dialog) {
            EXPECT_EQ(dialog->dateBox()->Text(), c.shownText);
            if (!c.typed.isNull())
                dialog->dateBox()->setText(c.typed);
            if (c.button >= 0)
                click(dialog->button(c.button));
            else
                dialog->close();
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_EQ(ok, c.ok);
        // The date matters only after a save, so the date column of the cancelled and closed cases
        // is not compared.
        if (c.ok) {
            EXPECT_EQ(date, c.date);
        }
    }
}

TEST_P(MaintenanceDialogsTest, OpenItemsAreListedTickedAndTheTickedOnesAreReturned)
{
    const auto [ok, ids] = chosenItems(7, [&](frmBY_List* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择保养"));
        VSFlexGrid* grid = dialog->grid();
        EXPECT_EQ(cells(grid, 0, 0).first(),
                  (QStringList{"选择", "ID", "上次保养日期", "进厂里程", "保养提醒日期", "项目编码", "项目名称", "工艺"}));
        // Row 0 is the header, so data starts at row 1. Schedule rows 4 and 6 qualify; 1 to 3 are
        // done and 5 belongs to vehicle 8.
        EXPECT_EQ(cells(grid, 1, 0), (DialogRows{{"√", "4", "2024-04-09", "15000", "2024-07-08", "BY001", "更换机油", "全合成"},
                                           {"√", "6", "2024-04-09", "15000", "2030-01-01", "BY002", "检查刹车", "四轮"}}))
            << "every open item of the vehicle, due or not, in schedule order";
        EXPECT_TRUE(grid->ColHidden(1));
        EXPECT_TRUE(grid->ColHidden(7));
        EXPECT_EQ(grid->Col(), 2);

        // Row 1 is unticked and ticked again, then row 2 is unticked, which leaves only id 4 to
        // return.
        clickCell(grid, 1, 0);
        EXPECT_EQ(grid->TextMatrix(1, 0), QString());
        clickCell(grid, 2, 3);
        EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("√")) << "only the tick column toggles";
        clickCell(grid, 1, 0);
        EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("√"));
        clickCell(grid, 2, 0);
        click(dialog->command(0));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ids, QStringLiteral("4"));
    EXPECT_TRUE(m_dialogs.texts().filter(QStringLiteral("请选择")).isEmpty());

    // With the opening ticks untouched, both ids come back, joined by a comma in the order listed.
    const auto [all, allIds] = chosenItems(7, [&](frmBY_List* dialog) { click(dialog->command(0)); });
    EXPECT_TRUE(all);
    EXPECT_EQ(allIds, QStringLiteral("4,6"));
}

TEST_P(MaintenanceDialogsTest, NothingTickedIsRefusedAndTheDialogStaysOpen)
{
    const auto [ok, ids] = chosenItems(7, [&](frmBY_List* dialog) {
        // Command 4 clears every tick. The row count is checked first because the loop below would
        // pass on an empty list.
        click(dialog->command(4));
        EXPECT_EQ(cells(dialog->grid(), 1, 0).size(), 2);
        for (const QStringList& row : cells(dialog->grid(), 1, 0))
            EXPECT_EQ(row.first(), QString());
        click(dialog->command(0));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(m_dialogs.last().text, QStringLiteral("请选择要导入的项目!"));
        EXPECT_EQ(m_dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(m_dialogs.last().icon, DialogService::Information);
        // Command 2 ticks the rows again, so the empty result after command 1 comes from
        // cancelling, not from having nothing ticked.
        click(dialog->command(2));
        EXPECT_EQ(dialog->grid()->TextMatrix(2, 0), QStringLiteral("√"));
        click(dialog->command(1));
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(ids, QString());

    const auto [closed, none] = chosenItems(8, [&](frmBY_List* dialog) {
        // Reading starts at column 1 to leave out the tick; vehicle 8 has the single open row 5.
        EXPECT_EQ(cells(dialog->grid(), 1, 1), (DialogRows{{"5", "2024-04-09", "3000", "2024-07-08", "BY001", "更换机油", "全合成"}}));
        dialog->close();
    });
    EXPECT_FALSE(closed);
}

// TEST_P bodies run only once their suite is instantiated with parameters, which this line does.
GD_INSTANTIATE_DB_TEST(MaintenanceDialogsTest);
