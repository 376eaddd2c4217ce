/*
 * Checks how a settlement gets its part lines from a repair order and the warehouse's
 * requisitions. The first two tests call JsSource directly with worked amounts and need no
 * database. The database tests write order lines, requisitions and the PJLy setting first, then
 * open the form on the audited order and read its grids. The last one follows line ids through
 * save, failed rebuild and successful rebuild, so its steps depend on their order.
 */
#include "JsAddFixture.h"

#include "JsSource.h"
#include "QxLines.h"

namespace {

class Js_AddLoadTest : public JsAddFixture
{
protected:
    // Settlement is named because its grids have positions of their own: the items' line id is
    // column 12 here and 14 on the repair order.
    const QxLines::Columns& columns(int kind) const { return QxLines::columnsOf(QxLines::Settlement, kind); }

    // Off is tested as the absence of the PJLy row, not as another value in it. The row is deleted
    // first in both cases, so repeated calls leave at most one.
    void drawnOnly(bool on)
    {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_billattribute WHERE ProgID=500013 AND attribute='PJLy'")));
        if (on) {
            // The key is the highest autoid plus one; COALESCE makes it 1 when the table is empty.
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text)"
                                            " SELECT COALESCE(MAX(autoid), 0) + 1, 500013, 'PJLy', '01', '配件来源', '1'"
                                            " FROM xt_billattribute")));
        }
    }
    // An audited requisition of the order (500012) with one part drawn without an order line.
    void requisition(qint64 id, qint64 product, const char* drawn, const char* planned, const char* amount,
                     const char* mark = "02")
    {
        // The header's 前置单据ID 2 ties the requisition to the audited order, while the 0 in the line
        // below says that no order line asked for the part.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, smark, 前置单据ID) VALUES (%1, 500012, 'LL%1', '%2', 2)")
                             .arg(id)
                             .arg(QLatin1String(mark))));
        // %1 stands twice, so the line's id equals its requisition's id and each requisition can
        // hold one line.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcdjmx (单据明细ID, 单据ID, 产品ID, 数量, 计划数量, 实际金额, 前置单据ID)"
                                        " VALUES (%1, %1, %2, %3, %4, %5, 0)")
                             .arg(id)
                             .arg(product)
                             .arg(QLatin1String(drawn), QLatin1String(planned), QLatin1String(amount))));
    }
};

// The part lines of a repair order as the settlement takes them, by PJLy and what was drawn.
TEST(JsSourceTest, APartLineIsTakenAsTheWarehouseGaveIt)
{
    // With 3 of 4 drawn and PJLy 1, the amount is 3 × 35 = 105 and the payable 90% of it, 94.5.
    // Without PJLy 1 the order's 4, 140 and 126 stay, and the drawn count decides only the store
    // flag.
    const struct {
        const char* what;
        bool drawnOnly;
        int drawn;
        const char* quantity;
        const char* amount;
        const char* payable;
        bool store;
    } table[] = {
        {"PJLy 1, all drawn", true, 4, "4", "140", "126", true},
        {"PJLy 1, drawn in part", true, 3, "3", "105", "94.5", true},
        {"other, something drawn", false, 3, "4", "140", "126", true},
        {"other, nothing drawn", false, 0, "4", "140", "126", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        JsSource::Line line;
        line.kind = QxLines::Parts;
        line.quantity = Quantity::whole(4);
        line.price = Money::leadingNumber(u"35");
        line.amount = Money::leadingNumber(u"140");
        line.percent = Quantity::whole(90);
        line.payable = Money::leadingNumber(u"126");
        // 三包 makes a line free when it is chosen in the grid, so a payable of 126 shows that
        // takePart leaves the nature alone.
        line.nature = QStringLiteral("三包");
        JsSource::takePart(line, row.drawnOnly, Quantity::whole(row.drawn));
        EXPECT_EQ(line.quantity.text(), QString::fromUtf8(row.quantity));
        EXPECT_EQ(line.price.text(), QStringLiteral("35"));
        EXPECT_EQ(line.amount.text(), QString::fromUtf8(row.amount));
        EXPECT_EQ(line.payable.text(), QString::fromUtf8(row.payable)) << "the order's nature is not applied again";
        EXPECT_EQ(line.drawn, Quantity::whole(row.drawn));
        EXPECT_EQ(line.store, row.store);
    }
}

// A part drawn on a requisition without an order line: net of what was returned (计划数量).
TEST(JsSourceTest, ARequisitionedPartIsNetOfItsReturns)
{
    // For 5 drawn, 2 returned and 100 in all, the price is 100 / 5 = 20 and the net 3 come to 60.
    // With nothing drawn there is no quantity to divide by, so the amount stays empty. When all 3
    // are returned, the price is expected as 0, not 30.
    const struct {
        int drawn;
        int planned;
        const char* amount;
        const char* quantity;
        const char* lineAmount;  // empty: left empty
        const char* price;
    } table[] = {
        {2, 0, "130", "2", "130", "65"},
        {5, 2, "100", "3", "60", "20"},
        {0, 1, "0", "-1", "", ""},
        {3, 3, "90", "0", "0", "0"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.drawn * 10 + row.planned);
        const JsSource::Line line =
            JsSource::requisitioned(15, Quantity::whole(row.drawn), Quantity::whole(row.planned), Money::leadingNumber(QString::fromUtf8(row.amount)));
        EXPECT_EQ(line.quantity.text(), QString::fromUtf8(row.quantity));
        EXPECT_EQ(line.hasAmount, *row.lineAmount != 0);
        if (line.hasAmount) {
            EXPECT_EQ(line.amount.text(), QString::fromUtf8(row.lineAmount));
            EXPECT_EQ(line.payable, line.amount);
            EXPECT_EQ(line.price.text(), QString::fromUtf8(row.price));
        }
        EXPECT_EQ(line.percent, Quantity::whole(100));
        EXPECT_EQ(line.nature, QStringLiteral("维修"));
        EXPECT_TRUE(line.store);
        EXPECT_EQ(line.drawn, Quantity::whole(row.drawn));
        EXPECT_EQ(line.sourceLine, 0);
    }
}

// The parts grid by PJLy: with 1 an order line with nothing drawn is left out; the parts drawn
// on audited requisitions without a line follow the order's lines.
TEST_P(Js_AddLoadTest, ThePartsGridHoldsWhatTheWarehouseGave)
{
    // The added order line asks for 4 and has 3 drawn (已领用数), so the two PJLy modes must give it
    // different quantities.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 已领用数)"
                                    " VALUES (50, 2, 1, 13, 4, 35, 140, 100, 140, '维修', 3)")));
    requisition(80, 15, "2", "0", "1300");
    // Mark 01 is a requisition not yet audited; its part must appear in neither mode.
    requisition(81, 16, "1", "0", "380", "01");
    // The demo's own part line has nothing drawn: it shows as quantity 1 with store 0 in the first
    // row and is gone in the second, where the added line falls from 4 to 3.
    const struct {
        bool drawnOnly;
        QStringList quantities;
        QStringList drawn;
        QStringList store;
    } table[] = {
        {false, {"1", "4", "2"}, {"0", "3", "2"}, {"0", "1", "1"}},
        {true, {"3", "2"}, {"3", "2"}, {"1", "1"}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.drawnOnly);
        // The setting is stored before the form is opened and filled, so it is in place whenever
        // the form reads it.
        drawnOnly(row.drawnOnly);
        open(0, AuditedOrder);
        ASSERT_TRUE(form->FileNew());
        const QxLines::Columns& c = columns(QxLines::Parts);
        EXPECT_EQ(column(QxLines::Parts, c.quantity), row.quantities);
        EXPECT_EQ(column(QxLines::Parts, c.drawn), row.drawn);
        EXPECT_EQ(column(QxLines::Parts, c.store), row.store);
        // The last row is the part from requisition 80: 1300 for 2 pieces gives the price 650.
        const int last = grid(QxLines::Parts)->Rows() - 1;
        EXPECT_EQ(cell(QxLines::Parts, last, c.sourceLine), QStringLiteral("0"));
        EXPECT_EQ(cell(QxLines::Parts, last, c.price), QStringLiteral("650"));
        EXPECT_EQ(cell(QxLines::Parts, last, c.percent), QStringLiteral("100"));
        EXPECT_EQ(cell(QxLines::Parts, last, c.nature), QStringLiteral("维修"));
        EXPECT_EQ(column(QxLines::Items, 1).size(), 1) << "the items grid keeps its own rows";
    }
}

// Rebuilding a saved settlement from its order replaces its lines at the next save; a rebuild that
// cannot read the order (none, or a failed read) leaves the saved lines shown and kept.
TEST_P(Js_AddLoadTest, AFailedRebuildKeepsTheSavedLines)
{
    open(0, AuditedOrder);
    ASSERT_TRUE(form->FileNew());
    show();
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    const qint64 id = form->GetID();
    const QString saved = QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 单据ID=%1").arg(id);
    // The lowest line id tells whether lines were kept or written anew: equal after a save means
    // the same rows, higher means they were replaced.
    const QString firstLine = QStringLiteral("SELECT MIN(单据明细ID) FROM qxjsmx WHERE 单据ID=%1").arg(id);
    const int before = count(firstLine);

    ASSERT_TRUE(form->FileEdit());
    EXPECT_FALSE(form->LoadDataQx(999)) << "no such order";
    // Renaming the table makes the requisition read fail; the name is put back before the save,
    // which must succeed.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE jxcdjmx RENAME TO jxcdjmx_away")));
    // Earlier events are cleared so that the one ErrMessage counted belongs to the failed read.
    host.clear();
    EXPECT_FALSE(form->LoadDataQx(AuditedOrder)) << "a failed read";
    EXPECT_EQ(events("ErrMessage").size(), 1);
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE jxcdjmx_away RENAME TO jxcdjmx")));
    EXPECT_EQ(column(QxLines::Parts, columns(QxLines::Parts).lineId).size(), 1);
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(count(saved), 3);
    EXPECT_EQ(count(firstLine), before) << "the same lines";

    ASSERT_TRUE(form->FileEdit());
    ASSERT_TRUE(form->LoadDataQx(AuditedOrder));
    // A rebuilt line has an empty id until it is saved, which sets it apart from a stored one.
    EXPECT_EQ(column(QxLines::Items, columns(QxLines::Items).lineId), QStringList{QString()}) << "new lines";
    ASSERT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(count(saved), 3);
    EXPECT_GT(count(firstLine), before) << "the old lines went with the save";
}

GD_INSTANTIATE_DB_TEST(Js_AddLoadTest);

} // namespace
