#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

#include <functional>

#include "AccountSetFixture.h"
#include "CardForm.h"
#include "CardFormSave.h"
#include "Database.h"
#include "Money.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <memory>

namespace {

// An order card that says only what it keeps where: a code, a total, a day, a flag, the maker
// (written when the order is new), a count of visits and a note (which a voucher's memo keeps too),
// and lines of an item and an amount. The program is the one value no box holds.
class DeclaredCard : public CardForm
{
public:
    static constexpr int Program = 900011;
    enum Col { ItemCol = 1, AmountCol = 2, IdCol = 3 };

    DeclaredCard() : CardForm(model(), nullptr)
    {
        auto* layout = new QGridLayout(this);
        const char* captions[] = {"代码", "合计", "日期", "制单人", "回访次数：", "备    注:"};
        for (int i = 0; i < 6; ++i) {
            boxes[i] = new jqTxt_S(this);
            boxes[i]->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
            boxes[i]->setCaption(QString::fromUtf8(captions[i]));
            layout->addWidget(boxes[i], i, 0);
        }
        flag = new QCheckBox(this);
        grid = new jqGrid(this);
        grid->setFormatString(QStringLiteral("行号|项目|金额|ID"));
        layout->addWidget(grid, 6, 0);
        using S = SavedColumn;
        addField(Field{boxes[0], QStringLiteral("code"), {}, Field::Text}.savedAs(QStringLiteral("code"), S::TrimmedText));
        addField(Field{boxes[1], QStringLiteral("total")}.savedAs(QStringLiteral("total"), S::Money));
        addField(Field{boxes[2]}.savedAs(QStringLiteral("day"), S::Date));
        addField(Field{boxes[3], QStringLiteral("maker")}.savedAs(QStringLiteral("maker"), S::TrimmedText, S::InsertOnly));
        addField(Field{flag, QStringLiteral("flag")}.savedAs(QStringLiteral("flag"), S::Flag));
        addField(Field{boxes[4], QStringLiteral("visits")}.savedAs(QStringLiteral("visits"), S::WholeNumber));
        addField(Field{boxes[5], QStringLiteral("note")}.savedAs(QStringLiteral("note"), S::Text).keptIn(QStringLiteral("gd_voucher.memo")));
        LineGrid lines{grid, IdCol, {}};
        lines.saved = {QStringLiteral("gd_order_line"), QStringLiteral("line_id"), QStringLiteral("order_id"), ItemCol,
                       {{ItemCol, {QStringLiteral("item"), S::TrimmedText}}, {AmountCol, {QStringLiteral("amount"), S::Money}}}};
        addLineGrid(lines);
    }

    static Model model()
    {
        Model m;
        m.table = QStringLiteral("gd_order");
        m.keyColumn = QStringLiteral("id");
        m.select = QStringLiteral("select id, code, total, maker, flag, visits, note from gd_order");
        m.formTitle = QStringLiteral("OrderAdd");
        m.libraryTitle = QStringLiteral("testforms");
        m.layoutName = QStringLiteral("DeclaredCard");
        m.versionColumn = QStringLiteral("rowver");
        return m;
    }

    void setLines(const QList<QPair<QString, QString>>& lines)
    {
        grid->Clear();
        grid->setRows(grid->FirstDataRow() + int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            grid->SetCell(grid->FirstDataRow() + i, ItemCol, lines.at(i).first);
            grid->SetCell(grid->FirstDataRow() + i, AmountCol, lines.at(i).second);
        }
    }
    // The row of a stored line goes, as the grid's row removal does.
    void removeStoredLine(int row)
    {
        lineRemoved(ValueConverter::ToId(grid->CellValue(row, IdCol)));
        grid->SetCell(row, ItemCol, QString());
    }
    void addLine(const QString& item, const QString& amount)
    {
        const int row = grid->Rows();
        grid->setRows(row + 1);
        grid->SetCell(row, ItemCol, item);
        grid->SetCell(row, AmountCol, amount);
    }

    jqTxt_S* boxes[6] = {};
    QCheckBox* flag = nullptr;
    jqGrid* grid = nullptr;

protected:
    void addRecordValues(RowValues& values, qint64, bool isNew) override
    {
        if (isNew)
            values.set(QStringLiteral("progid"), progId());
    }
    void showRecord(const Recordset&) override
    {
        grid->Clear();
        Recordset rs = database()->Command(QStringLiteral("select item, amount, line_id from gd_order_line"
                                                          " where order_id=:id order by line_id"))
                           .bind(QStringLiteral("id"), currentId())
                           .Recordset();
        fillLines(grid, rs, {QStringLiteral("item"), QStringLiteral("amount"), QStringLiteral("line_id")}, ItemCol);
    }
    bool deleteRecord(qint64, QStringList*, QString*) override { return false; }
};

class DeclaredSaveTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ASSERT_TRUE(exec(QStringLiteral("create table gd_order (id integer primary key, progid integer, code varchar(20),"
                                        " total numeric(18,4), day timestamp, maker varchar(20), flag integer,"
                                        " visits bigint, note text, rowver integer not null default 0)")));
        ASSERT_TRUE(exec(QStringLiteral("create table gd_voucher (memo varchar(8))")));
        // An amount of 1000 or more is refused by the table: the fault a test injects into one line.
        ASSERT_TRUE(exec(QStringLiteral("create table gd_order_line (line_id integer primary key, order_id integer not null,"
                                        " item varchar(20) not null, amount numeric(18,4) not null check (amount < 1000))")));
        card = std::make_unique<DeclaredCard>();
        ASSERT_TRUE(card->Init(&system(), DeclaredCard::Program, 0));
    }

    QString row(qint64 id)
    {
        Recordset rs = db().Command(QStringLiteral("select * from gd_order where id=:id")).bind(QStringLiteral("id"), id).Recordset();
        if (!rs.isValid() || rs.Eof())
            return QStringLiteral("none");
        auto text = [&rs](const char* column) { return ValueConverter::ToText(rs.Fields(QString::fromUtf8(column))); };
        return QStringList{text("progid"), text("code"), Money::fromVariant(rs.Fields(QStringLiteral("total"))).text(),
                           ValueConverter::toDateTime(rs.Fields(QStringLiteral("day"))).date().toString(Qt::ISODate),
                           text("maker"), text("flag")}
            .join(u'|');
    }
    QString lines(qint64 id)
    {
        Recordset rs = db().Command(QStringLiteral("select item, amount from gd_order_line where order_id=:id order by line_id"))
                           .bind(QStringLiteral("id"), id)
                           .Recordset();
        QStringList shown;
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
            shown << ValueConverter::ToText(rs.Fields(QStringLiteral("item"))) + u':'
                         + Money::fromVariant(rs.Fields(QStringLiteral("amount"))).text();
        return shown.join(u' ');
    }

    // A new order D01 with one line, filled further by `fill`, saved on a fresh card: whether it
    // was. It shows `refusal` and nothing else (empty: nothing), and a refused order leaves no row.
    bool saveNewOrder(ScriptedDialogs& dialogs, const QString& item, const QString& amount,
                      const std::function<void(DeclaredCard&)>& fill, const QString& refusal)
    {
        EXPECT_TRUE(exec(QStringLiteral("delete from gd_order_line")));
        EXPECT_TRUE(exec(QStringLiteral("delete from gd_order")));
        card = std::make_unique<DeclaredCard>();
        EXPECT_TRUE(card->Init(&system(), DeclaredCard::Program, 0));
        EXPECT_TRUE(card->FileNew());
        card->boxes[0]->setText(QStringLiteral("D01"));
        card->setLines({{item, amount}});
        fill(*card);
        const qsizetype before = dialogs.texts().size();
        const bool saved = card->FileSave();
        EXPECT_EQ(saved, refusal.isEmpty());
        EXPECT_EQ(dialogs.texts().mid(before), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (!saved) {
            EXPECT_EQ(db().Command(QStringLiteral("select count(*) from gd_order")).Scalar().toInt(), 0);
            EXPECT_EQ(db().Command(QStringLiteral("select count(*) from gd_order_line")).Scalar().toInt(), 0);
        }
        return saved;
    }

    std::unique_ptr<DeclaredCard> card;
};

// Insert, update with a line removed and one added, then a save whose third line the table
// refuses: that save leaves the order and its lines as the last one wrote them.
TEST_P(DeclaredSaveTest, TheRecordAndItsLinesAreWrittenFromTheDeclarationsInOneTransaction)
{
    DeclaredCard& form = *card;
    ASSERT_TRUE(form.FileNew());
    form.boxes[0]->setText(QStringLiteral(" D01 "));
    form.boxes[1]->setText(QStringLiteral("12.5"));
    form.boxes[3]->setText(QStringLiteral("甲"));
    form.flag->setChecked(true);
    form.setLines({{QStringLiteral("x"), QStringLiteral("1.25")}, {QStringLiteral("y"), QStringLiteral("2")}});
    ScriptedDialogs dialogs;
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(u'|').toStdString();
    const qint64 id = form.GetID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(row(id), QStringLiteral("900011|D01|12.5|1900-01-01|甲|1")) << "an empty date box is the no-date day";
    EXPECT_EQ(lines(id), QStringLiteral("x:1.25 y:2"));

    ASSERT_TRUE(form.FileEdit());
    form.boxes[0]->setText(QStringLiteral("D02"));
    form.boxes[2]->setText(QStringLiteral("2026-03-04"));
    form.boxes[3]->setText(QStringLiteral("乙"));
    form.flag->setChecked(false);
    form.removeStoredLine(form.grid->FirstDataRow());
    form.grid->SetCell(form.grid->FirstDataRow() + 1, DeclaredCard::AmountCol, QStringLiteral("20"));
    form.addLine(QStringLiteral("z"), QStringLiteral("3"));
    ASSERT_TRUE(form.FileSave()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(row(id), QStringLiteral("900011|D02|12.5|2026-03-04|甲|0")) << "the maker is written when the order is new";
    EXPECT_EQ(lines(id), QStringLiteral("y:20 z:3"));

    ASSERT_TRUE(form.FileEdit());
    form.boxes[0]->setText(QStringLiteral("D03"));
    form.removeStoredLine(form.grid->FirstDataRow() + 1);
    form.grid->SetCell(form.grid->FirstDataRow(), DeclaredCard::AmountCol, QStringLiteral("4"));
    form.addLine(QStringLiteral("v"), QStringLiteral("5"));
    form.addLine(QStringLiteral("w"), QStringLiteral("5000"));
    EXPECT_FALSE(form.FileSave());
    EXPECT_EQ(row(id), QStringLiteral("900011|D02|12.5|2026-03-04|甲|0"));
    EXPECT_EQ(lines(id), QStringLiteral("y:20 z:3")) << "the removal and the lines before the refused one went back too";
    EXPECT_EQ(db().Command(QStringLiteral("select count(*) from gd_order_line")).Scalar().toInt(), 2);
}

// An amount or a whole number beyond what its column keeps is refused before anything is
// written, naming the box or the line's cell; it is never stored clamped (922337203685477.5807)
// or cut to its first digits. The largest value that fits is kept exactly, and text that starts
// with no number still counts as 0.
TEST_P(DeclaredSaveTest, AValueBeyondItsColumnIsRefusedNamingTheBoxAndNothingIsSaved)
{
    const struct {
        int box;  // -1: the line's amount
        const char* typed;
        const char* shown;  // the refusal; empty: saved
        const char* stored;
    } cases[] = {
        {1, "99999999999999999999", "合计超出允许的范围，请修改后重试！", ""},
        {1, "-100000000000", "合计超出允许的范围，请修改后重试！", ""},
        {1, "1e20", "合计超出允许的范围，请修改后重试！", ""},
        {1, "99999999999.9999", "", "99999999999.9999"},
        {1, "abc", "", "0"},
        {4, "99999999999999999999", "回访次数超出允许的范围，请修改后重试！", ""},
        {4, "9223372036854775808", "回访次数超出允许的范围，请修改后重试！", ""},
        {4, "1234567890123456789次", "", "1234567890123456789"},
        {4, "三次", "", "0"},
        {-1, "99999999999999999999", "第1行金额超出允许的范围，请修改后重试！", ""},
    };
    ScriptedDialogs dialogs;
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.box) + " " + row.typed);
        const QString amount = row.box < 0 ? QString::fromLatin1(row.typed) : QStringLiteral("1");
        const auto fill = [&row](DeclaredCard& form) {
            if (row.box >= 0)
                form.boxes[row.box]->setText(QString::fromUtf8(row.typed));
        };
        if (!saveNewOrder(dialogs, QStringLiteral("x"), amount, fill, QString::fromUtf8(row.shown)))
            continue;
        const QString column = row.box == 1 ? QStringLiteral("total") : QStringLiteral("visits");
        const QVariant stored = db().Command(QStringLiteral("select %1 from gd_order").arg(column)).Scalar();
        EXPECT_EQ(row.box == 1 ? Money::fromVariant(stored).text() : QString::number(ValueConverter::ToId(stored)),
                  QString::fromLatin1(row.stored));
    }
}

// A text goes no further than its columns, whatever road it takes, on both backends alike (SQLite
// would keep a longer one, the server would refuse it in its own words): typing stops at the
// column's length, also in a box whose own limit is longer, and at a shorter column that keeps
// the text too; a longer text put in by code, or in a line's cell, is refused naming the box or
// the cell, and nothing is written. The length is counted as the column counts it: a character
// outside the basic plane is one, and typing stops between two characters a reader sees.
TEST_P(DeclaredSaveTest, ATextLongerThanItsColumnsIsStoppedOrRefusedNamingTheBox)
{
    enum Road { Typed, Filled };
    const QString twenty(20, QChar(0x7801));
    const QString nineteen(19, QChar(0x7801));
    const struct {
        int box;  // -1: the line's item
        int ownLimit;
        Road road;
        QString text;
        const char* shown;  // the refusal; empty: saved
        QString stored;
    } cases[] = {
        {0, 0, Typed, twenty + QStringLiteral("多出五个字"), "", twenty},
        {0, 100, Typed, twenty + QStringLiteral("多出五个字"), "", twenty},
        {0, 0, Filled, twenty + QStringLiteral("多"), "代码超出允许的长度（最多20个字符），请修改后重试！", {}},
        {0, 0, Filled, QStringLiteral(" ") + twenty + QStringLiteral(" "), "", twenty},
        {5, 0, Typed, QStringLiteral("一二三四五六七八九十"), "", QStringLiteral("一二三四五六七八")},
        {5, 0, Filled, QStringLiteral("一二三四五六七八"), "", QStringLiteral("一二三四五六七八")},
        {5, 0, Filled, QStringLiteral("一二三四五六七八九"), "备注超出允许的长度（最多8个字符），请修改后重试！", {}},
        {-1, 0, Filled, twenty + QStringLiteral("多"), "第1行项目超出允许的长度（最多20个字符），请修改后重试！", {}},
        {0, 0, Typed, nineteen + QStringLiteral("😀😀"), "", nineteen + QStringLiteral("😀")},
        {0, 0, Filled, QStringLiteral("𠮷").repeated(20), "", QStringLiteral("𠮷").repeated(20)},
        {0, 0, Filled, QStringLiteral("𠮷").repeated(21), "代码超出允许的长度（最多20个字符），请修改后重试！", {}},
        {5, 0, Typed, QStringLiteral("一二三四五六七e\u0301"), "", QStringLiteral("一二三四五六七")},
        {-1, 0, Filled, QStringLiteral("😀").repeated(20), "", QStringLiteral("😀").repeated(20)},
    };
    ScriptedDialogs dialogs;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        const auto fill = [&row](DeclaredCard& form) {
            if (row.box < 0)
                return;
            jqTxt_S* box = form.boxes[row.box];
            box->Setup()->setMaxLength(row.ownLimit);
            if (row.road == Typed) {
                box->editor()->selectAll();
                box->editor()->insert(row.text);
            } else {
                box->setText(row.text);
            }
        };
        if (!saveNewOrder(dialogs, row.box < 0 ? row.text : QStringLiteral("x"), QStringLiteral("1"), fill,
                          QString::fromUtf8(row.shown)))
            continue;
        const QString column = row.box < 0    ? QStringLiteral("item from gd_order_line")
                               : row.box == 0 ? QStringLiteral("code from gd_order")
                                              : QStringLiteral("note from gd_order");
        EXPECT_EQ(db().Command(QStringLiteral("select ") + column).Scalar().toString(), row.stored);
    }
}

// Lines whose ids come from the series of another table (one counter for several tables),
// with a quantity column and a value no cell holds (the period, added per line): a row with a
// blank item is no line, and a quantity beyond its column refuses the save naming the cell.
TEST_P(DeclaredSaveTest, LinesTakeIdsFromTheirSeriesAQuantityAndValuesNoCellHolds)
{
    ASSERT_TRUE(exec(QStringLiteral("create table gd_qty_line (line_id integer primary key, order_id integer not null,"
                                    " item varchar(20), qty numeric(18,4), period integer)")));
    // The series' table holds ids up to 100 already.
    ASSERT_TRUE(exec(QStringLiteral("create table gd_other_line (line_id integer primary key)")));
    ASSERT_TRUE(exec(QStringLiteral("insert into gd_other_line (line_id) values (100)")));
    jqGrid grid;
    grid.setFormatString(QStringLiteral("行号|项目|数量|ID"));
    const int first = grid.FirstDataRow();
    auto fill = [&grid, first](const QList<QPair<QString, QString>>& rows) {
        grid.Clear();
        grid.setRows(first + int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            grid.SetCell(first + i, 1, rows.at(i).first);
            grid.SetCell(first + i, 2, rows.at(i).second);
        }
    };
    SavedLines lines{.table = QStringLiteral("gd_qty_line"),
                     .keyColumn = QStringLiteral("line_id"),
                     .parentColumn = QStringLiteral("order_id"),
                     .lineColumn = 1,
                     .cells = {{1, {QStringLiteral("item"), SavedColumn::TrimmedText}},
                               {2, {QStringLiteral("qty"), SavedColumn::Quantity}}},
                     .idSeries = QStringLiteral("gd_other_line")};
    lines.lineValues = [first](RowValues& values, int row, bool) {
        values.set(QStringLiteral("period"), 202500 + row - first);
    };
    RecordHelper ids(&db());

    fill({{QStringLiteral(" a "), QStringLiteral("1.5")}, {QString(), QStringLiteral("9")}, {QStringLiteral("b"), QStringLiteral("2件")}});
    QString error;
    ASSERT_TRUE(CardFormSave::writeGridLines(db(), ids, lines, &grid, 3, 7, {}, &error)) << error.toStdString();
    Recordset rs = db().Command(QStringLiteral("select line_id, order_id, item, qty, period from gd_qty_line order by line_id"))
                       .Recordset();
    QStringList stored;
    for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
        stored << QStringList{ValueConverter::ToText(rs.Fields(0)), ValueConverter::ToText(rs.Fields(1)),
                              ValueConverter::ToText(rs.Fields(2)), Money::fromVariant(rs.Fields(3)).text(),
                              ValueConverter::ToText(rs.Fields(4))}
                      .join(u'|');
    EXPECT_EQ(stored, (QStringList{QStringLiteral("101|7|a|1.5|202500"), QStringLiteral("102|7|b|2|202502")}));
    qint64 next = 0;
    ASSERT_TRUE(ids.NewID(QStringLiteral("gd_other_line"), QStringLiteral("line_id"), next).isEmpty());
    EXPECT_EQ(next, 103) << "the two lines were taken from the series";

    fill({{QStringLiteral("c"), QStringLiteral("99999999999999999999")}});
    EXPECT_FALSE(CardFormSave::writeGridLines(db(), ids, lines, &grid, 3, 7, {}, &error));
    EXPECT_EQ(error, QStringLiteral("第1行数量超出允许的范围，请修改后重试！"));
    EXPECT_EQ(db().Command(QStringLiteral("select count(*) from gd_qty_line")).Scalar().toInt(), 2);
}

} // namespace

GD_INSTANTIATE_DB_TEST(DeclaredSaveTest);
