/*
 * Edits a claim against a supplier, each line of which points back to the settlement line it
 * claims. Rows reach the grid by two ways, showDocument for a saved claim and LoadDataDD for
 * settlement lines handed over by their ids; both statements give their fields in the order of
 * LineField, so fillGrid and putLine serve either. cellEdited keeps quantity, price and amount in
 * step, and SumHJ then shows the new total. For a save, parentIds finds the settlements behind the
 * lines and addRecordValues adds the total and the period; Check writes the audit's period into
 * claim and lines.
 */
#include "SP_Add.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "CardFormSave.h"
#include "Database.h"
#include "DialogService.h"
#include "GridColumnSetup.h"
#include "LineProduct.h"
#include "LogLevel.h"
#include "Money.h"
#include "Quantity.h"
#include "NumberSettings.h"
#include "QxLines.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "RowWriter.h"
#include "SpPrint.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

REPAIRFORMS_CLASS(SP_Add);

namespace {

constexpr auto SpTrimmed = SavedColumn::TrimmedText;
// For boxes that are shown but not written from their text. The total is one of them and reaches
// the record through addRecordValues.
constexpr auto SpNotSaved = SavedColumn::None;

// The audit's voucher lines keep the number, a line's remark and the maker as well.
const DocumentBox SpBoxes[] = {
    {SPBox::Number, "单据编号:", "单据编号", "", DocumentBox::Plain, "", "单据编号", SpTrimmed, {}, "gl_accvouch.coutno_id"},
    {SPBox::Date, "单据日期:", "单据日期", "", DocumentBox::Date, "", "单据日期", SavedColumn::Date},
    {SPBox::Supplier, "供 应 商:", "公司名称", "供应商ID", DocumentBox::Plain, "", "供应商ID", SavedColumn::Value,
     {.name = QStringLiteral("pdmwldw"), .parameters = {{QStringLiteral("属性"), 1}}, .typed = PickerField::IdOrZero}},
    {SPBox::Nature, "单据性质:", "性质", "", DocumentBox::Plain, "", "性质", SpTrimmed},
    {SPBox::Remark, "备注", "备注", "", DocumentBox::Plain, "", "备注", SpTrimmed},
    {SPBox::Total, "总金额:", "总金额", "", DocumentBox::Plain, "", "", SpNotSaved},
    {SPBox::MakeDate, "制单日期", "制单日期", "", DocumentBox::Date, "", "制单日期", SavedColumn::Date},
    {SPBox::Maker, "制单人", "制单人", "", DocumentBox::Plain, "", "制单人", SpTrimmed, {}, "gl_accvouch.cbill"},
    {SPBox::AuditDate, "审核日期", "审核日期", "", DocumentBox::Plain, "", "", SpNotSaved},
    {SPBox::Auditor, "审核人", "审核人", "", DocumentBox::Plain, "", "", SpNotSaved},
};

// The last two titles are the claim line's own key and the key of the settlement line it claims;
// InitGridColumns hides both.
const char* const SpFormat = "行号|维修单号     |车牌号          |性质     |类型      |编码           |名称        |规格       "
                             "|单位   |数量     |单价     |金额     |备注     |单据明细ID|前置单据ID";
// The position is the stored 类型: 0 is 项目, 1 is 配件, 2 is 其它.
const char* const KindNames[] = {"项目", "配件", "其它"};

// The columns both line statements give, in their order.
enum LineField { FOrder, FPlate, FNature, FKind, FCode, FName, FVariant, FUnit, FQuantity, FPrice, FAmount, FRemark,
                 // lineColumns gives the fields up to FUnit, and each statement appends the other
                 // seven itself. The fields are read by position, so a column added to one
                 // statement has to be added to the other and here at the same place.
                 FLineId, FSource, FProduct };

// The settled line's product joined from the outside, so that a line whose product is gone is
// still claimed and shown.
QString lineColumns()
{
    // The text ends with a comma: the caller must go on with the quantity and the fields after it.
    return QStringLiteral(" SELECT qxjs.维修单号,pdmcar.车牌号,qxjsmx.性质,qxjsmx.类型,") + LineProduct::codeColumn()
           + QStringLiteral(",pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,");
}

QString kindName(qint64 kind)
{
    // A kind outside 0 to 2 gives an empty name instead of reading past the array; putLine still
    // keeps its number in the cell.
    return kind >= 0 && kind < 3 ? QString::fromUtf8(KindNames[kind]) : QString();
}

// The whole numbers of a list of ids as handed between programs ("15,16"); other parts are no ids.
QList<qint64> spIdsOf(const QString& list)
{
    QList<qint64> ids;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        // Text that is no number, zero and negative numbers are all dropped, so "15,,x,0,16" gives
        // 15 and 16. Repeated ids are kept.
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

QString cellText(const jqGrid* grid, int row, int col)
{
    return grid->CellValue(row, col).toString();
}

} // namespace

DocumentModel SP_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxsp");
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("单据ID");
    // The outer join still reads a claim whose supplier is gone. 公司名称 is the text the supplier box
    // shows, while 供应商ID is what it saves.
    m.select = QStringLiteral("select qxsp.*,pdmwldw.公司名称 from qxsp left join pdmwldw on qxsp.供应商ID=pdmwldw.往来ID");
    m.countTable = m.headerTable;  // the join adds columns by a unique key
    m.formTitle = QStringLiteral("SP_Add");
    m.layoutName = QStringLiteral("SP_Add");
    m.lineTable = QStringLiteral("qxspmx");
    m.headerMasters = {{QStringLiteral("供应商ID"), MasterUse::Master::Partner}};
    // A claim takes its parts from the settlement lines it claims; the supplier is the clerk's.
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品"), true}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.numberColumn = QStringLiteral("单据编号");
    m.dateColumn = QStringLiteral("单据日期");
    // An audited claim has posted its vouchers and marked the settlement lines it claims: it is
    // neither saved over nor deleted, which would leave them without their claim.
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("02"), 0, QStringLiteral("索赔单处于审核状态，不能进行修改"),
         QStringLiteral("索赔单处于审核状态，不能进行删除"), {}, {}},
    };
    // A claim is saved only against audited settlements, the ones whose lines the claim list
    // offers; a settlement's audit may have been cancelled since.
    m.parent = {QStringLiteral("qxjs"), QStringLiteral("单据ID"), QStringLiteral("smark = '02'"),
                QStringLiteral("结算单未审核，不能保存索赔单!")};
    // Boxes are named by their SPBox index, the same index that SpBoxes gives them and that places
    // them in m_boxes.
    m.numberBox = SPBox::Number;
    m.dateBox = SPBox::Date;
    m.makeDateBox = SPBox::MakeDate;
    m.makerBox = SPBox::Maker;
    m.firstInputBox = SPBox::Supplier;
    m.auditDateBox = SPBox::AuditDate;
    // The total is locked because SumHJ overwrites it after every cell edit and the save takes the
    // sum of the lines, so a typed figure would be lost.
    m.lockedBoxes = {SPBox::Maker, SPBox::MakeDate, SPBox::Auditor, SPBox::AuditDate, SPBox::Total};
    m.emptyNumberText = QStringLiteral("单据编号不能为空,请在输入后重试!");
    m.duplicateNumberText = QStringLiteral("单据编号重复,请检查后重试!");
    m.printWriter = &sfSetToPrintFileSp;
    m.auditPeriodGate = AuditPeriodGate::PeriodAtStart;
    m.savedShownAlone = true;
    // A number the numbering service keeps is told in a plain box.
    m.releaseRefusal = QStringLiteral("出错：");
    m.releaseRefusalIcon = DialogService::NoIcon;
    m.releaseRefusalTitle.clear();
    return m;
}

SP_Add::SP_Add(QWidget* parent) : DocumentForm(model(), parent)
{
    setObjectName(QStringLiteral("SP_Add"));
    // Must come before declareFields, which works on the boxes and the grid made here.
    buildControls();
    declareFields();
}

SP_Add::~SP_Add() = default;

void SP_Add::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* audited = stateMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"));
    top->addWidget(audited);
    addTitleRow(top, QStringLiteral("索 赔 单"));
    outer->addLayout(top);
    // This form has a mark for the audited state only, hence the null for the second one.
    setStateMarks(audited, nullptr);

    m_boxes = makeBoxes(SpBoxes, SPBox::Count);
    auto* header = new QGridLayout;
    // Box indices by header row and column. The loop bounds below repeat the size of this table
    // and have to change with it.
    const int rows[][3] = {{SPBox::Number, SPBox::Date, SPBox::Supplier}, {SPBox::Nature, SPBox::Remark, SPBox::Total}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            header->addWidget(m_boxes[rows[row][col]], row, col);
    }
    outer->addLayout(header);

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    outer->addWidget(m_grid, 1);

    auto* people = new QHBoxLayout;
    for (int index : {SPBox::MakeDate, SPBox::Maker, SPBox::AuditDate, SPBox::Auditor})
        people->addWidget(m_boxes[index]);
    outer->addLayout(people);
}

void SP_Add::declareFields()
{
    // The natures offered are the program's own.
    declareBoxes(SpBoxes, m_boxes, [this](const DocumentBox& info, Field& field) {
        // Only the nature box is altered; the other fields stay as SpBoxes describes them. The
        // program number is fetched inside a function, so it is read when the parameters are asked
        // for, not while the form is being constructed.
        if (info.index == SPBox::Nature)
            field = field.pickedBy({.name = QStringLiteral("pdmdjxz"),
                                    .moreParameters = [this] { return QVariantMap{{QStringLiteral("ProgID"), progId()}}; },
                                    .typed = PickerField::NameOrTyped});
    });
    // The hidden LineId column tells the grid's saving which row belongs to which stored line.
    LineGrid lines{m_grid, SPCol::LineId};
    lines.saved = savedLines();
    addLineGrid(lines);
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int row, int col) { cellEdited(row, col); });
    // A deleted row changes the sum without any cell being edited, so the total is worked out
    // again from here.
    connect(m_grid, &jqGrid::RowDeleted, this, [this](int, int) { SumHJ(); });
}

void SP_Add::InitGridColumns()
{
    const SystemObject* run = system();
    m_grid->setRedraw(false);
    m_grid->setFormatString(QString::fromUtf8(SpFormat));
    m_grid->setCols(SPCol::Count);
    const qint64 readOnlyFore = QxLines::colorSetting(run, "readonlyforecolor");
    const qint64 readOnlyBack = QxLines::colorSetting(run, "readonlybackcolor");
    // The columns fall into three groups: up to the unit they repeat the settlement and cannot be
    // edited, quantity to amount take numbers of zero or more, and the remark and the two ids are
    // only reset. The comparisons rely on the order of SPCol, so a column inserted there falls
    // into the group of its neighbours.
    for (int col = 0; col < SPCol::Count; ++col) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        setup->Reset();
        if (col == SPCol::Row) {
            setup->setEditable(false);
            setup->setAlignment(GridColumnSetup::AlignCenter);
        } else if (col <= SPCol::Unit) {
            setup->setEditable(false);
            setup->setForeColor(readOnlyFore);
            setup->setBackColor(readOnlyBack);
        } else if (col >= SPCol::Quantity && col <= SPCol::Amount) {
            // What is claimed back from the supplier: a quantity at a price, nothing or more.
            NumberSettings::setUpColumn(setup, run, col == SPCol::Quantity ? "xsnumber" : "xswbje",
                                        NumberDomains::NotNegative);
            // Only the quantity is totalled in the grid; the sum of the amounts is shown by SumHJ
            // in the total box.
            setup->setShowTotal(col == SPCol::Quantity);
        }
    }
    // Hidden, yet both ids stay in use: this one is the key of the stored line, and Source is
    // saved as 前置单据ID and read by parentIds.
    m_grid->setColHidden(SPCol::LineId, true);
    m_grid->setColHidden(SPCol::Source, true);
    m_grid->setRedraw(true);
}

// --- start, show, clear -------------------------------------------------------------------------

bool SP_Add::initDocument()
{
    InitGridColumns();
    return true;
}

void SP_Add::takeParameters(ParameterCollection* parameters)
{
    // The ids are only kept here; documentStarted loads them. Without the parameter m_lineIds
    // stays as it was.
    if (parameters->Exists(QStringLiteral("sMxID")))
        m_lineIds = ValueConverter::ToText(parameters->value(QStringLiteral("sMxID")));
}

namespace {

// One line of either statement into a grid row.
void putLine(jqGrid* grid, int row, const Recordset& rs, int record)
{
    auto text = [&](LineField field) { return ValueConverter::ToText(rs.value(record, field)); };
    const qint64 kind = ValueConverter::ToLong(rs.value(record, FKind));
    grid->SetCell(row, SPCol::Order, text(FOrder));
    grid->SetCell(row, SPCol::Plate, text(FPlate));
    grid->SetCell(row, SPCol::Nature, text(FNature));
    // The cell shows the name and carries the number, and it is the number that savedLines writes
    // to 类型.
    grid->SetCell(row, SPCol::Kind, kindName(kind), kind);
    // The product's id travels behind the shown code in the same way and is saved as 产品ID.
    grid->SetCell(row, SPCol::Code, text(FCode), ValueConverter::ToId(rs.value(record, FProduct)));
    grid->SetCell(row, SPCol::Name, text(FName));
    grid->SetCell(row, SPCol::Variant, text(FVariant));
    grid->SetCell(row, SPCol::Unit, text(FUnit));
    grid->SetCell(row, SPCol::Quantity, Quantity::fromVariant(rs.value(record, FQuantity)).text());
    grid->SetAmount(row, SPCol::Price, Money::fromVariant(rs.value(record, FPrice)));
    grid->SetAmount(row, SPCol::Amount, Money::fromVariant(rs.value(record, FAmount)));
    grid->SetCell(row, SPCol::Remark, text(FRemark));
    // A line that is just being claimed has 0 here, from LoadDataDD's statement; a saved line has
    // its own key.
    grid->SetCell(row, SPCol::LineId, QString::number(ValueConverter::ToId(rs.value(record, FLineId))));
    grid->SetCell(row, SPCol::Source, QString::number(ValueConverter::ToId(rs.value(record, FSource))));
}

void fillGrid(jqGrid* grid, const Recordset& rs)
{
    grid->setRedraw(false);
    grid->Clear();
    const int count = rs.RecordCount();
    // With the first data row at 1, three records make four rows and fill rows 1 to 3. No records
    // leave just the rows above the data.
    grid->setRows(grid->FirstDataRow() + count);
    for (int i = 0; i < count; ++i)
        putLine(grid, grid->FirstDataRow() + i, rs, i);
    grid->setRedraw(true);
}

} // namespace

bool SP_Add::showDocument(const Recordset&)
{
    Database& db = *database();
    // Quantity, price, amount and remark are the claim's own and may differ from what was settled.
    // Nature and kind come from the settlement line, order number and plate from its settlement
    // and vehicle.
    const Recordset rs =
        db.Command(lineColumns()
                   + QStringLiteral("qxspmx.数量,qxspmx.单价,qxspmx.金额,qxspmx.备注,qxspmx.单据明细ID,qxspmx.前置单据ID,qxspmx.产品ID"
                                    " FROM (((qxspmx inner join qxjsmx on qxspmx.前置单据ID=qxjsmx.单据明细ID)"
                                    " inner join qxjs on qxjs.单据ID=qxjsmx.单据ID)"
                                    " left join pdmcar on qxjs.车牌ID=pdmcar.ID)")
                   + LineProduct::join(QStringLiteral("qxjsmx"))
                   + QStringLiteral(" WHERE qxspmx.单据ID=:id ORDER BY ") + QString::fromUtf8(ClaimLineOrder))
            .bind(QStringLiteral("id"), currentId())
            .Recordset();
    const bool read = rs.isValid() && db.Errors().isEmpty();
    if (read)
        fillGrid(m_grid, rs);
    else
        readFailed(db.Errors().Description(), document().formTitle);
    db.ReleaseConnection();
    // Runs after a failed read as well, so that the total box agrees with whatever rows the grid
    // holds.
    SumHJ();
    return read;
}

void SP_Add::clearDocument()
{
    m_grid->Clear();
    // With no rows left the sum is zero, which replaces the total of the claim shown before.
    SumHJ();
}

void SP_Add::documentStarted()
{
    // Opened from the claim list with the settlement lines to claim; a later new claim in the same
    // form starts empty.
    if (!m_lineIds.isEmpty() && !isVisible())
        LoadDataDD(m_lineIds);
}

bool SP_Add::LoadDataDD(const QString& lineIds)
{
    const QList<qint64> ids = spIdsOf(lineIds);
    QStringList names;
    // One placeholder for each id: "15,16" makes the condition in (:line0,:line1), to which 15 and
    // 16 are bound further down.
    for (int i = 0; i < ids.size(); ++i)
        names << QStringLiteral(":line%1").arg(i);
    // SQL has no empty IN list, so this case is settled without a query: the grid is emptied and
    // the call succeeds.
    if (ids.isEmpty()) {
        m_grid->Clear();
        SumHJ();
        return true;
    }
    Database& db = *database();
    // A new claim starts with the full quantity, price and amount of each settlement line. The
    // constant 0 stands where showDocument reads the claim line's key, as these lines have none
    // yet.
    SqlCommand read = db.Command(
        lineColumns()
        + QStringLiteral("qxjsmx.数量,qxjsmx.单价,qxjsmx.金额,qxjsmx.备注,0 As 单据明细ID,qxjsmx.单据明细ID As 前置单据ID,qxjsmx.产品ID"
                         " FROM ((qxjs inner join qxjsmx on qxjs.单据ID=qxjsmx.单据ID)"
                         " left join pdmcar on qxjs.车牌ID=pdmcar.ID)")
        + LineProduct::join(QStringLiteral("qxjsmx"))
        + QStringLiteral(" WHERE qxjsmx.单据明细ID in (%1) ORDER BY qxjs.维修单号,qxjsmx.单据明细ID")
              .arg(names.join(QLatin1Char(','))));
    for (int i = 0; i < ids.size(); ++i)
        read.bind(names.at(i), ids.at(i));
    const Recordset rs = read.Recordset();
    // Returns before fillGrid, so a failed read leaves the rows and the total as they were.
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        emit ErrMessage(db.Errors().Description(), LogLevelError, QStringLiteral("错误:"));
        db.ReleaseConnection();
        return false;
    }
    fillGrid(m_grid, rs);
    takenAsTheyStand();
    db.ReleaseConnection();
    SumHJ();
    return true;
}

Money SP_Add::linesTotal() const
{
    Money total;
    // Adds the amounts as they stand in the cells, not quantity times price, so an amount typed by
    // the clerk counts as typed. An empty grid gives zero.
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
        total += m_grid->Amount(row, SPCol::Amount);
    return total;
}

bool SP_Add::SumHJ()
{
    if (jqTxt_S* total = box(SPBox::Total))
        total->setText(linesTotal().text());
    return true;
}

// --- editing ------------------------------------------------------------------------------------

void SP_Add::cellEdited(int row, int col)
{
    // Read before the branches because both need it: one multiplies by it, the other divides by
    // it.
    const Quantity quantity = Quantity::leadingNumber(cellText(m_grid, row, SPCol::Quantity));
    if (col == SPCol::Quantity || col == SPCol::Price) {
        if (col == SPCol::Quantity)
            m_grid->SetCell(row, col, quantity.text());
        else
            m_grid->SetAmount(row, col, Money::leadingNumber(cellText(m_grid, row, col)));
        // A new quantity or price sets the amount: 3 at 12.50 gives 37.50. When the multiplication
        // yields no result, the amount stays as it was.
        const std::optional<Money> amount = m_grid->Amount(row, SPCol::Price).times(quantity);
        if (amount)
            m_grid->SetAmount(row, SPCol::Amount, *amount);
    } else if (col == SPCol::Amount) {
        const Money amount = Money::leadingNumber(cellText(m_grid, row, col));
        m_grid->SetAmount(row, col, amount);
        // A typed amount sets the price instead: 100 for a quantity of 4 makes it 25. With a
        // quantity of zero there is nothing to divide by and the price is kept. The price is not
        // multiplied back, so the typed amount stands even where the division does not come out
        // even.
        if (quantity != Quantity()) {
            const std::optional<Money> price = amount.per(quantity, 2);
            if (price)
                m_grid->SetAmount(row, SPCol::Price, *price);
        }
    }
    // Reached for every edited column; an edit of the remark leaves the figures alone but still
    // marks the claim as changed.
    SumHJ();
    markDirty();
}

// --- saving -------------------------------------------------------------------------------------

bool SP_Add::canSave()
{
    jqTxt_S* supplier = box(SPBox::Supplier);
    // Blanks alone count as no supplier.
    if (supplier->Text().trimmed().isEmpty()) {
        refuse(QStringLiteral("请选择要索赔的供应商!"), supplier, operationTitle());
        return false;
    }
    return true;
}

// New and already saved claims get the same two values, so neither the id nor the flag is used.
void SP_Add::addRecordValues(RowValues& values, qint64, bool)
{
    // The total is the lines' sum, never the text its box shows.
    values.set(QStringLiteral("总金额"), linesTotal()).set(QStringLiteral("会计期间"), workPeriod());
}

// The settlements of the settlement lines claimed, as they are stored now. A line whose settlement
// line is gone stands for a settlement that is gone (0, which no settlement has).
bool SP_Add::parentIds(QList<qint64>* ids)
{
    QList<qint64> lines;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const qint64 line = ValueConverter::ToId(m_grid->CellValue(row, SPCol::Source));
        // A row without a code or without a settlement line claims nothing and is passed over.
        if (!cellText(m_grid, row, SPCol::Code).trimmed().isEmpty() && line > 0)
            lines << line;
    }
    // Without claimed lines there is no settlement to name. The call succeeds with the list
    // untouched and avoids an empty IN list.
    if (lines.isEmpty())
        return true;
    QStringList names;
    for (int i = 0; i < lines.size(); ++i)
        names << QStringLiteral(":line%1").arg(i);
    Database& db = *database();
    SqlCommand read = db.Command(QStringLiteral("SELECT 单据明细ID, 单据ID FROM qxjsmx WHERE 单据明细ID IN (%1)")
                                     .arg(names.join(QLatin1Char(','))));
    for (int i = 0; i < lines.size(); ++i)
        read.bind(names.at(i), lines.at(i));
    const Recordset rs = read.Recordset();
    // False means the settlements could not be read, which is different from a settlement that is
    // gone; no id has been added at this point.
    if (!rs.isValid() || !db.Errors().isEmpty())
        return false;
    // The records may come back in any order, and a vanished line has none, so they are looked up
    // by line id rather than by position.
    QHash<qint64, qint64> settlementOf;
    for (int i = 0; i < rs.RecordCount(); ++i)
        settlementOf.insert(ValueConverter::ToId(rs.value(i, 0)), ValueConverter::ToId(rs.value(i, 1)));
    for (qint64 line : std::as_const(lines))
        ids->append(settlementOf.value(line, 0));
    return true;
}

// The claim's lines as qxspmx keeps them.
SavedLines SP_Add::savedLines()
{
    // Code and kind are saved by the value behind the text, the product id and kind number that
    // putLine put there. Order number, plate, name, variant and unit are not saved, since
    // showDocument reads them again through its joins.
    SavedLines lines{QStringLiteral("qxspmx"), QStringLiteral("单据明细ID"), QStringLiteral("单据ID"), SPCol::Code,
                     {{SPCol::Code, {QStringLiteral("产品ID"), SavedColumn::Value}},
                      {SPCol::Quantity, {QStringLiteral("数量"), SavedColumn::Money}},
                      {SPCol::Price, {QStringLiteral("单价"), SavedColumn::Money}},
                      {SPCol::Amount, {QStringLiteral("金额"), SavedColumn::Money}},
                      {SPCol::Source, {QStringLiteral("前置单据ID"), SavedColumn::WholeNumber}},
                      {SPCol::Nature, {QStringLiteral("性质"), SavedColumn::Text}},
                      {SPCol::Kind, {QStringLiteral("类型"), SavedColumn::Value}},
                      {SPCol::Remark,
                       {QStringLiteral("备注"), SavedColumn::Text, SavedColumn::Always, {QStringLiteral("gl_accvouch.cmemo")}}}}};
    // Each line carries the working period, the same one addRecordValues gives the header.
    lines.lineValues = [this](RowValues& values, int, bool) { values.set(QStringLiteral("会计期间"), workPeriod()); };
    lines.nameColumn = SPCol::Name;
    return lines;
}

// --- the audit test -----------------------------------------------------------------------------

bool SP_Add::Check(CheckParameters* objCheckParameters)
{
    // The period is written only once the base form's test has passed, since && stops at the first
    // false. It replaces the working period stored by the save with the audit's, and a failed
    // write makes the whole test fail.
    return DocumentForm::Check(objCheckParameters) && stampPeriod(*database(), currentId(), auditPeriod());
}

bool SP_Add::stampPeriod(Database& db, qint64 claimId, int period)
{
    // Outside any transaction, before the audit run: a run that fails leaves the new period, which
    // the next audit test writes again.
    bool stamped = true;
    // Header and lines both hold the claim's id in 单据ID, so one statement fits both. The table
    // name is put into the text because SQL cannot bind a name; the period and the id are bound.
    for (const char* table : {"qxsp", "qxspmx"}) {
        db.Command(QStringLiteral("update %1 set 会计期间=:period where 单据ID=:id").arg(QLatin1String(table)))
            .bind(QStringLiteral("period"), period)
            .bind(QStringLiteral("id"), claimId)
            .Execute();
        if (!db.Errors().isEmpty()) {
            DialogService::MsgBox(db.Errors().Description());
            stamped = false;
            // After a failure on the header the lines are not attempted; the connection is still
            // released below.
            break;
        }
    }
    db.ReleaseConnection();
    return stamped;
}

#include "moc_SP_Add.cpp"
