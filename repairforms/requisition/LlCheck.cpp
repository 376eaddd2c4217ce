/*
 * Decides whether a document may be audited or un-audited, offers the form's tools and writes its
 * print data. Both directions of the audit pass through settledOrderAllows, which asks
 * RequisitionGate about the repair order in the Order box. The tool menu and Action share their
 * key strings and m_display, which recordSet turns into a condition on the mark when Action
 * refreshes. Printing goes from DoPrint, which obtains a file name, to writePrintData, which fills
 * page 1 with totals, header boxes and grid lines and then adds the layout built by printedPage.
 */
#include "LlForm.h"

#include <QLabel>

#include "Database.h"
#include "DialogService.h"
#include "DocumentPrint.h"
#include "FrmCp.h"
#include "GridColumnSetup.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "PrintData.h"
#include "RequisitionGate.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// The page a stores clerk is handed: what the form shows of a line, without the stock on hand and
// the internal columns, with the documents the family names as its sources; the totals under the
// lines; the document's number at the foot of each sheet.
GridPrintLayout printedPage(const LlFamily& family, const QWidget& form)
{
    const LlColumns& c = family.columns;
    GridPrintLayout page;
    page.title = shownDocumentTitle(form);
    page.linesCaption = QStringLiteral("配件明细");
    for (int index : family.printedBoxes) {
        // These three boxes print as dates; the others, the number among them, print as text.
        const bool date = index == LlBox::Date || index == LlBox::MakeDate || index == LlBox::AuditDate;
        page.fields << printedBox(family.boxCaption(index).trimmed(), date ? PrintValueKind::Date : PrintValueKind::Text);
    }
    page.number = printedBox(family.boxCaption(LlBox::Number).trimmed());
    // Column 0, the line number, comes first, then the family's source columns. A requisition has
    // none, so its warehouse follows directly; a return puts columns 28 and 29 in between.
    page.columns = QList<int>{0} + family.printedSources
                   + QList<int>{c.warehouse, c.location, c.code,     c.name,        c.spec,  c.unit,   c.color, c.feature,
                                c.size,      c.drawing,  c.batch,    c.quantity, c.auxQuantity, c.price, c.amount, c.note};
    page.numericColumns = {0, c.quantity, c.auxQuantity};
    page.amountColumns = {c.price, c.amount};
    // The first text of each pair must match a field name written by writePrintData: the sum is
    // stored as 金额小写 there, though its second text reads 金额合计.
    page.totals = {{QStringLiteral("数量合计"), QStringLiteral("数量合计")},
                   {QStringLiteral("金额小写"), QStringLiteral("金额合计")},
                   {QStringLiteral("金额大写"), QStringLiteral("金额大写")}};
    page.signatures = family.signatures;
    return page;
}

} // namespace

// --- the audit's consent ------------------------------------------------------------------------

// Asked here before the audit run, so that a settled order is refused before the period question;
// the run asks again under the order's lock.
bool LlForm::settledOrderAllows(bool auditing)
{
    // A return keeps no repair order in its header, so there is nothing to ask.
    if (!m_family.isRequisition())
        return true;
    QString refused;
    QString error;
    // Two outcomes must be kept apart: a false result means the question itself failed and error
    // says why; a true result can still carry a refusal in refused.
    if (!RequisitionGate::refusal(*database(), progId(), ValueConverter::ToId(box(LlBox::Order)->Value()), auditing, false,
                                  &refused, &error)) {
        DialogService::MsgBox(error, DialogService::Critical, QStringLiteral("错误:"));
        return false;
    }
    // An empty refusal is the consent.
    if (refused.isEmpty())
        return true;
    refuse(refused, nullptr, operationTitle());
    return false;
}

// The un-audit asks the same question with false, from UnCheck.
bool LlForm::canAudit()
{
    return settledOrderAllows(true);
}

// The base form's checks come first; when they refuse, the && skips the question about the order,
// so the user gets one refusal and not two.
bool LlForm::UnCheck(CheckParameters* objCheckParameters)
{
    return DocumentForm::UnCheck(objCheckParameters) && settledOrderAllows(false);
}

// --- tools --------------------------------------------------------------------------------------

ToolMenu* LlForm::Tools()
{
    auto* menu = new ToolMenu;
    // Scanning is offered on a requisition alone, as initDocument creates m_scan only there.
    if (m_family.isRequisition())
        menu->AddItem(QStringLiteral("产品条码扫描..."), QStringLiteral("sm"), 0, false, -1, 0, QString(), -1);
    ToolMenuItem* display = menu->AddItem(QStringLiteral("记录显示选项..."), QStringLiteral("display"), 0, false, -1, 0,
                                          QString(), -1);
    display->setChecked(false);
    ToolMenu* options = display->SubItems();
    // The three check marks are computed from m_display while the menu is built: 0 is all, 1
    // unaudited, 2 audited.
    options->AddItem(QStringLiteral("显示全部记录"), QStringLiteral("displayall"), -1, m_display == 0, -1, 0, QString(), -1);
    options->AddItem(QStringLiteral("只显示未审核记录"), QStringLiteral("display01"), -1, m_display == 1, -1, 0, QString(), -1);
    options->AddItem(QStringLiteral("只显示已审核记录"), QStringLiteral("display02"), -1, m_display == 2, -1, 0, QString(), -1);
    return menu;
}

// Returns false on every path, also when the key was handled.
bool LlForm::Action(const QString& psKey)
{
    if (psKey == QLatin1String("sm")) {
        // m_scan is null until initDocument has run, and scanned parts need a document being
        // entered or changed.
        if (m_scan && system() && state() != State::Viewing)
            m_scan->Ux_Init(system());
        return false;
    }
    const QStringList keys = {QStringLiteral("displayall"), QStringLiteral("display01"), QStringLiteral("display02")};
    // The position in the list is the new m_display value: display02 is at index 2 and selects
    // audited documents. An unknown key gives -1 and is ignored, so the order of the keys must not
    // change.
    const int option = int(keys.indexOf(psKey));
    if (option < 0 || state() != State::Viewing)
        return false;
    // Set before Refresh, because recordSet reads it to build the condition.
    m_display = option;
    Refresh();
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("checkstatus"), true);
    emit FormRefreshed(&parameters);
    return false;
}

// --- print --------------------------------------------------------------------------------------

bool LlForm::DoPrint(bool)
{
    if (!system())
        return false;
    // The result is false here too, whether or not the data was written; errors reach the user
    // through ErrMessage.
    QString path;
    QString error;
    if (!printFileName(&path, &error)) {
        emit ErrMessage(m_family.errorTitle + QStringLiteral("->sfSetToPrintFile:") + error, LogLevelError,
                        m_family.errorTitle);
        return false;
    }
    writePrintData(path);
    return false;
}

void LlForm::writePrintData(const QString& path)
{
    PrintData data;
    PrintPage* page = data.Page(1);
    // Without the right to see amounts both money totals print as ***; the quantity total stays
    // readable.
    page->Field(QStringLiteral("金额大写"), m_canSeeAmount ? m_totals[0]->text() : QStringLiteral("***"));
    page->Field(QStringLiteral("金额小写"), m_canSeeAmount ? m_totals[1]->text() : QStringLiteral("***"));
    page->Field(QStringLiteral("数量合计"), m_totals[2]->text());
    for (int index : m_family.boxes) {
        if (jqTxt_S* shown = box(index))
            page->Field(shown->Caption().trimmed(), shown->Text());
    }
    const LlColumns& c = m_family.columns;
    int rows = m_grid->Rows();
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (cell(row, c.code).isEmpty()) {
            rows = row;
            break;
        }
    }
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid"), c.count, rows);
    // The title list carries trailing spaces as column widths, so each title is trimmed before it
    // becomes a heading in row 0.
    const QStringList titles = m_family.titles.split(QLatin1Char('|'));
    for (int col = 0; table && col < c.count; ++col) {
        // Price and amount keep their columns and headings; their values are masked line by line.
        const bool hiddenAmount = !m_canSeeAmount && (col == c.price || col == c.amount);
        table->Cell(col, 0, titles.value(col).trimmed());
        for (int row = 1; row < rows; ++row)
            table->Cell(col, row, hiddenAmount ? QStringLiteral("***") : cell(row, col));
    }
    // The layout names fields and columns by the same names and numbers as the page filled above,
    // so a change to one has to be made in both.
    describeGridPrintPage(*system(), page, *m_grid, printedPage(m_family, *this));
    if (!data.SaveToFile(path))
        emit ErrMessage(m_family.errorTitle + QStringLiteral("->sfSetToPrintFile:") + path, LogLevelError,
                        m_family.errorTitle);
    m_printPath = path;
}
