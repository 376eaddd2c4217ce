/*
 * Drives the three line grids of a repair form: it answers their signals, keeps the amounts of a
 * line consistent and hands the sum of the payables to the form. Typed text passes through
 * onValidate first, which tries the recomputation on a copy and refuses what would not fit;
 * cellEdited then repeats it and writes the row. Picked products and typed codes both enter
 * through fillLine. Column positions come from QxLines for the family, the arithmetic from
 * QxLineMath. setUp gives the grids their columns, so it comes before a load.
 */
#include "QxLineGrids.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "GridColumnSetup.h"
#include "PickedLines.h"
#include "PickerObjects.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "QxForm.h"
#include "QxPrice.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "frmBY.h"
#include "frmBY_List.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "Money.h"

namespace {

// Indexed by kind, so the order has to follow the kinds of QxLines; tabClicked finds the kind
// again by comparing these keys.
const char* const TabKeys[QxLines::KindCount] = {"xm", "pj", "qt"};
// Stands for "no date" towards frmBY: onDoubleClick passes it for an empty cell and takes it, or
// an earlier day, back as none.
const QDate NoDate(1900, 1, 1);
const QString RepairNature = QStringLiteral("维修");

// The plan rows that frmBY_List hands back ("12,15"): whole numbers only.
QList<qint64> idsOf(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // "12,x,,15" yields 12 and 15: empty parts are split away, and a part that is no whole
        // number, or is not above zero, is dropped without a message.
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids.append(id);
    }
    return ids;
}

} // namespace

// The family is kept by reference, so it has to outlive this object. The kind is the common index
// of tabs and grids, and connectGrid binds it into the handlers that need to know which grid
// called.
QxLineGrids::QxLineGrids(QxForm* form, const QxLines::Family& family, QWidget* parent)
    : QObject(parent), m_form(form), m_family(family)
{
    m_tabs = new jqVSTabCtl(parent);
    m_tabs->setObjectName(QStringLiteral("jqVSTab"));
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        m_tabs->Tabs()->Add(QString::fromUtf8(family.tabCaptions[kind]), QString::fromLatin1(TabKeys[kind]), kind == 0);
        m_grids[kind] = new jqGrid(parent);
        m_grids[kind]->setObjectName(QStringLiteral("jqGrid(%1)").arg(kind));
        connectGrid(kind);
    }
    connect(m_tabs, &jqVSTabCtl::TabClick, this, &QxLineGrids::tabClicked);
}

void QxLineGrids::connectGrid(int kind)
{
    jqGrid* grid = m_grids[kind];
    // Direct, because the handler answers through the text and value pointers, which the grid
    // reads once the emit returns. A queued call would write too late, into variables that may be
    // gone.
    connect(grid, &jqGrid::CellHelpRequest, this,
            [this, kind](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                onHelp(kind, a, b, text, value);
            },
            Qt::DirectConnection);
    connect(grid, &jqGrid::CellValidateText, this,
            [this, kind](int, const QString& text, const QString& text2, const QString& text3, const QString&,
                         QVariant* value, QString* display) { onValidate(kind, text, text2, text3, value, display); },
            Qt::DirectConnection);
    connect(grid, &jqGrid::CellEdited, this, [this, kind](int, int row, int col) { cellEdited(kind, row, col); });
    // The verdict in allow must stand when the emit returns, before the row goes. The sum waits
    // for RowDeleted, when the row's payable no longer counts.
    connect(grid, &jqGrid::RowDeleting, this, [this, kind](int, int row, bool* allow) { onRowDeleting(kind, row, allow); },
            Qt::DirectConnection);
    connect(grid, &jqGrid::RowDeleted, this, [this](int, int) { sumUp(); });
    if (kind == QxLines::Items)
        connect(grid, &jqGrid::DblClick, this, [this](int) { onDoubleClick(); });
}

void QxLineGrids::setUp(const SystemObject* system)
{
    for (int kind = 0; kind < QxLines::KindCount; ++kind)
        QxLines::setUp(m_grids[kind], m_family, kind, system);
    // The tab strip and the visible grid are two separate states; both are set here so that they
    // agree at the start.
    if (VsTab* items = m_tabs->Tabs()->Item(QString::fromLatin1(TabKeys[QxLines::Items])))
        items->setSelected(true);
    showKind(QxLines::Items);
}

void QxLineGrids::showKind(int kind)
{
    m_shown = kind;
    for (int k = 0; k < QxLines::KindCount; ++k)
        m_grids[k]->setVisible(k == kind);
}

void QxLineGrids::tabClicked(VsTab* tab)
{
    if (!tab)
        return;
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        if (tab->Key() == QLatin1String(TabKeys[kind]))
            showKind(kind);
    }
}

// The id comes from the box's value, not its text. A form without that box gives 0.
qint64 QxLineGrids::headerId(int box) const
{
    const jqTxt_S* header = m_form->headerBox(box);
    return header ? ValueConverter::ToId(header->Value()) : 0;
}

// --- loading and saving -------------------------------------------------------------------------

bool QxLineGrids::load(Database& db, qint64 documentId, QString* error)
{
    return loadFrom(db, m_family, documentId, true, error);
}

bool QxLineGrids::loadQuotation(Database& db, qint64 quotationId, QString* error)
{
    return loadFrom(db, QxLines::Quotation, quotationId, false, error);
}

// The source family tells where the lines are read, m_family how the receiving grids are laid out.
// Without keys the lines count as new, so onRowDeleting lets them go without asking the form.
// After a failed load the total box is not refreshed, and the error is left to the caller.
bool QxLineGrids::loadFrom(Database& db, const QxLines::Family& source, qint64 documentId, bool withKeys,
                           QString* error)
{
    if (!QxLines::load(db, m_family, m_grids, source, documentId, withKeys, error, QxLines::shownOrder(m_family)))
        return false;
    sumUp();
    return true;
}

SavedLines QxLineGrids::savedLines(int kind) const
{
    return QxLines::savedLinesOf(m_family, kind);
}

int QxLineGrids::lineKeyColumn(int kind) const
{
    return QxLines::columnsOf(m_family, kind).lineId;
}

void QxLineGrids::clear(bool recordFollows)
{
    for (jqGrid* grid : m_grids)
        grid->Clear();
    if (!recordFollows)
        sumUp();
}

Money QxLineGrids::total() const
{
    // Added afresh from the grids at each call and not kept in a member, so no way of changing a
    // line has to maintain a running total.
    Money sum;
    for (int kind = 0; kind < QxLines::KindCount; ++kind)
        sum += QxLines::payableTotal(m_family, m_grids[kind], kind);
    return sum;
}

void QxLineGrids::sumUp()
{
    m_form->showLinesTotal(total());
}

// --- product lookups ----------------------------------------------------------------------------

// The products of the grid's kind; the help of the items grid lets several be chosen, starting
// among the repair items' own category.
PickerField QxLineGrids::productPicker(int kind, bool help)
{
    PickerField picker{.name = QStringLiteral("pdmcpml"), .freshParameters = true};
    if (help && kind == QxLines::Items) {
        picker.parameters.insert(QStringLiteral("single"), false);
        picker.parameters.insert(QStringLiteral("cplb"), QStringLiteral("01"));
    }
    // The kind is captured by value: the picker is returned with this function inside, which is
    // called after productPicker has ended.
    picker.moreParameters = [kind] { return QVariantMap{{QStringLiteral("对应科目编号"), QxLines::productKind(kind)}}; };
    return picker;
}

PickerField QxLineGrids::naturePicker()
{
    return {.name = QStringLiteral("sel_sjzd"), .parameters = {{QStringLiteral("Lx"), QStringLiteral("性质")}},
            .typed = PickerField::NameWhenFound};
}

void QxLineGrids::onHelp(int kind, const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    jqGrid* grid = m_grids[kind];
    const QxLines::Columns& c = QxLines::columnsOf(m_family, kind);
    const int row = grid->Row();
    SystemObject* system = m_form->formSystem();
    if (grid->Col() == c.nature) {
        naturePicker().pick(system, m_form->formProgram(), a, b, text, value);
        return;
    }
    if (grid->Col() != c.code)
        return;
    PickerService* picker = productPicker(kind, true).prepare(system, m_form->formProgram());
    if (!picker || !picker->Show(a, b, *text, *value))
        return;
    const QList<QObject*> products = PickerObjects::items(picker->Selection());
    // Picked products go in through fillLine, as a typed code does, so price, limits and total are
    // handled alike.
    PickedLines::spread(grid, row, products, [grid](int at) { return QxLines::isLine(grid, at); },
                        [this, kind](int at, QObject* product) { return fillLine(kind, at, product); });
    // The cell being edited is itself the code cell of this row, which the fill has written. Its
    // text and product id are read back, or the picker's own answer would replace them.
    if (!products.isEmpty()) {
        *text = grid->CellValue(row, c.code).toString();
        *value = grid->CellValue(row, c.code, false);
    }
}

void QxLineGrids::onValidate(int kind, const QString& text, const QString& text2, const QString& text3,
                             QVariant* value, QString* display)
{
    jqGrid* grid = m_grids[kind];
    const QxLines::Columns& c = QxLines::columnsOf(m_family, kind);
    const int row = grid->Row();
    if (grid->Col() == c.code) {
        PickerService* picker = productPicker(kind, false).prepare(m_form->formSystem(), m_form->formProgram());
        if (!picker)
            return;
        QString code;
        QString name;
        picker->ValidateText(text, text2, text3, text, code, name);
        const QList<QObject*> products = PickerObjects::items(picker->Selection());
        // The first of several matches is taken. When there is none, or fillLine refuses, value
        // and display stay as the grid passed them.
        if (products.isEmpty() || !fillLine(kind, row, products.first()))
            return;
        *display = grid->CellValue(row, c.code).toString();
        *value = grid->CellValue(row, c.code, false);
        return;
    }
    if (grid->Col() == c.nature) {
        naturePicker().lookUp(m_form->formSystem(), m_form->formProgram(), text, text2, text3, text, value, display);
        return;
    }
    if (grid->Col() == c.percent) {
        // Not a number column of the grid's own, yet only a number is a percentage: letters
        // would count as 0 and make the line free.
        QString plain;
        if (!EditTextRules::acceptsNumber(text, EditTextRules::TypeDouble, grid->ColumnSetupOf(c.percent)->Domain(), &plain)) {
            grid->RefuseEdit();
            return;
        }
        if (!refuseOverflow(kind, row, grid->Col(), plain))
            *display = plain;
        return;
    }
    if (refuseOverflow(kind, row, grid->Col(), text))
        return;
    if (SystemObject* system = m_form->formSystem())
        system->LookupText(text, text2, text3, text, *value, *display);
}

// True means that the edit was refused. The text is tried on a copy of the line, so the test
// itself writes nothing to the row. With price 50 and 100 percent, a quantity changed from 2 to 3
// gives amount and payable 150, and these must suit the column domains and the order's total
// before the text is let in.
bool QxLineGrids::refuseOverflow(int kind, int row, int col, const QString& text)
{
    QxLineMath::Edited edited;
    if (!QxLines::editedOf(m_family, kind, col, &edited) || edited == QxLineMath::Edited::Nature)
        return false;
    QxLineMath::Line line = QxLines::lineAt(m_family, m_grids[kind], kind, row);
    QxLineMath::setValue(line, edited, text);
    if (QxLineMath::recompute(line, edited, warrantyRule(kind)) && withinDomains(kind, line) && totalFitsWith(kind, row, line))
        return false;
    m_grids[kind]->RefuseEdit();
    return true;
}

// What an edit works out for the other cells of its line is held to their columns' domains as a
// typed number is: a payable above the amount would make the discount a surcharge.
bool QxLineGrids::withinDomains(int kind, const QxLineMath::Line& line) const
{
    const QxLines::Columns& c = QxLines::columnsOf(m_family, kind);
    // Quantity and percentage are rewrapped as Money by their raw units, so that one loop can ask
    // the domain of each column.
    const std::pair<int, Money> values[] = {{c.quantity, Money::fromUnits(line.quantity.units())},
                                            {c.price, line.price},
                                            {c.amount, line.amount},
                                            {c.percent, Money::fromUnits(line.percent.units())},
                                            {c.payable, line.payable}};
    for (const auto& [col, value] : values) {
        // A negative column number means that this kind has no such column in the family, hence no
        // domain to ask.
        if (col >= 0 && !m_grids[kind]->ColumnSetupOf(col)->Domain().contains(value))
            return false;
    }
    return true;
}

// Both conditions count: the family applies the rule, and this kind has a nature column to read it
// from. The answer is passed to recompute as hasNature.
bool QxLineGrids::warrantyRule(int kind) const
{
    return m_family.warrantyRule && QxLines::columnsOf(m_family, kind).nature >= 0;
}

bool QxLineGrids::totalFitsWith(int kind, int row, const QxLineMath::Line& line) const
{
    // The row's present payable is taken out before the new one is added, or the line would count
    // twice: a total of 500 with a row of 120 that becomes 200 gives 580, not 700.
    return (total() - QxLines::lineAt(m_family, m_grids[kind], kind, row).payable + line.payable).fits();
}

bool QxLineGrids::fillLine(int kind, int row, const QObject* product)
{
    jqGrid* grid = m_grids[kind];
    QString error;
    qint64 price = 0;
    if (SystemObject* system = m_form->formSystem()) {
        price = QxPrice::fetchCpPrice(*system->Database(), m_family, m_form->formPriceMode(), m_form->formProgram(),
                                      headerId(OwnerBox), ValueConverter::ToId(product->property("l产品ID")),
                                      &error);
    }
    // A price error is told but does not stop the fill, which goes on with the price the lookup
    // returned.
    if (!error.isEmpty())
        DialogService::MsgBox(QStringLiteral("FetchCpPrice:") + error, DialogService::Critical, QStringLiteral("提示:"));
    // Starting from the row as it stands keeps a positive quantity and percentage: a row with
    // quantity 4 and 100 percent that gets a product at 25 comes to 100.
    QxLineMath::Line line = QxLines::lineAt(m_family, grid, kind, row);
    // Both checks work on the copy and come before the first write to the product cells, so a
    // refused product leaves the old one with its own amounts.
    if (!QxLineMath::fillFromPrice(line, Money::fromUnits(price)) || !totalFitsWith(kind, row, line)) {
        grid->RefuseEdit(QxLines::columnsOf(m_family, kind).quantity);
        return false;
    }
    if (QxLines::columnsOf(m_family, kind).nature >= 0 && line.nature.trimmed().isEmpty())
        line.nature = RepairNature;
    QxLines::fillProduct(m_family, grid, kind, row, product);
    QxLines::setLine(m_family, grid, kind, row, line);
    sumUp();
    return true;
}

void QxLineGrids::cellEdited(int kind, int row, int col)
{
    jqGrid* grid = m_grids[kind];
    if (row < grid->FirstDataRow() || row >= grid->Rows())
        return;
    const QxLines::Columns& c = QxLines::columnsOf(m_family, kind);
    QxLineMath::Edited edited;
    // A code that is not blank was already filled in by onValidate or onHelp, so just the emptied
    // cell needs work here: the product's data leaves the row with it.
    if (col == c.code) {
        if (grid->CellValue(row, c.code).toString().trimmed().isEmpty())
            QxLines::clearProduct(m_family, grid, kind, row);
    } else if (QxLines::editedOf(m_family, kind, col, &edited)) {
        // The cell already holds the new text, so the line read here contains the edit and
        // recompute derives the other amounts from it.
        QxLineMath::Line line = QxLines::lineAt(m_family, grid, kind, row);
        // A line that would not fit was refused as it was typed.
        if (QxLineMath::recompute(line, edited, warrantyRule(kind)))
            QxLines::setLine(m_family, grid, kind, row, line);
    }
    sumUp();
}

void QxLineGrids::onRowDeleting(int kind, int row, bool* allow)
{
    const qint64 lineId = ValueConverter::ToId(m_grids[kind]->CellValue(row, QxLines::columnsOf(m_family, kind).lineId));
    *allow = lineId <= 0 || m_form->mayRemoveLine(lineId);
    // The form learns the stored line's id now, while the row can still be read.
    if (*allow && lineId > 0)
        m_form->lineWasRemoved(lineId);
}

// --- maintenance --------------------------------------------------------------------------------

void QxLineGrids::onDoubleClick()
{
    jqGrid* grid = m_grids[QxLines::Items];
    const QxLines::Columns& c = QxLines::columnsOf(m_family, QxLines::Items);
    const int row = grid->Row();
    // The row range is tested before isLine, so that isLine is not asked about a row outside the
    // data.
    if (!m_form->formEditing() || grid->Col() != c.maintain || row < grid->FirstDataRow() || row >= grid->Rows()
        || !QxLines::isLine(grid, row))
        return;
    const QDateTime shown = ValueConverter::toDateTime(grid->CellValue(row, c.maintainDate).toString().trimmed());
    frmBY dialog(grid->window());
    dialog.Ux_Init(m_form->formSystem(), int(headerId(PlateBox)),
                   ValueConverter::ToLong(grid->CellValue(row, c.code, false)), shown.isValid() ? shown.date() : NoDate);
    DialogService::showModal(&dialog);
    bool ok = false;
    QDate day;
    dialog.GetData(&ok, &day);
    if (!ok)
        return;
    // Date and mark are written together: a real day gives its text and 1, no day gives an empty
    // text and 0. A cancelled dialog changes neither.
    const bool dated = day.isValid() && day > NoDate;
    grid->SetCell(row, c.maintainDate, dated ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    grid->SetCell(row, c.maintain, dated ? QStringLiteral("1") : QStringLiteral("0"));
}

void QxLineGrids::loadDueMaintenance(qint64 vehicleId)
{
    SystemObject* system = m_form->formSystem();
    if (!system)
        return;
    jqGrid* grid = m_grids[QxLines::Items];
    const QxLines::Columns& c = QxLines::columnsOf(m_family, QxLines::Items);
    // Done before the query and its early returns, so the old marks go even when nothing is due or
    // the clerk cancels the list.
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
        if (ValueConverter::ToId(grid->CellValue(row, c.plan)) > 0)
            grid->SetCell(row, c.plan, QString());
    }
    Database& db = *system->Database();
    // This just asks whether the vehicle has a row with sign=0; the id is compared with zero and
    // not used further.
    const qint64 due = ValueConverter::ToId(
        db.Command(QStringLiteral("select id from pdmcar_by where 车牌ID=:car and sign=0 order by id"))
            .bind(QStringLiteral("car"), vehicleId)
            .Scalar());
    // Tested before the id, so that a failed read is told and not taken for a vehicle with nothing
    // due.
    if (!db.Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("LoadDataBy::") + db.Errors().Description(), DialogService::OKOnly);
        return;
    }
    if (due <= 0)
        return;
    frmBY_List dialog(grid->window());
    dialog.Ux_Init(system, int(vehicleId));
    DialogService::showModal(&dialog);
    bool ok = false;
    QString chosen;
    dialog.GetData(&ok, &chosen);
    const QList<qint64> ids = idsOf(chosen);
    // An empty list has to stop here even after OK, since "in ()" below would not be valid SQL.
    if (!ok || ids.isEmpty())
        return;
    // One named parameter per id: for 12 and 15 the list reads ":by0,:by1", and the binding loop
    // uses the same names without the colon.
    QStringList names;
    for (int i = 0; i < ids.size(); ++i)
        names << QStringLiteral(":by%1").arg(i);
    SqlCommand items = db.Command(QStringLiteral("select pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.参考零售价,"
                                                 "pdmcpml.产品ID,pdmcar_by.ID from pdmcar_by inner join pdmcpml on"
                                                 " pdmcar_by.保养项目ID=pdmcpml.产品ID where pdmcar_by.id in (%1)"
                                                 " order by pdmcpml.物品编码")
                                      .arg(names.join(QLatin1Char(','))));
    for (int i = 0; i < ids.size(); ++i)
        items.bind(QStringLiteral("by%1").arg(i), ids.at(i));
    Recordset rs = items.Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("LoadDataBy::") + db.Errors().Description(), DialogService::OKOnly);
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 product = ValueConverter::ToId(rs.Fields(QStringLiteral("产品ID")));
        // Read by position: column 5, counted from 0, is pdmcar_by.ID, the plan row.
        const QString plan = ValueConverter::ToText(rs.Fields(5));
        int at = -1;
        // Matches by product id, the code cell's value and not its text, and ends at the first
        // hit.
        for (int row = grid->FirstDataRow(); row < grid->Rows() && at < 0; ++row) {
            if (QxLines::isLine(grid, row) && ValueConverter::ToId(grid->CellValue(row, c.code, false)) == product)
                at = row;
        }
        if (at < 0) {
            // With quantity 1 and 100 percent, price, amount and payable are the same figure. The
            // cells are written without fillLine, so the price is the query's 参考零售价 and not one
            // fetched by QxPrice.
            at = QxLines::emptyRow(grid, grid->FirstDataRow());
            const Money price = Money::fromVariant(rs.Fields(QStringLiteral("参考零售价")));
            grid->SetCell(at, c.code, ValueConverter::ToText(rs.Fields(QStringLiteral("物品编码"))), product);
            grid->SetCell(at, c.name, ValueConverter::ToText(rs.Fields(QStringLiteral("物品名称"))));
            grid->SetCell(at, c.variant, ValueConverter::ToText(rs.Fields(QStringLiteral("规格"))));
            grid->SetCell(at, c.quantity, QStringLiteral("1"));
            grid->SetAmount(at, c.price, price);
            grid->SetAmount(at, c.amount, price);
            grid->SetCell(at, c.percent, QStringLiteral("100"));
            grid->SetAmount(at, c.payable, price);
            grid->SetCell(at, c.nature, RepairNature);
        }
        // Reached for a found line too, which keeps its amounts and just takes the plan row's id.
        grid->SetCell(at, c.plan, plan);
    }
    sumUp();
}

// A member of QxForm defined beside its caller, sumUp. Without a total box it does nothing.
void QxForm::showLinesTotal(const Money& total)
{
    if (jqTxt_S* box = headerBox(QxBox::Total))
        box->setText(total.text());
}

#include "moc_QxLineGrids.cpp"
