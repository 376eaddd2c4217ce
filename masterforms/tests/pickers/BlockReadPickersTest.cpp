/*
 * Checks that pickers over long lists read their rows in blocks and still act as if the whole list
 * were there. SetUp writes Rows partners and Rows item lines, more than two first blocks of each,
 * and partners() and items() prepare the two services that offer them. The tests scroll to the
 * end, search for FarRow, and open a picker on FarRow's text. Show is called on the service looked
 * up again by name, so the preparing call has to come before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "Database.h"
#include "ListGridFetcher.h"
#include "ListPicker.h"
#include "PickerFixture.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"
#include "SearchBox.h"
#include "SelQxXM.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

namespace {

// More rows than the first block holds: the partner picker over customers C10001… and the
// repair-item picker over one order's item lines XM1001…, each in code order.
constexpr int Rows = ListGridFetcher::FirstBlock * 2 + 60;
// Equals two first blocks plus 53, so the row is still unread after the first block, and the 7
// rows behind it keep it from being simply the last one.
constexpr int FarRow = Rows - 7;  // well past the first block

// Appends 1000 + n to the prefix: row 1 gives C11001 for "C1" and XM1001 for "XM". The number
// keeps four digits up to n = 8999, so codes sorted as text stay in the order of n.
QString numbered(const char* prefix, int n)
{
    return QString::fromUtf8(prefix) + QString::number(1000 + n);
}

class BlockReadPickersTest : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here before rows are written.
        if (HasFatalFailure())
            return;
        // The category and the order that the products and item lines below refer to with ID 1.
        execAll({
            "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 对应科目编号) VALUES (1, '01', '维修项目', '5001')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (1, 500005, 'WX0001')",
        });
        // One transaction spans the three inserts of each row, so 3 × Rows statements are
        // committed once instead of one by one.
        ASSERT_TRUE(db().BeginTrans());
        for (int n = 1; n <= Rows; ++n) {
            SqlCommand partner = db().Command(QStringLiteral(
                "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 是否停用) VALUES (:id, 1, :code, :name, 0)"));
            partner.bind(QStringLiteral("id"), 100 + n)
                .bind(QStringLiteral("code"), numbered("C1", n))
                .bind(QStringLiteral("name"), numbered("客户", n));
            ASSERT_EQ(partner.Execute(), 1) << db().Errors().Description().toStdString();
            SqlCommand product = db().Command(QStringLiteral(
                "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称) VALUES (:id, 1, :code, :name)"));
            product.bind(QStringLiteral("id"), n).bind(QStringLiteral("code"), numbered("XM", n))
                .bind(QStringLiteral("name"), numbered("项目", n));
            ASSERT_EQ(product.Execute(), 1) << db().Errors().Description().toStdString();
            SqlCommand line = db().Command(QStringLiteral(
                "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                " VALUES (:id, 1, 0, :product, 1, 10, 10, 100, 10, '维修')"));
            // The line's own ID, 5000 + n, differs from the product ID n, so a test can tell which
            // of the two a picker hands back.
            line.bind(QStringLiteral("id"), 5000 + n).bind(QStringLiteral("product"), n);
            ASSERT_EQ(line.Execute(), 1) << db().Errors().Description().toStdString();
        }
        ASSERT_TRUE(db().CommitTrans());
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; callers assert
    // on the pointer, which is null when the service holds another kind of picker.
    ListPicker* partners()
    {
        auto* picker = dynamic_cast<ListPicker*>(prepared(QStringLiteral("pdmwldw"), {{QStringLiteral("属性"), 2}})->picker());
        EXPECT_TRUE(picker);
        return picker;
    }

    // QxID 1 is the order written in SetUp, to which every item line belongs.
    SelQxXM* items()
    {
        auto* picker = dynamic_cast<SelQxXM*>(prepared(QStringLiteral("pdmqxxm"), {{QStringLiteral("QxID"), 1}})->picker());
        EXPECT_TRUE(picker);
        return picker;
    }

    // Scrolls to the end of what is read and lets the next block come, until nothing is left.
    static QList<int> scrolledCounts(QScrollBar* bar, const std::function<int()>& count)
    {
        QList<int> counts{count()};
        // The limit of 20 steps ends the loop when no more rows arrive, so the caller's check on
        // the last count fails instead of the test hanging.
        for (int step = 0; step < 20 && counts.constLast() < Rows; ++step) {
            // The maximum is read anew at each step because it grows with the rows added by the
            // step before.
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            counts.append(count());
        }
        return counts;
    }
};

// The first screen comes from the first block; the rest comes block by block as the list is
// scrolled, each row once and in order.
TEST_P(BlockReadPickersTest, RowsPastTheFirstBlockComeAsTheListIsScrolled)
{
    ListPicker* picker = partners();
    ASSERT_TRUE(picker);
    picker->resize(480, 420);
    picker->show();
    ASSERT_TRUE(picker->Refresh());
    QApplication::processEvents();
    QTreeWidget* list = picker->list();
    // Fewer rows than Rows right after Refresh proves that the list was not read in one go;
    // without this the scrolling below would prove nothing.
    EXPECT_LT(list->topLevelItemCount(), Rows);
    EXPECT_TRUE(picker->canFetchMore());
    const QList<int> counts = scrolledCounts(list->verticalScrollBar(), [list] { return list->topLevelItemCount(); });
    EXPECT_EQ(counts.constLast(), Rows);
    EXPECT_FALSE(picker->canFetchMore());
    const QStringList shown = picker->visibleRows();
    ASSERT_EQ(shown.size(), Rows);
    // The bar after the code makes the whole first column match, not just its beginning, and
    // checking every position catches rows that are repeated, missing or out of order.
    for (int n = 1; n <= Rows; ++n)
        ASSERT_TRUE(shown.at(n - 1).startsWith(numbered("C1", n) + QLatin1Char('|'))) << shown.at(n - 1).toStdString();

    SelQxXM* lines = items();
    ASSERT_TRUE(lines);
    lines->resize(626, 441);
    lines->show();
    ASSERT_TRUE(lines->Refresh());
    QApplication::processEvents();
    VSFlexGrid* grid = lines->grid();
    // The grid counts its heading rows in Rows(), so FixedRows() is taken off before comparing
    // with the number of records.
    EXPECT_LT(grid->Rows() - grid->FixedRows(), Rows);
    // The label gives the full total even though the grid holds only part of the rows at this
    // point.
    EXPECT_EQ(lines->findChild<QLabel*>(QStringLiteral("LblCount"))->text(), QStringLiteral("共:%1条").arg(Rows));
    // Here the grid itself says when nothing is left, and moving its top row to the last one read
    // takes the place of the scroll bar.
    for (int step = 0; step < 20 && grid->canFetchMore(); ++step) {
        grid->setTopRow(grid->Rows() - 1);
        QApplication::processEvents();
    }
    ASSERT_EQ(grid->Rows() - grid->FixedRows(), Rows);
    EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, SelQxXM::ColCode), numbered("XM", Rows));
}

// A search reads the rows not read yet before it narrows the list, and the row it finds there
// is what 确定 hands back.
TEST_P(BlockReadPickersTest, ASearchFindsAndPicksARowNotReadYet)
{
    ASSERT_TRUE(partners());
    QString text;
    QVariant value;
    QStringList found;
    {
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) {
            auto* picker = window->findChild<ListPicker*>();
            ASSERT_TRUE(picker);
            // Checked before the search, so that FarRow is known to be found among rows not read
            // until then.
            EXPECT_TRUE(picker->canFetchMore());
            window->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(numbered("客户", FarRow));
            // Read straight after the text is set, with no events processed between, so the search
            // must have finished by the time setText returns.
            found = picker->visibleRows();
            window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        ASSERT_TRUE(system().Picker(QStringLiteral("pdmwldw"))->Show(QVariant(), QVariant(), text, value));
    }
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.constFirst().startsWith(numbered("C1", FarRow)));
    EXPECT_EQ(value.toLongLong(), 100 + FarRow);
    EXPECT_EQ(text, numbered("客户", FarRow));

    ASSERT_TRUE(items());
    {
        // The first script has gone out of scope by now, so only this one answers the second
        // window.
        ScriptedDialogs dialogs;
        dialogs.onModal([&](QWidget* window) {
            auto* picker = window->findChild<SelQxXM*>();
            ASSERT_TRUE(picker);
            EXPECT_TRUE(picker->grid()->canFetchMore());
            picker->grid()->setCol(SelQxXM::ColCode);
            picker->searchBox()->setText(numbered("XM", FarRow));
            // The search is started by emitting the signal after the text is set, unlike the
            // partner picker, where setting the text is enough.
            emit picker->searchBox()->Search(numbered("XM", FarRow), true);
            picker->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
        });
        ASSERT_TRUE(system().Picker(QStringLiteral("pdmqxxm"))->Show(QVariant(), QVariant(), text, value));
    }
    EXPECT_EQ(text, numbered("XM", FarRow));
    // For FarRow the value is the item line's ID, 5000 + FarRow, while the text is the item's
    // code; the partner picker gives the name as its text.
    EXPECT_EQ(value.toString(), QString::number(5000 + FarRow));
}

// A picker opened on the text of a box marks that row even when it lies past the first block,
// and 确定 hands that record back.
TEST_P(BlockReadPickersTest, TheRowOfTheBoxsTextIsMarkedThoughNotReadYet)
{
    ASSERT_TRUE(partners());
    // The text goes both ways: Show receives it as the box's content and may replace it with the
    // picked row's.
    QString text = numbered("客户", FarRow);
    QVariant value;
    QString current;
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget* window) {
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstRows"));
        ASSERT_TRUE(list && list->currentItem());
        current = list->currentItem()->text(0);
        // Nothing is searched or selected by the script, so the ID checked below can come only
        // from the row marked on opening.
        window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    ASSERT_TRUE(system().Picker(QStringLiteral("pdmwldw"))->Show(QVariant(), QVariant(), text, value));
    EXPECT_EQ(current, numbered("C1", FarRow));
    EXPECT_EQ(value.toLongLong(), 100 + FarRow);
}

GD_INSTANTIATE_DB_TEST(BlockReadPickersTest);

}  // namespace
