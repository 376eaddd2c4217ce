/*
 * Builds the shared form for requisitions and returns, loads a document into it and saves or
 * deletes it with its lines. What differs comes from m_family: model() turns it into the rules for
 * DocumentForm, and the constructor then creates the boxes and binds them to columns. DocumentForm
 * drives the rest through the overridden steps, such as initDocument, showDocument, canSave and
 * writeDocumentLines. On saving, canSave first gives typed codes their products and checks the
 * lines; the header values and the lines described by savedLines are written after that. The
 * header's warehouse either applies to all lines or fills those without one, depending on
 * lineMode().
 */
#include "LlForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CardFormSave.h"
#include "Database.h"
#include "FrmCp.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// Creates a red mark that starts hidden. The object name matters: showDocument finds the audited
// mark by it.
QLabel* llMark(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red; border: 1px solid red; padding: 1px 4px;"));
    label->hide();
    return label;
}

// What a box shows of the vtjxcdj row and where the save writes it; the family names the boxes.
const DocumentBox BoxColumns[] = {
    {LlBox::Warehouse, nullptr, "仓库名称", "仓库ID", DocumentBox::Plain, "", "仓库ID", SavedColumn::Value,
     {.name = QStringLiteral("pdmbm"),
      .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 2}},
      .typed = PickerField::IdWhenFound}},
    {LlBox::Number, nullptr, "单据编号", "", DocumentBox::Plain, "", "单据编号", SavedColumn::TrimmedText},
    // The department that draws or gives back the parts, never a warehouse.
    {LlBox::Department, nullptr, "部门名称", "部门ID", DocumentBox::Plain, "", "部门ID", SavedColumn::Value,
     {.name = QStringLiteral("pdmbm"),
      .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 1}},
      .typed = PickerField::IdWhenFound}},
    {LlBox::Date, nullptr, "操作日期", "", DocumentBox::Date, "", "操作日期", SavedColumn::Date},
    {LlBox::Remark, nullptr, "备注", "", DocumentBox::Plain, "", "备注", SavedColumn::TrimmedText},
    {LlBox::Currency, nullptr, "币种", "币种ID", DocumentBox::Currency, "", "", SavedColumn::None},
    {LlBox::MakeDate, nullptr, "填单日期", "", DocumentBox::Date, "", "填单日期", SavedColumn::Date},
    {LlBox::Maker, nullptr, "仓库填单", "", DocumentBox::Plain, "", "仓库填单", SavedColumn::TrimmedText},
    {LlBox::AuditDate, nullptr, "审核日期", "", DocumentBox::Plain, "", "", SavedColumn::None},
    {LlBox::Auditor, nullptr, "仓库审核", "", DocumentBox::Plain, "", "", SavedColumn::None},
};

} // namespace

// Called while the base class is still being constructed, so it must work from the family argument
// and not touch m_family or any control.
DocumentModel LlForm::model(const LlFamily& family)
{
    DocumentModel m;
    m.headerTable = QStringLiteral("jxcdj");
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("单据ID");
    m.select = QStringLiteral("select * from vtjxcdj");
    m.formTitle = family.errorTitle;
    m.layoutName = family.formName;
    m.lineTable = QStringLiteral("jxcdjmx");
    m.headerMasters = {{QStringLiteral("仓库ID"), MasterUse::Master::Department},
                       {QStringLiteral("部门ID"), MasterUse::Master::Department},
                       {QStringLiteral("业务员ID"), MasterUse::Master::Employee}};
    // Lines taken from a repair order or a requisition take their parts; the warehouse is the form's.
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品"), true},
                     {QStringLiteral("仓库ID"), MasterUse::Master::Department, QStringLiteral("仓库")}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.programColumn = QStringLiteral("progID");
    m.numberColumn = QStringLiteral("单据编号");
    m.dateColumn = QStringLiteral("操作日期");
    m.numberDateColumn = QStringLiteral("填单日期");
    // Both names are cleared, so the audit state is judged by the mark in the rule below, where 02
    // means audited.
    m.signColumn.clear();
    m.statusColumn.clear();
    // An audited document has written its stock journal and the drawn quantities of its repair
    // order: changing or deleting it would leave them counting what is no longer there.
    const QString name = family.isRequisition() ? QStringLiteral("领料单") : QStringLiteral("退料单");
    m.stateRules = {{DocumentStateRule::MarkIs, QStringLiteral("02"), 0,
                     name + QStringLiteral("已经审核，不能进行修改!"), name + QStringLiteral("已经审核，不能进行删除!"), {}, {}}};
    // savedLines looks this entry up by its key to store with each return line the requisition
    // program it gives back to.
    if (!family.isRequisition())
        m.sisters = {{QStringLiteral("llprogid"), ProgramNumber::Requisition}};
    m.periodWindowColumn = QStringLiteral("会计期间");
    m.auditPeriodGate = AuditPeriodGate::CurrentPeriod;
    // A requisition opened for one document (or with PL for one repair order) stays there; a
    // return leaves it at its next move.
    m.givenDocumentKept = family.isRequisition();
    m.refreshShowsLast = true;
    m.announcesChanges = false;
    m.numberBox = LlBox::Number;
    m.dateBox = LlBox::Date;
    m.makeDateBox = LlBox::MakeDate;
    m.makerBox = LlBox::Maker;
    // On a requisition this is the Person box, on a return the Plate box.
    m.firstInputBox = family.person;
    m.auditDateBox = LlBox::AuditDate;
    m.lockedBoxes = {LlBox::Auditor, LlBox::AuditDate, LlBox::Maker, LlBox::MakeDate};
    // These three show the repair order and are filled from it, not typed. On a return the Plate
    // and Owner indexes mean the person and the nature, so they must not be locked there.
    if (family.isRequisition())
        m.lockedBoxes << LlBox::Order << LlBox::Plate << LlBox::Owner;
    m.emptyNumberText = family.emptyNumberText;
    m.duplicateNumberText = QStringLiteral("单据编号重复,请检查后重试!");
    m.savedText = family.savedText;
    m.noDocumentToEdit = QStringLiteral("请选择具体的单据");
    m.noDocumentTitle = QStringLiteral("提示:");
    m.deleteQuestion = QStringLiteral("是否删除当前记录:");
    m.releaseRefusal = QStringLiteral("出错：");
    m.releaseRefusalIcon = family.releaseIcon;
    m.releaseRefusalTitle = family.releaseTitle;
    m.statementFailureTitle = family.errorTitle;
    m.printFolder = PrintFolder::Program;
    m.findable = true;
    return m;
}

// The order is fixed: declareFields and connectGrid work on boxes and a grid that buildControls
// has to create first.
LlForm::LlForm(const LlFamily& family, QWidget* parent) : DocumentForm(model(family), parent), m_family(family)
{
    setObjectName(family.formName);
    buildControls();
    declareFields();
    connectGrid();
}

LlForm::~LlForm() = default;

// Translates the control numbers 3, 4 and 15, also found in the labels' object names, into the
// slots 0, 1 and 2 of m_totals. Other numbers give null.
QLabel* LlForm::totalLabel(int index) const
{
    return index == 3 ? m_totals[0] : index == 4 ? m_totals[1] : index == 15 ? m_totals[2] : nullptr;
}

void LlForm::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* audited = llMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"), this);
    m_filterMark = llMark(QStringLiteral("过滤中"), QStringLiteral("LabFilter"), this);
    top->addWidget(audited);
    top->addWidget(m_filterMark);
    addTitleRow(top, m_family.caption);
    outer->addLayout(top);
    setStateMarks(audited, nullptr);

    // The list has a slot for every LlBox index; those the family doesn't show stay null, so a box
    // must be tested or known to exist before use.
    m_boxList.fill(nullptr, LlBox::Count);
    QList<jqTxt_S*>& boxes = m_boxList;
    for (int index : m_family.boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(index));
        box->setCaption(m_family.boxCaption(index));
        box->Setup()->setCaptionWidth(1000);
        boxes[index] = box;
    }
    auto* header = new QGridLayout;
    // Takes the header part of the family's list, up to and including Remark: 11 boxes on a
    // requisition, 7 on a return.
    const QList<int> shown = m_family.boxes.mid(0, m_family.isRequisition() ? 11 : 7);
    int at = 0;
    for (int index : shown) {
        // Remark gets a full row of its own below and must not use up a cell here.
        if (index == LlBox::Remark)
            continue;
        header->addWidget(boxes[index], at / 4, at % 4);
        ++at;
    }
    m_import = new QPushButton(m_family.importButton, this);
    m_import->setObjectName(QStringLiteral("btn"));
    // The button takes the next free cell of the four-column grid. A requisition has placed 10
    // boxes, so it lands in row 2, column 2, with Remark in row 3; a return has placed 6, which
    // gives row 1 and row 2.
    header->addWidget(m_import, at / 4, at % 4);
    header->addWidget(boxes[LlBox::Remark], at / 4 + 1, 0, 1, 4);
    outer->addLayout(header);
    // The nature box of a return is in no layout and stays hidden, yet it exists, because
    // declareFields binds the saved nature to it.
    if (!m_family.isRequisition())
        boxes[m_family.nature]->hide();

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    outer->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    const char* names[] = {"lbl(3)", "lbl(4)", "lbl(15)"};
    const char* captions[] = {"金额大写：", "金额：", "数量合计："};
    // The order of names and captions fixes the meaning of m_totals: 0 is the amount in words, 1
    // the amount, 2 the quantity. Printing and totalLabel rely on it.
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        m_totals[i] = new QLabel(QStringLiteral("0"), this);
        m_totals[i]->setObjectName(QString::fromUtf8(names[i]));
        totals->addWidget(m_totals[i], i == 0 ? 3 : 1);
    }
    outer->addLayout(totals);

    auto* people = new QHBoxLayout;
    m_reference = new QCheckBox(QStringLiteral("引用数据(&H)"), this);
    m_reference->setObjectName(QStringLiteral("Chk"));
    people->addWidget(m_reference);
    for (int index : {LlBox::MakeDate, LlBox::Maker, LlBox::AuditDate, LlBox::Auditor})
        people->addWidget(boxes[index]);
    outer->addLayout(people);
    setCopyCheck(m_reference);
}

void LlForm::declareFields()
{
    declareBoxes(BoxColumns, m_boxList);
    // The nature has a different box in each family, so it can't stand in the fixed BoxColumns
    // table. Its picker is limited by the program's id, and a typed text that isn't found is kept.
    jqTxt_S* nature = m_boxList.at(m_family.nature);
    addField(Field{nature, QStringLiteral("性质")}
                 .savedAs(QStringLiteral("性质"), SavedColumn::Text)
                 .pickedBy({.name = QStringLiteral("pdmdjxz"),
                            .moreParameters = [this] { return QVariantMap{{QStringLiteral("ProgID"), progId()}}; },
                            .typed = PickerField::NameOrTyped}));
    // The person who draws or gives back the parts is an employee, looked up as the department
    // is: a name that is nobody's is refused, and the document keeps the employee beside the name
    // (addRecordValues). A document stored with a name of no employee shows it as it was.
    const DocumentBox personBox{m_family.person, nullptr, "本方经手人", "业务员ID", DocumentBox::Plain, "", "业务员ID",
                                SavedColumn::Value,
                                {.name = QStringLiteral("pdmgy"),
                                 .moreParameters = [this] { return QVariantMap{{QStringLiteral("部门名称"), trimmedText(box(LlBox::Department))}}; },
                                 .typed = PickerField::IdWhenFound,
                                 .freshParameters = true},
                                "jxcdj.本方经手人"};
    // The person's box differs by family too, so it is declared here as a table of one entry. Its
    // picker receives the department's text, read anew through the lambda.
    declareBoxes(std::span(&personBox, 1), m_boxList);
    jqTxt_S* person = m_boxList.at(m_family.person);
    person->Setup()->setHelpKey(QStringLiteral("hp_gy"));
    person->Setup()->setIdField(QStringLiteral("雇员ID"));
    person->Setup()->setDisplayField(QStringLiteral("姓名"));
    for (jqTxt_S* looked : {nature, person})
        looked->Setup()->setErrorMessage(looked->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
    // Shown without a column of their own to save; addRecordValues stores the order's id from the
    // Order box.
    if (m_family.isRequisition()) {
        for (int index : {LlBox::Order, LlBox::Plate, LlBox::Owner})
            addField(Field{m_boxList.at(index)});
    }
    // The warehouse of the header is every line's in header mode, and fills lines without one
    // otherwise.
    connect(box(LlBox::Warehouse), &jqTxt_S::ValidateText, this,
            [this](int, const QString&, const QString&, const QString&, QVariant* value, QString* display) {
                // A typed warehouse and one picked from the help, connected below, both end in
                // warehouseChosen, so the lines follow either way.
                warehouseChosen(*display, *value);
            });
    connect(box(LlBox::Warehouse), &jqTxt_S::HelpRequest, this,
            [this](int, const QVariant&, const QVariant&, QString* text, QVariant* value) { warehouseChosen(*text, *value); });
    connect(m_import, &QPushButton::clicked, this, [this] { importLines(); });
}

// Ignored while viewing or loading: otherwise filling the header of a stored document could
// overwrite the warehouses of its lines.
void LlForm::warehouseChosen(const QString& text, const QVariant& id)
{
    if (state() == State::Viewing || loading())
        return;
    ApplyHeaderToLines(m_family.columns.warehouse, text, id);
}

// --- start, show, clear -------------------------------------------------------------------------

bool LlForm::initDocument()
{
    SystemObject* run = system();
    m_stock.Init(database());
    // The period at opening is kept because writeDocumentLines gives it to requisition lines;
    // return lines get the period current at the time of saving.
    m_initPeriod = workPeriod();
    m_canSeeAmount = run->Rights(progId()).CanSeeAmount();
    showMenuTitle();
    // The quantity total, slot 2, stays visible without the right to see amounts.
    m_totals[0]->setVisible(m_canSeeAmount);
    m_totals[1]->setVisible(m_canSeeAmount);
    // The test of m_scan keeps a repeated start from creating a second scanner and connecting
    // scanned() twice.
    if (m_family.isRequisition() && !m_scan) {
        m_scan = new FrmCp(this);
        connect(m_scan, &FrmCp::EvReturnData, this, [this](const QString& text) { scanned(text); });
    }
    InitGridColumns();
    return true;
}

void LlForm::takeParameters(ParameterCollection* parameters)
{
    // A return ignores both parameters. On a requisition QXID names the repair order and PL the
    // way it is used; a parameter that isn't passed leaves its member unchanged.
    if (!m_family.isRequisition())
        return;
    if (parameters->Exists(QStringLiteral("QXID")))
        m_qxId = ValueConverter::ToId(ValueConverter::ToText(parameters->value(QStringLiteral("QXID"))));
    if (parameters->Exists(QStringLiteral("PL")))
        m_pl = ValueConverter::ToLong(ValueConverter::ToText(parameters->value(QStringLiteral("PL"))));
}

void LlForm::filterChanged(bool active)
{
    m_filterMark->setVisible(active);
}

SqlCondition LlForm::recordSet() const
{
    SqlCondition set = DocumentForm::recordSet();
    // With PL 1 and a given document, the base condition is replaced, not extended: the form then
    // moves among all requisitions of the order in m_qxId instead of staying on the one document.
    if (m_family.isRequisition() && m_pl == 1 && givenDocument() > 0) {
        set.text = QStringLiteral("progID=:gd_prog AND 前置单据ID=:gd_order");
        set.values = {{QStringLiteral("gd_prog"), progId()}, {QStringLiteral("gd_order"), m_qxId}};
    }
    // Added with AND to whichever condition stands above, so that text must not be empty. Display
    // 1 asks for mark 01, display 2 for mark 02, and 0 adds nothing.
    if (m_display == 1 || m_display == 2) {
        set.text += QStringLiteral(" AND smark=:gd_mark");
        set.values.insert(QStringLiteral("gd_mark"), m_display == 1 ? QStringLiteral("01") : QStringLiteral("02"));
    }
    return set;
}

bool LlForm::showDocument(const Recordset& rs)
{
    if (m_family.isRequisition()) {
        // The document stores the order's id alone; number, plate and customer are read from the
        // order each time. The left joins still return the order number when the car or the
        // customer is missing.
        const qint64 order = ValueConverter::ToId(rs.Fields(QStringLiteral("前置单据ID")));
        const Recordset head = database()
                                   ->Command(QStringLiteral("select qxdj.维修单号,pdmcar.车牌号,pdmwldw.公司名称"
                                                            " from (qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                                                            " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID"
                                                            " where qxdj.单据ID=:id"))
                                   .bind(QStringLiteral("id"), order)
                                   .Recordset();
        if (head.isValid() && !head.Eof()) {
            // The id goes in as the box's value and the number as its text; saving and the audit
            // check use the value.
            box(LlBox::Order)->setValue(order);
            box(LlBox::Order)->setText(ValueConverter::ToText(head.Fields(0)));
            box(LlBox::Plate)->setText(ValueConverter::ToText(head.Fields(1)));
            box(LlBox::Owner)->setText(ValueConverter::ToText(head.Fields(2)));
        }
    }
    // While the list is limited to unaudited documents, the audited mark is kept out of sight.
    if (m_display == 1)
        findChild<QLabel*>(QStringLiteral("Lab_Succeed"))->hide();
    showLines();
    // Released after showLines, so the order and the lines are read before the connection is given
    // up.
    database()->ReleaseConnection();
    return true;
}

void LlForm::clearDocument()
{
    m_grid->Clear();
    // Summed again after clearing, so that the totals don't keep the figures of the previous
    // document.
    SumJe();
}

void LlForm::documentStarted()
{
    // A copied header keeps everything but the lines.
    m_grid->Clear();
    // The default currency is put in as both id and text, which replaces the currency of a copied
    // header too.
    const Setting currency = system()->Setting(QStringLiteral("bz"), QStringLiteral("system"));
    box(LlBox::Currency)->setValue(ValueConverter::ToId(currency.Value()));
    box(LlBox::Currency)->setText(currency.DisplayText());
    // The repair order is loaded only for the first start, before the form is visible, and only if
    // no existing document was asked for. A new document begun later in the open form starts
    // without its lines.
    if (m_family.isRequisition() && m_qxId > 0 && !isVisible() && givenDocument() <= 0)
        LoadDataQx(m_qxId);
    SumJe();
}

void LlForm::documentEditable(bool on)
{
    // Lines can be imported only while the document can be edited.
    m_import->setEnabled(on);
}

// --- saving -------------------------------------------------------------------------------------

bool LlForm::canSave()
{
    const LlColumns& c = m_family.columns;
    jqTxt_S* warehouse = box(LlBox::Warehouse);
    // In header mode one warehouse serves all lines, so the header must have it. In line mode it
    // may be empty here, and each line is checked below.
    if (!lineMode() && ValueConverter::ToId(warehouse->Value()) <= 0) {
        emit ErrMessage(warehouse->Caption().trimmed() + QStringLiteral("为空，不能保存！"), LogLevelNotice,
                        QStringLiteral("提示:"));
        warehouse->setFocus();
        return false;
    }
    // Must come before the loop: a line counts by its product id, so a code not yet looked up
    // would be passed over as an empty line.
    if (!resolveTypedCodes())
        return false;
    // A nonzero setting lets batch-managed parts be saved without a batch number.
    const bool batchMayBeEmpty =
        ValueConverter::ToLong(system()->Setting(QStringLiteral("batchisempty"), QStringLiteral("st")).Value()) != 0;
    bool counted = false;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        // Rows without a product are skipped and don't count as lines.
        if (cellId(row, c.code) <= 0)
            continue;
        counted = true;
        const int number = row - m_grid->FirstDataRow() + 1;
        int wrongCol = -1;
        QString text;
        if (lineMode() && cellId(row, c.warehouse) <= 0) {
            wrongCol = c.warehouse;
            text = QStringLiteral("第%1行仓库名称为空，不能保存！").arg(number);
        } else if (!batchMayBeEmpty && batchManaged(row) && cell(row, c.batch).trimmed().isEmpty()) {
            wrongCol = c.batch;
            text = QStringLiteral("第%1行批次号为空，不能保存！").arg(number);
        }
        // Stops at the first faulty line and puts the cursor in the cell to be filled; later lines
        // are checked at the next attempt.
        if (wrongCol >= 0) {
            emit ErrMessage(text, LogLevelNotice, QStringLiteral("提示:"));
            m_grid->setRow(row);
            m_grid->setCol(wrongCol);
            m_grid->setFocus();
            return false;
        }
    }
    // A grid with rows but no product in any of them is refused like an empty one.
    if (!counted) {
        emit ErrMessage(QStringLiteral("表体内无记录，不能保存！"), LogLevelNotice, m_family.emptyGridTitle);
        m_grid->setFocus();
        return false;
    }
    return true;
}

// A code that stands in a line without the product behind it (put there without being looked up)
// is looked up now: the line is saved with its product, or the save is refused with the column's
// own complaint rather than a line saved without one.
bool LlForm::resolveTypedCodes()
{
    const LlColumns& c = m_family.columns;
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const QString code = cell(row, c.code).trimmed();
        // Needs work only where there is a code but no id; empty rows and lines already looked up
        // are left alone.
        if (code.isEmpty() || cellId(row, c.code) > 0)
            continue;
        const Recordset rs = database()
                                 ->Command(QStringLiteral("SELECT 产品ID, 物品名称, 规格, 库存单位, 是否需批次管理 FROM pdmcpml"
                                                          " WHERE 物品编码=:code"))
                                 .bind(QStringLiteral("code"), code)
                                 .Recordset();
        // A failed query and an unknown code end alike: the save is refused with the cursor on the
        // code.
        if (!rs.isValid() || rs.Eof()) {
            emit ErrMessage(QStringLiteral("输入的物品编码或物品名称有误，请重试?"), LogLevelNotice, QStringLiteral("提示:"));
            m_grid->setRow(row);
            m_grid->setCol(c.code);
            return false;
        }
        // The code stays as the cell's text and the product's id becomes its value, which is what
        // savedLines writes to 产品ID.
        m_grid->SetCell(row, c.code, code, ValueConverter::ToId(rs.Fields(0)));
        // Each pair is a grid column and its field in the select: 1 is the name, 2 the
        // specification, 3 the unit. Texts already in the line are kept.
        const QPair<int, int> shown[] = {{c.name, 1}, {c.spec, 2}, {c.unit, 3}};
        for (const auto& [col, field] : shown) {
            if (cell(row, col).isEmpty())
                m_grid->SetCell(row, col, ValueConverter::ToText(rs.Fields(field)));
        }
        // Written even over an existing value, because the flag belongs to the product just found;
        // canSave goes on to its batch check after this.
        m_grid->SetCell(row, c.batchFlag, QString::number(ValueConverter::ToInteger(rs.Fields(4))));
    }
    return true;
}

void LlForm::addRecordValues(RowValues& values, qint64, bool)
{
    jqTxt_S* currency = box(LlBox::Currency);
    qint64 currencyId = ValueConverter::ToId(currency->Value());
    // A document without a currency takes the default from the settings, and the box is updated so
    // that the screen shows what is saved.
    if (currencyId == 0) {
        const Setting fallback = system()->Setting(QStringLiteral("bz"), QStringLiteral("system"));
        currencyId = ValueConverter::ToId(fallback.Value());
        currency->setValue(currencyId);
        currency->setText(fallback.DisplayText());
    }
    // Values no box declaration writes: the currency id, the total of the lines, the period, and
    // the person's name beside the id saved through the picker.
    values.set(QStringLiteral("币种ID"), currencyId)
        .set(QStringLiteral("总金额"), linesTotal())
        .set(QStringLiteral("会计期间"), workPeriod())
        .set(QStringLiteral("系统"), QStringLiteral("填单"))
        .set(QStringLiteral("本方经手人"), box(m_family.person)->Text());
    // This link to the repair order is what showDocument reads back and what recordSet selects by
    // with PL 1.
    if (m_family.isRequisition())
        values.set(QStringLiteral("前置单据ID"), ValueConverter::ToId(box(LlBox::Order)->Value()));
}

// What every line takes from the header is read once, before the declared save writes them.
bool LlForm::writeDocumentLines(qint64 id, QString* error)
{
    // Must be set before the base call, because the functions handed over by savedLines read both
    // members while the lines are being written.
    m_linePeriod = m_family.isRequisition() ? m_initPeriod : workPeriod();
    m_lineHeaderWarehouse = ValueConverter::ToId(box(LlBox::Warehouse)->Value());
    return DocumentForm::writeDocumentLines(id, error);
}

SavedLines LlForm::savedLines()
{
    const LlColumns& c = m_family.columns;
    // Inside this method the short name hides the member function cell() and builds a column
    // mapping instead of reading the grid.
    auto cell = [](int col, const QString& column, SavedColumn::Kind kind) { return SavedCell{col, {column, kind}}; };
    // A row is identified as a line by its code column. One grid cell may feed several table
    // columns: the price goes into two and the amount into three, so an amount of 120 is stored as
    // 120 in 金额, 含税金额 and 实际金额 alike.
    SavedLines lines{.table = QStringLiteral("jxcdjmx"),
                     .keyColumn = QStringLiteral("单据明细ID"),
                     .parentColumn = QStringLiteral("单据ID"),
                     .lineColumn = c.code,
                     .cells = {cell(c.auxQuantity, QStringLiteral("重量"), SavedColumn::Quantity),
                               cell(c.auxStock, QStringLiteral("库存重量"), SavedColumn::Quantity),
                               cell(c.code, QStringLiteral("产品ID"), SavedColumn::Value),
                               cell(c.batch, QStringLiteral("产品批次"), SavedColumn::TrimmedText),
                               cell(c.quantity, QStringLiteral("数量"), SavedColumn::Quantity),
                               cell(c.price, QStringLiteral("单价"), SavedColumn::Money),
                               cell(c.price, QStringLiteral("含税单价"), SavedColumn::Money),
                               cell(c.amount, QStringLiteral("金额"), SavedColumn::Money),
                               cell(c.amount, QStringLiteral("含税金额"), SavedColumn::Money),
                               cell(c.amount, QStringLiteral("实际金额"), SavedColumn::Money),
                               cell(c.note, QStringLiteral("备注"), SavedColumn::TrimmedText),
                               cell(c.name, QStringLiteral("名称"), SavedColumn::Text),
                               cell(c.spec, QStringLiteral("规格"), SavedColumn::Text),
                               cell(c.stock, QStringLiteral("库存数量"), SavedColumn::Quantity),
                               cell(c.sourceLine, QStringLiteral("前置单据ID"), SavedColumn::Value)}};
    // A requisition line names the kind of its source document; a return line the requisition
    // program it returns to.
    if (m_family.isRequisition())
        lines.cells.append(cell(c.sourceKind, QStringLiteral("前置单据"), SavedColumn::Value));
    // In line mode each line keeps the warehouse of its own cell; in header mode the header's is
    // every line's, whatever a line was given before it was chosen.
    lines.cells.append({c.warehouse, {QStringLiteral("仓库ID"), SavedColumn::Value}, [this] { return lineMode(); },
                        [this] { return QVariant(m_lineHeaderWarehouse); }});
    lines.nameColumn = c.name;
    // On a return spare1 is 12, so columns 12 to 15 go to 空余1 to 空余4. On a requisition it is -1
    // and the loop doesn't run.
    for (int i = 0; c.spare1 >= 0 && i < 4; ++i)
        lines.cells.append(cell(c.spare1 + i, QStringLiteral("空余%1").arg(i + 1), SavedColumn::Text));
    // Runs for each line as it is saved and adds what no cell holds.
    lines.lineValues = [this](RowValues& values, int, bool isNew) {
        values.set(QStringLiteral("会计期间"), m_linePeriod);
        if (!m_family.isRequisition())
            values.set(QStringLiteral("前置单据"), qint64(sisterProgram(QStringLiteral("llprogid"))));
        // The quantity returned against a new line is none yet; a stored line keeps what the
        // audits of its returns counted.
        else if (isNew)
            values.set(QStringLiteral("计划数量"), 0);
    };
    return lines;
}

bool LlForm::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    // The document goes first; if the base refuses or fails, the journal rows are left untouched.
    if (!DocumentForm::deleteRecord(id, done, error))
        return false;
    // The journal rows of an audit cancelled since go with the document.
    Database& db = *database();
    // Zero deleted rows is normal for a document that has no journal rows; a negative result alone
    // is a failure, and it is reported although the base deletion has already succeeded.
    if (db.Command(QStringLiteral("DELETE FROM jxcgoodslist WHERE progid=:prog AND 单据ID=:id"))
            .bind(QStringLiteral("prog"), progId())
            .bind(QStringLiteral("id"), id)
            .Execute()
        < 0) {
        *error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
        return false;
    }
    return true;
}

// Lists the ids of the removed lines with a comma after each, the last included: 12 and 15 give
// "12,15,". Without removed lines the text is empty.
QString LlForm::DeletedLineIds() const
{
    QString text;
    for (qint64 id : removedLines())
        text += QString::number(id) + QLatin1Char(',');
    return text;
}

#include "moc_LlForm.cpp"
