#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "AccountSetFixture.h"
#include "CardForm.h"
#include "ClassRegistry.h"
#include "GridCellTyping.h"
#include "GridColumnSetup.h"
#include "IPickerUI.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ScriptedDialogs.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <memory>

namespace {

// A picker that knows three parts by code and hands back the chosen one as a record whose fields
// are properties, as the pickers of the master data do. A test chooses in place of the user.
class PartsPicker : public QWidget, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    static inline PartsPicker* last = nullptr;

    PartsPicker()
    {
        m_parameters = new PickerParameters(this);
        last = this;
    }
    ~PartsPicker() override
    {
        if (last == this)
            last = nullptr;
    }

    bool Init(SystemObject*, int, const QString&) override { return true; }
    void Clear() override {}
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override { return m_parameters; }
    void setParameters(PickerParameters* RHS) override { m_parameters = RHS; }
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override { m_text = RHS; }
    QObject* Objects() override { return m_record; }
    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& code,
                  QString& name) override
    {
        take(psText);
        code = m_record ? m_value.toString() : QStringLiteral("0");
        name = m_record ? m_text : QString();
        return false;
    }

    void choose(const QString& code)
    {
        take(code);
        emit DoSelect();
    }
    void cancel() { emit DoCancel(); }
    QString parameter(const QString& name) const
    {
        return m_parameters->Exists(name) ? m_parameters->Item(name)->Value().toString() : QString();
    }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    void take(const QString& code)
    {
        static const struct { const char* code; qint64 id; const char* name; const char* unit; } Parts[] = {
            {"P01", 101, "机油滤清器", "个"}, {"P02", 102, "刹车片", "套"}, {"P03", 103, "火花塞", "支"}};
        m_record = nullptr;
        m_value = QVariant();
        m_text.clear();
        for (const auto& part : Parts) {
            if (code.trimmed() != QLatin1String(part.code))
                continue;
            m_record = new QObject(this);
            m_record->setProperty("l产品ID", part.id);
            m_record->setProperty("s物品编码", QString::fromUtf8(part.code));
            m_record->setProperty("s物品名称", QString::fromUtf8(part.name));
            m_record->setProperty("s单位", QString::fromUtf8(part.unit));
            m_value = part.id;
            m_text = QString::fromUtf8(part.code);
        }
    }

    PickerParameters* m_parameters = nullptr;
    QObject* m_record = nullptr;
    QVariant m_value;
    QString m_text;
};

// A card whose first box picks a part and fills the part's name and unit into the next two boxes,
// and whose lines pick a part in the code column and fill the name and unit columns.
class PartCard : public CardForm
{
public:
    enum { BoxPart, BoxName, BoxUnit };
    enum { ColNo, ColCode, ColName, ColUnit, ColId };

    PartCard() : CardForm(model(), nullptr)
    {
        auto* layout = new QGridLayout(this);
        for (int i = 0; i < 3; ++i) {
            m_boxes[i] = new jqTxt_S(this);
            m_boxes[i]->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
            layout->addWidget(m_boxes[i], i, 0);
        }
        m_boxes[BoxPart]->setCaption(QStringLiteral("配件"));
        m_grid = new jqGrid(this);
        m_grid->setObjectName(QStringLiteral("jqGrid"));
        m_grid->setFormatString(QStringLiteral("序号|代码|名称|单位|ID"));
        m_grid->setRowNumbers(true);
        m_grid->ColumnSetupOf(ColCode)->setLookup(true);
        m_grid->ColumnSetupOf(ColUnit)->setLookup(true);
        layout->addWidget(m_grid, 3, 0);

        const PickerField parts{.name = QStringLiteral("gd_parts"),
                                .parameters = {{QStringLiteral("kind"), QStringLiteral("5051")}},
                                .moreParameters = [this] { return QVariantMap{{QStringLiteral("stage"), stage}}; },
                                .typed = PickerField::IdWhenFound};
        PickerField boxParts = parts;
        boxParts.fills = {{BoxName, QStringLiteral("s物品名称")}, {BoxUnit, QStringLiteral("s单位")}};
        addField(Field{m_boxes[BoxPart], QStringLiteral("part"), QStringLiteral("part_id")}.pickedBy(boxParts));
        addField({m_boxes[BoxName], QStringLiteral("name")});
        addField({m_boxes[BoxUnit], QStringLiteral("unit")});
        PickerField lineParts = parts;
        lineParts.fills = {{ColName, QStringLiteral("s物品名称")}, {ColUnit, QStringLiteral("s单位")}};
        addLineGrid({.grid = m_grid, .idColumn = ColId, .dictionaryColumns = {{ColUnit, QStringLiteral("单位")}},
                     .pickerColumns = {{ColCode, lineParts}}});
    }

    static Model model()
    {
        Model m;
        m.table = QStringLiteral("gd_part_card");
        m.keyColumn = QStringLiteral("id");
        m.select = QStringLiteral("select id, part, part_id, name, unit from gd_part_card");
        m.formTitle = QStringLiteral("PartAdd");
        m.libraryTitle = QStringLiteral("testforms");
        m.layoutName = QStringLiteral("PartCard");
        m.tellsLists = false;
        return m;
    }

    jqTxt_S* partBox(int index) const { return m_boxes[index]; }
    jqGrid* grid() const { return m_grid; }
    QString stage = QStringLiteral("first");

protected:
    bool deleteRecord(qint64, QStringList*, QString*) override { return false; }

private:
    jqTxt_S* m_boxes[3] = {};
    jqGrid* m_grid = nullptr;
};

class PickerFieldTest : public AccountSetFixture
{
protected:
    static constexpr int Program = 900010;
    const QString classId = QStringLiteral("formtests.PartsPicker");

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        ASSERT_TRUE(exec(QStringLiteral("create table gd_part_card (id integer primary key, part varchar(20),"
                                        " part_id integer, name varchar(40), unit varchar(10))")));
        ClassRegistry::instance().add(classId, [](QObject*) -> QObject* { return new PartsPicker; });
        ASSERT_TRUE(exec(QStringLiteral("insert into xt_pickers (pickername, progClsID, caption) values ('gd_parts', '%1', '配件')")
                             .arg(classId)));
        card = std::make_unique<PartCard>();
        ASSERT_TRUE(card->Init(&system(), Program, 0));
        card->resize(600, 400);
        card->show();
        ASSERT_TRUE(card->FileNew());
    }

    void TearDown() override
    {
        card.reset();
        ClassRegistry::instance().unregister(classId);
        AccountSetFixture::TearDown();
    }

    // Typed into a cell and its editor closed with Enter.
    void typeCell(int row, int col, const QString& text) { typeIntoCell(*card->grid(), row, col, text); }

    // The user's choice in the picker the box or cell shows on F3; empty: the picker is cancelled.
    void chooseOnHelp(QWidget* target, const QString& code)
    {
        dialogs.onModal([code](QWidget*) {
            if (code.isEmpty())
                PartsPicker::last->cancel();
            else
                PartsPicker::last->choose(code);
        });
        QTest::keyClick(target, Qt::Key_F3);
    }

    void typeInto(jqTxt_S* box, const QString& text)
    {
        box->editor()->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box->editor(), &commit);
        box->IsValid();
    }

    QString line(int row) const
    {
        QStringList cells;
        for (int col = PartCard::ColCode; col <= PartCard::ColUnit; ++col)
            cells << card->grid()->CellValue(row, col).toString();
        return cells.join(QLatin1Char('|'));
    }

    QString boxes() const
    {
        return QStringList{card->partBox(0)->Text(), card->partBox(0)->Value().toString(), card->partBox(1)->Text(),
                           card->partBox(2)->Text()}
            .join(QLatin1Char('|'));
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<PartCard> card;
};

// A box declared with its picker: a choice or a known typed code fills the box (text and id) and the
// boxes it names; the declared parameters, the form's own among them, reach the picker each time.
TEST_P(PickerFieldTest, BoxPickFillsTheDeclaredBoxes)
{
    chooseOnHelp(card->partBox(PartCard::BoxPart)->editor(), QStringLiteral("P02"));
    ASSERT_TRUE(PartsPicker::last);
    EXPECT_EQ(boxes(), QStringLiteral("P02|102|刹车片|套"));
    EXPECT_EQ(PartsPicker::last->parameter(QStringLiteral("kind")), QStringLiteral("5051"));
    EXPECT_EQ(PartsPicker::last->parameter(QStringLiteral("stage")), QStringLiteral("first"));
    EXPECT_TRUE(card->IsDirty());

    // Cancelled: what the boxes show stays.
    chooseOnHelp(card->partBox(PartCard::BoxPart)->editor(), QString());
    EXPECT_EQ(boxes(), QStringLiteral("P02|102|刹车片|套"));

    card->stage = QStringLiteral("second");
    typeInto(card->partBox(PartCard::BoxPart), QStringLiteral("P03"));
    EXPECT_EQ(boxes(), QStringLiteral("P03|103|火花塞|支"));
    EXPECT_EQ(PartsPicker::last->parameter(QStringLiteral("stage")), QStringLiteral("second"));

    // A code the picker does not know fills nothing: the boxes it names keep the last part's texts.
    typeInto(card->partBox(PartCard::BoxPart), QStringLiteral("X99"));
    EXPECT_EQ(card->partBox(PartCard::BoxName)->Text(), QStringLiteral("火花塞"));
    EXPECT_EQ(card->partBox(PartCard::BoxUnit)->Text(), QStringLiteral("支"));
}

// A grid column declared with its picker fills the columns it names on the line picked from, and
// only that line.
TEST_P(PickerFieldTest, ColumnPickFillsTheDeclaredColumnsOfItsLine)
{
    jqGrid* grid = card->grid();
    grid->setRows(3);
    grid->setRow(2);
    grid->setCol(PartCard::ColCode);
    chooseOnHelp(grid->Grid(), QStringLiteral("P01"));
    EXPECT_EQ(line(2), QStringLiteral("P01|机油滤清器|个"));
    EXPECT_EQ(line(1), QStringLiteral("||"));
    EXPECT_EQ(grid->CellValue(2, PartCard::ColCode, false).toLongLong(), 101);
    EXPECT_TRUE(card->IsDirty());

    grid->setRow(1);
    grid->setCol(PartCard::ColCode);
    chooseOnHelp(grid->Grid(), QString());
    EXPECT_EQ(line(1), QStringLiteral("||"));

    // Typed into the code cell: the code found fills its line as a choice does.
    typeCell(1, PartCard::ColCode, QStringLiteral("P02"));
    EXPECT_EQ(line(1), QStringLiteral("P02|刹车片|套"));
    EXPECT_EQ(line(2), QStringLiteral("P01|机油滤清器|个"));
}

// A dictionary column looks up what was typed, not the text the cell held before: answering that
// would put the old entry back over the typing.
TEST_P(PickerFieldTest, ADictionaryColumnLooksUpTheTypedText)
{
    ASSERT_TRUE(exec(QStringLiteral("delete from xt_pickers where pickername='sel_sjzd'")));
    ASSERT_TRUE(exec(QStringLiteral("insert into xt_pickers (pickername, progClsID, caption) values ('sel_sjzd', '%1', '字典')")
                         .arg(classId)));
    card->grid()->setRows(2);
    typeCell(1, PartCard::ColUnit, QStringLiteral("P03"));
    EXPECT_EQ(card->grid()->CellValue(1, PartCard::ColUnit).toString(), QStringLiteral("P03"));
    typeCell(1, PartCard::ColUnit, QStringLiteral("P01"));
    EXPECT_EQ(card->grid()->CellValue(1, PartCard::ColUnit).toString(), QStringLiteral("P01"));
    EXPECT_EQ(card->grid()->CellValue(1, PartCard::ColUnit, false).toLongLong(), 101);
    EXPECT_EQ(PartsPicker::last->parameter(QStringLiteral("Lx")), QStringLiteral("单位"));
}

GD_INSTANTIATE_DB_TEST(PickerFieldTest);

}  // namespace

#include "PickerFieldTest.moc"
