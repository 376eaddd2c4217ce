/*
 * Runs the line grid: sets up its columns from the program's settings, answers its signals, and
 * keeps price, amount, stock and totals in step. The cells are the working state, so most routines
 * get just a row number and read product, batch and warehouse back from the row; whatever changes
 * those cells must write them before calling on. The width of the warehouse column is a switch
 * shared by several routines: wider than zero, each line has its own warehouse, otherwise the
 * header's applies. A change of quantity, price or amount ends in SumJe.
 */
#include "LlForm.h"

#include <QLabel>

#include "Database.h"
#include "DocumentPeriod.h"
#include "GridColumnSetup.h"
#include "LogLevel.h"
#include "NumberSettings.h"
#include "PickedLines.h"
#include "PickerObjects.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "QxLines.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {


// 1 when the setting reads 1; a text that is no number counts 0.
bool llSettingOn(const SystemObject* system, const char* key, const char* section)
{
    // Any number other than 1 also counts as off.
    return ValueConverter::ToLong(system->Setting(QString::fromLatin1(key), QString::fromUtf8(section)).Value()) == 1;
}

} // namespace

// --- columns ------------------------------------------------------------------------------------

void LlForm::InitGridColumns()
{
    // The right to see amounts must be known before this runs, because m_canSeeAmount decides here
    // whether the price and amount columns are hidden.
    const SystemObject* run = system();
    const LlColumns& c = m_family.columns;
    m_doubleUnit = llSettingOn(run, "doubleunit", "system");
    // The totals' digits, read once: the totals follow every edit.
    m_quantityDigits = qBound(0, int(ValueConverter::ToLong(run->Setting(QStringLiteral("xsnumber"), QStringLiteral("system")).Value())), 4);
    // Held between 0 and 4, so a setting of 6 gives 4 decimals and -1 gives none.
    m_amountDigits = qBound(0, int(ValueConverter::ToLong(run->Setting(QStringLiteral("xswbje"), QStringLiteral("system")).Value())), 4);
    m_grid->setRedraw(false);
    m_grid->setFormatString(m_family.titles);
    m_grid->setCols(c.count);
    const qint64 readOnlyFore = QxLines::colorSetting(run, "readonlyforecolor");
    const qint64 readOnlyBack = QxLines::colorSetting(run, "readonlybackcolor");
    const bool namesEditable = llSettingOn(run, "goodsmsggageedit", "st");
    // A family may lack some of these columns and carry a negative index for them. That does no
    // harm in this list, since the loop below compares only columns from 0 up.
    const QList<int> readOnly = {c.location, c.unit, c.color, c.feature, c.size, c.drawing, c.stock, c.auxStock,
                                 c.sourceKind, c.sourceLine, c.orderNumber};
    // The number columns, the setting that gives their decimals and what they mean: a part is
    // drawn or returned (a return is its own document, typed as the quantity given back) at its
    // cost, never below zero; the stock on hand is shown as it stands.
    struct NumberColumn
    {
        // Name of the setting in the program's own spelling, passed on to NumberSettings.
        const char* setting;
        NumberDomain domain;
    };
    using namespace NumberDomains;
    const QHash<int, NumberColumn> numbers = {
        {c.stock, {"xsnumber", Any}},          {c.auxStock, {"xsweight", Any}},   {c.quantity, {"xsnumber", NotNegative}},
        {c.auxQuantity, {"xsweight", NotNegative}}, {c.price, {"xsprice", NotNegative}}, {c.amount, {"xswbje", NotNegative}},
        {c.taxPrice, {"xsprice", Any}},        {c.taxAmount, {"xswbje", Any}},    {c.actual, {"xswbje", Any}}};
    // Each column is reset first and then built up, so running this again does not inherit earlier
    // settings. The lock comes last and thus overrides what the number setup may have allowed, as
    // for the two stock columns.
    for (int col = 0; col < c.count; ++col) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        setup->Reset();
        if (col == 0) {
            setup->setEditable(false);
            setup->setAlignment(GridColumnSetup::AlignCenter);
        }
        // Warehouse and product must match a record, since the line relies on the id behind the
        // text. The batch column below gets a lookup without that demand.
        if (col == c.warehouse || col == c.code) {
            setup->setLookup(true);
            setup->setMustMatch(true);
            setup->setErrorMessage(col == c.warehouse ? QStringLiteral("仓库编码或名称输入有误，请重新输入！")
                                                      : QStringLiteral("输入的物品编码或物品名称有误，请重试?"));
        }
        if (col == c.batch)
            setup->setLookup(true);
        if (const auto number = numbers.constFind(col); number != numbers.cend())
            NumberSettings::setUpColumn(setup, run, number->setting, number->domain);
        if (col == c.quantity || col == c.auxQuantity || col == c.amount)
            setup->setShowTotal(true);
        if (col == c.unit)
            setup->setAlignment(GridColumnSetup::AlignCenter);
        // Name and specification are the two columns whose lock depends on a setting; the rest of
        // the list is locked in any case.
        const bool locked = readOnly.contains(col) || ((col == c.name || col == c.spec) && !namesEditable);
        if (locked) {
            setup->setEditable(false);
            setup->setForeColor(readOnlyFore);
            setup->setBackColor(readOnlyBack);
        }
    }
    // Hidden columns still work as storage: the line id and the batch flag are read from here by
    // lineIdAt and batchManaged. Hiding the batch column does more than hide it, because
    // batchManaged then answers false for each row. Auxiliary stock needs both the double unit and
    // the stock display setting.
    const QList<QPair<int, bool>> hidden = {
        {c.location, !llSettingOn(run, "warehouse", "st")},
        {c.color, !llSettingOn(run, "iscolordisp", "st")},
        {c.feature, !llSettingOn(run, "isspecdisp", "st")},
        {c.size, !llSettingOn(run, "ismeasuredisp", "st")},
        {c.drawing, !llSettingOn(run, "isfiguredisp", "st")},
        {c.batch, !llSettingOn(run, "batchgroup", "st")},
        {c.auxStock, !(m_doubleUnit && llSettingOn(run, "stockdisplay", "st"))},
        {c.auxQuantity, !m_doubleUnit},
        {c.price, !m_canSeeAmount},
        {c.amount, !m_canSeeAmount},
        {c.lineId, true}, {c.taxPrice, true}, {c.taxAmount, true}, {c.actual, true}, {c.batchFlag, true},
    };
    for (const auto& [col, hide] : hidden)
        m_grid->setColHidden(col, hide);
    for (int i = 0; c.spare1 >= 0 && i < 4; ++i)
        m_grid->setColHidden(c.spare1 + i, true);
    // Header mode until a saved layout gives the warehouse column a width.
    m_grid->setColWidth(c.warehouse, 0);
    m_grid->setRedraw(true);
}

void LlForm::connectGrid()
{
    // The grid is made known to the base class together with its line-id column, so it can tell
    // stored lines from new ones.
    addLineGrid(m_grid);
    declareLines(m_grid, m_family.columns.lineId, savedLines());
    // The signals that pass pointers are connected directly: the handler must have filled them in
    // before the grid goes on, and a queued call would come too late.
    connect(m_grid, &jqGrid::RowDeleting, this,
            [this](int, int row, bool* allow) {
                // A new line has id 0 and may always go. A stored one needs consent, and is
                // reported as removed only when that is given.
                const qint64 id = lineIdAt(row);
                *allow = id <= 0 || canRemoveLine(id);
                if (*allow && id > 0)
                    lineRemoved(id);
            },
            Qt::DirectConnection);
    // Totals wait for this signal, because during RowDeleting the row is still in the grid and
    // would be counted.
    connect(m_grid, &jqGrid::RowDeleted, this, [this](int, int) { SumJe(); });
    connect(m_grid, &jqGrid::RowAdding, this, [](int, int, bool* allow) { *allow = true; }, Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellEditing, this,
            [this](int, int row, int col, bool*) {
                // Whether a batch may be typed depends on the product of the row, but the editable
                // flag belongs to the column. It is therefore set anew each time an edit begins.
                const int batch = m_family.columns.batch;
                if (col == batch && !m_grid->ColHidden(batch))
                    m_grid->ColumnSetupOf(batch)->setEditable(cell(row, m_family.columns.batchFlag) == QLatin1String("1"));
            },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CurrentCellChanged, this, [this](int) {
        emit Property(QStringLiteral("产品ID"), cellId(m_grid->Row(), m_family.columns.code), true);
    });
    connect(m_grid, &jqGrid::CellValidateText, this,
            [this](int, const QString& text, const QString& text2, const QString& text3, const QString& text4,
                   QVariant* value, QString* display) { lineValidate(text, text2, text3, text4, value, display); },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellHelpRequest, this,
            [this](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) { lineHelp(a, b, text, value); },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellPopupRequest, this, [this](int, const QVariant&, const QVariant&, const QVariant&, const QVariant&) {
        // The signal's values are not used; the row is taken from the grid's current position.
        if (m_grid->Col() == m_family.columns.warehouse)
            RefreshLineStock(m_grid->Row());
        markDirty();
    });
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int row, int col) { cellEdited(row, col); });
}

// --- reading a line -----------------------------------------------------------------------------

QString LlForm::cell(int row, int col) const
{
    // Returns the shown text. A negative column, one that the family does not have, reads as
    // empty, so callers need not test for it.
    return col < 0 ? QString() : m_grid->CellValue(row, col).toString();
}

qint64 LlForm::cellId(int row, int col) const
{
    // The false asks for the value behind the cell instead of its text: for a product cell that is
    // the product id, not the code.
    return col < 0 ? 0 : ValueConverter::ToId(m_grid->CellValue(row, col, false));
}

qint64 LlForm::lineIdAt(int row) const
{
    // The line id is stored as the cell's text, as showLines writes it, so it is read with cell
    // and not with cellId.
    return ValueConverter::ToId(cell(row, m_family.columns.lineId));
}

bool LlForm::lineMode() const
{
    // The column width is the only record of this mode. A saved layout that widens the column
    // switches it on, and InitGridColumns starts with width 0.
    return m_grid->ColWidth(m_family.columns.warehouse) > 0;
}

bool LlForm::batchManaged(int row) const
{
    // Both are needed: a flagged product counts as unmanaged as long as the batch column is
    // hidden.
    return !m_grid->ColHidden(m_family.columns.batch) && cell(row, m_family.columns.batchFlag) == QLatin1String("1");
}

int LlForm::workPeriod() const
{
    return settingPeriodOf(system());
}

// --- line routines ------------------------------------------------------------------------------

void LlForm::RefreshLineStock(int row)
{
    // Each figure is written only when its lookup succeeds; otherwise the cell keeps what it
    // showed before. The header's warehouse is never read here, so the row's own warehouse cell
    // must be filled even in header mode.
    const LlColumns& c = m_family.columns;
    const qint64 product = cellId(row, c.code);
    Quantity quantity;
    const bool managed = batchManaged(row);
    const QString batch = cell(row, c.batch).trimmed();
    if (m_stock.StockQuantity(quantity, product, managed, batch, workPeriod(), lineMode(), cellId(row, c.warehouse)))
        m_grid->SetCell(row, c.stock, quantity.text());
    if (m_stock.StockAuxQuantity(quantity, product, managed, batch, workPeriod(), lineMode(), cellId(row, c.warehouse)))
        m_grid->SetCell(row, c.auxStock, quantity.text());
}

void LlForm::FetchCostPrice(int row)
{
    // When no cost price is found, the price and the amount both stay as they are, including a
    // price typed by hand.
    const LlColumns& c = m_family.columns;
    Money price;
    if (!m_stock.CostPrice(price, progId(), cellId(row, c.code), batchManaged(row), cell(row, c.batch).trimmed(),
                           workPeriod(), lineMode(), cellId(row, c.warehouse), QStringLiteral("jxcdjmx"), 0))
        return;
    m_grid->SetAmount(row, c.price, price);
    RecalcLineAmount(row);
}

void LlForm::RecalcLineAmount(int row)
{
    // With a quantity of zero, or a product that cannot be formed, the old amount stays;
    // cellEdited, by contrast, writes zero in those cases. Quantity 4 at 2.50 gives 10.00.
    const LlColumns& c = m_family.columns;
    const Quantity quantity = Quantity::leadingNumber(cell(row, c.quantity));
    if (!quantity.isZero()) {
        if (const std::optional<Money> amount = m_grid->Amount(row, c.price).times(quantity))
            m_grid->SetAmount(row, c.amount, *amount);
    }
    SumJe();
}

void LlForm::FillSingleBatch(int row, qint64 productId, qint64 warehouseId)
{
    // The batch is filled in only when exactly one has stock other than zero in that warehouse.
    // With none or several the cell is left for the user to choose. Whether the product is batch
    // managed is for the caller to test first.
    const int period = system()->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod();
    const Recordset rs = database()
                             ->Command(QStringLiteral("select 产品批次 from jxcgoodszztz where 会计期间=:k and 产品ID=:p"
                                                      " and 仓库ID=:w and 库存数量<>0"))
                             .bind(QStringLiteral("k"), period)
                             .bind(QStringLiteral("p"), productId)
                             .bind(QStringLiteral("w"), warehouseId)
                             .Recordset();
    if (rs.isValid() && rs.RecordCount() == 1)
        m_grid->SetCell(row, m_family.columns.batch, ValueConverter::ToText(rs.Fields(0)));
}

void LlForm::ApplyHeaderToLines(int col, const QString& text, const QVariant& id)
{
    // With a warehouse per line, the header only fills blanks and a line's own entry stands. In
    // header mode it replaces whatever differs: after a change from 3 to 5, lines at 3 become 5
    // and lines already at 5 are skipped.
    const bool perLine = m_grid->ColWidth(col) > 0;
    const qint64 wanted = ValueConverter::ToId(id);
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (perLine ? !cell(row, col).trimmed().isEmpty() : cellId(row, col) == wanted)
            continue;
        m_grid->SetCell(row, col, text, id);
        // Rows without a product take the header's value too, but have no stock to look up.
        if (cellId(row, m_family.columns.code) > 0)
            RefreshLineStock(row);
    }
}

void LlForm::defaultWarehouse(int row)
{
    const int col = m_family.columns.warehouse;
    // A warehouse already on the line is kept, so this can be called again on a reused row.
    if (cellId(row, col) > 0)
        return;
    // The default is looked up by product, so the code cell must be filled before the call. When
    // no default is found, the cell stays empty.
    if (lineMode()) {
        QString name;
        qint64 id = 0;
        if (m_stock.DefaultWarehouse(name, id, cellId(row, m_family.columns.code)))
            m_grid->SetCell(row, col, name, id);
        return;
    }
    // In header mode the header's warehouse is copied into the row, although its column is not
    // visible, because stock and price read it from there.
    jqTxt_S* header = box(LlBox::Warehouse);
    m_grid->SetCell(row, col, header->Text().trimmed(), ValueConverter::ToId(header->Value()));
}

void LlForm::fillProduct(int row, QObject* product)
{
    // The property names must match those of the picker's objects exactly: Qt answers an unknown
    // name with an invalid value, which would show up only as an empty cell.
    const LlColumns& c = m_family.columns;
    auto text = [product](const char* name) { return product->property(name).toString(); };
    m_grid->SetCell(row, c.code, text("s物品编码"), product->property("l产品ID"));
    const QPair<int, const char*> shown[] = {{c.name, "s物品名称"}, {c.spec, "s规格"},  {c.unit, "n_s库存单位"},
                                             {c.location, "s缺省货位"}, {c.color, "s颜色"}, {c.feature, "s特性"},
                                             {c.size, "s尺寸"},       {c.drawing, "s图号"}};
    for (const auto& [col, name] : shown)
        m_grid->SetCell(row, col, text(name));
    const bool managed = product->property("b是否需批次管理").toBool();
    m_grid->SetCell(row, c.batchFlag, managed ? QStringLiteral("1") : QStringLiteral("0"));
    // A batch left over from the row's former product would be wrong for an unmanaged one, and is
    // cleared. For a managed product the old text stays until a batch is filled in or chosen.
    if (!managed && !cell(row, c.batch).isEmpty())
        m_grid->SetCell(row, c.batch, QString());
}

void LlForm::clearProduct(int row)
{
    const LlColumns& c = m_family.columns;
    // The id is set to 0 along with the text, so cellId no longer finds a product. Warehouse,
    // quantity, price and amount are not touched.
    m_grid->SetCell(row, c.code, QString(), QStringLiteral("0"));
    for (int col : {c.name, c.spec, c.unit, c.location, c.color, c.feature, c.size, c.drawing, c.batchFlag})
        m_grid->SetCell(row, col, QString());
}

int LlForm::emptyRow(int from)
{
    // A row counts as taken once its code cell has text, so a row holding just a warehouse is
    // still used.
    return PickedLines::emptyRow(m_grid, from, [this](int row) { return !cell(row, m_family.columns.code).isEmpty(); });
}

// --- grid events --------------------------------------------------------------------------------

void LlForm::batchParameters(PickerService* picker, int row) const
{
    // Narrows the batch picker to the row's product and, if the row has one, its warehouse.
    // Without a warehouse that parameter is not set here.
    PickerParameters* parameters = picker->Parameters();
    parameters->Item(QStringLiteral("产品ID"))->setValue(QString::number(cellId(row, m_family.columns.code)));
    parameters->Item(QStringLiteral("会计期间"))->setValue(system()->ModuleInfo(QStringLiteral("ST"), 0).CurrentPeriod());
    const qint64 warehouse = cellId(row, m_family.columns.warehouse);
    if (warehouse > 0)
        parameters->Item(QStringLiteral("仓库ID"))->setValue(QString::number(warehouse));
}

void LlForm::lineValidate(const QString& text, const QString& text2, const QString& text3, const QString& text4,
                          QVariant* value, QString* display)
{
    SystemObject* run = system();
    if (!run)
        return;
    const LlColumns& c = m_family.columns;
    // The signal does not say which cell is meant, so the grid's current row and column are used.
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    markDirty();
    if (col == c.code) {
        PickerService* picker = run->Picker(QStringLiteral("pdmcpml"));
        if (!picker->Prepare(progId()))
            return;
        QString code;
        QString name;
        picker->ValidateText(text, text2, text3, text, code, name);
        const QList<QObject*> products = PickerObjects::items(picker->Selection());
        // With no product found, neither the row nor the two results are changed.
        if (products.isEmpty())
            return;
        // These steps build on each other: the product brings the batch flag, then the warehouse
        // is settled, then the batch is looked up in it, and stock and cost price need all three.
        // The answer to the grid is then taken from the cell just filled, not from the typed text.
        fillProduct(row, products.first());
        defaultWarehouse(row);
        if (!m_grid->ColHidden(c.batch) && cell(row, c.batchFlag) == QLatin1String("1"))
            FillSingleBatch(row, cellId(row, c.code), cellId(row, c.warehouse));
        RefreshLineStock(row);
        FetchCostPrice(row);
        *display = cell(row, c.code);
        *value = m_grid->CellValue(row, c.code, false);
        return;
    }
    if (col == c.batch || col == c.warehouse) {
        PickerService* picker = run->Picker(col == c.batch ? QStringLiteral("pdmpc") : QStringLiteral("pdmbm"));
        if (picker->Prepare(progId())) {
            if (col == c.batch) {
                batchParameters(picker, row);
            } else {
                // lineHelp sets the same two values, so typing and picking go by the same
                // conditions.
                picker->Parameters()->Item(QStringLiteral("pdmbmsfmx"))->setValue(1);
                picker->Parameters()->Item(QStringLiteral("pdmbmzzlx"))->setValue(2);
            }
            QString id;
            QString shown;
            picker->ValidateText(text, text2, text3, text, id, shown);
            *value = id;
            *display = shown;
            m_grid->setNotFoundNote(picker->notFoundNote());
        }
        // Stock depends on the warehouse, so it is refreshed here for that column and not for the
        // batch.
        if (col == c.warehouse)
            RefreshLineStock(row);
        return;
    }
    // Columns without a picker of their own go to the general lookup.
    run->LookupText(text, text2, text3, text4, *value, *display);
}

void LlForm::lineHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    SystemObject* run = system();
    if (!run)
        return;
    const LlColumns& c = m_family.columns;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (col == c.code) {
        PickerService* picker = run->Picker(QStringLiteral("pdmcpml"));
        if (!picker->Prepare(progId()))
            return;
        // The pick may return several products; the spread below gives each a row of its own.
        picker->Parameters()->Item(QStringLiteral("single"))->setValue(0);
        if (!picker->Show(a, b, *text, *value))
            return;
        const QList<QObject*> products = PickerObjects::items(picker->Selection());
        // Products are laid out starting from the current row, with the code cell deciding which
        // rows are taken. Each row goes through the same steps in the same order as a typed code.
        const QList<int> filled = PickedLines::spread(
            m_grid, row, products, [this, &c](int at) { return !cell(at, c.code).isEmpty(); },
                            [this, &c](int at, QObject* product) {
                                fillProduct(at, product);
                                defaultWarehouse(at);
                                if (!m_grid->ColHidden(c.batch) && cell(at, c.batchFlag) == QLatin1String("1"))
                                    FillSingleBatch(at, cellId(at, c.code), cellId(at, c.warehouse));
                                RefreshLineStock(at);
                                FetchCostPrice(at);
                                return true;
                            });
        // The requisition ends a pick on the next empty line, appended when the grid has none.
        if (!filled.isEmpty())
            emptyRow(filled.last() + 1);
        *text = cell(row, c.code);
        *value = m_grid->CellValue(row, c.code, false);
    } else if (col == c.batch || col == c.warehouse) {
        PickerService* picker = run->Picker(col == c.batch ? QStringLiteral("pdmpc") : QStringLiteral("pdmbm"));
        if (!picker->Prepare(progId()))
            return;
        if (col == c.batch) {
            batchParameters(picker, row);
        } else {
            picker->Parameters()->Item(QStringLiteral("pdmbmsfmx"))->setValue(1);
            picker->Parameters()->Item(QStringLiteral("pdmbmzzlx"))->setValue(2);
        }
        if (!picker->Show(a, b, *text, *value))
            return;
        if (col == c.warehouse) {
            // Written into the cell at once, since RefreshLineStock reads the warehouse from the
            // row and not from the picker's answer.
            m_grid->SetCell(row, col, *text, *value);
            RefreshLineStock(row);
        }
    } else {
        // Leaves before markDirty, so a help request on another column does not make the document
        // count as changed. A picker closed without a choice leaves early as well.
        return;
    }
    markDirty();
}

void LlForm::cellEdited(int row, int col)
{
    const LlColumns& c = m_family.columns;
    // The document counts as changed for an edit in any column, including those with no arithmetic
    // below.
    markDirty();
    if (col == c.warehouse || col == c.batch) {
        // Cost price and stock both depend on warehouse and batch, so either change renews both
        // figures.
        FetchCostPrice(row);
        RefreshLineStock(row);
    } else if (col == c.code) {
        // Emptying the code clears the product's details too. The product is announced afterwards,
        // so listeners receive 0 for an emptied line.
        if (cell(row, c.code).trimmed().isEmpty())
            clearProduct(row);
        emit Property(QStringLiteral("产品ID"), cellId(row, c.code), true);
    } else if (col == c.quantity || col == c.price) {
        // The typed text is first brought to a number and written back. The amount then follows
        // from quantity and price, and becomes zero when the quantity is zero.
        const Quantity quantity = Quantity::leadingNumber(cell(row, c.quantity));
        if (col == c.quantity)
            m_grid->SetCell(row, col, quantity.text());
        else
            m_grid->SetAmount(row, col, Money::leadingNumber(cell(row, col)));
        Money amount;
        if (!quantity.isZero())
            amount = m_grid->Amount(row, c.price).times(quantity).value_or(Money());
        m_grid->SetAmount(row, c.amount, amount);
        SumJe();
    } else if (col == c.amount) {
        // An amount typed by hand is kept and the price is worked out from it: 10 for a quantity
        // of 4 gives 2.50. The amount is not multiplied back, so 10 for a quantity of 3 stays 10
        // although the price had to be rounded. With a quantity of zero, the price stays.
        const Money amount = Money::leadingNumber(cell(row, col));
        m_grid->SetAmount(row, col, amount);
        const Quantity quantity = Quantity::leadingNumber(cell(row, c.quantity));
        if (!quantity.isZero()) {
            if (const std::optional<Money> price = amount.per(quantity, Money::decimals))
                m_grid->SetAmount(row, c.price, *price);
        }
        SumJe();
    }
}

// --- totals -------------------------------------------------------------------------------------

Money LlForm::linesTotal() const
{
    // Sums the amounts without rounding to the display digits; SumJe does that.
    return m_grid->AmountSum(m_family.columns.amount);
}

void LlForm::SumJe()
{
    // Called after edits, removals and imports, so it recomputes from all rows and carries no
    // running total that could drift.
    if (!system())
        return;
    Quantity quantity;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
        quantity = Quantity::fromUnits(quantity.units() + Quantity::leadingNumber(cell(row, m_family.columns.quantity)).units());
    // Rounded once, after adding, so that the figure and the amount in words are made from the
    // same value.
    const Money amount = linesTotal().rounded(m_amountDigits);
    // The units of the quantity are passed through Money only to format them with the set number
    // of decimals.
    m_totals[2]->setText(Money::fromUnits(quantity.units()).fixed(m_quantityDigits));
    m_totals[1]->setText(amount.fixed(m_amountDigits));
    m_totals[0]->setText(UiHelper::AmountInWords(amount));
}
