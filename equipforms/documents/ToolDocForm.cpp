/*
 * Builds and runs a tool document whose differences from its siblings come from one ToolDocKind.
 * modelOf turns the kind into the query, rules and texts the DocumentForm base works with; the
 * constructor then creates the controls and binds them to eqdj columns and to the line grid. Once
 * open, initDocument reads the period and the user's amount right, and the grid's signals drive
 * line checks, pickers and totals. The display mode chosen in the tools menu narrows the record
 * set, so navigation follows it.
 */
#include "ToolDocForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "LogLevel.h"
#include "ModuleInfo.h"
#include "ParameterCollection.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "TextBoxSetup.h"
#include "ToolDocPrint.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "UserRights.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// What a box shows of the eqdj row and where the save writes it; the kind names the boxes.
const DocumentBox ToolBoxes[] = {
    {ToolBox::Warehouse, nullptr, "仓库名称", "仓库ID", DocumentBox::Plain, "", "仓库ID", SavedColumn::Value,
     {.name = QStringLiteral("pdmbm"),
      .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 2}},
      .typed = PickerField::IdOrZero}},
    {ToolBox::Nature, nullptr, "性质", "", DocumentBox::Plain, "", "性质", SavedColumn::TrimmedText},
    {ToolBox::Number, nullptr, "单据编号", "", DocumentBox::Plain, "", "单据编号", SavedColumn::TrimmedText},
    {ToolBox::Department, nullptr, "部门名称", "部门ID", DocumentBox::Plain, "", "部门ID", SavedColumn::Value,
     {.name = QStringLiteral("pdmbm"),
      .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 1}},
      .typed = PickerField::IdOrZero}},
    {ToolBox::Currency, nullptr, "币种名称", "币种ID", DocumentBox::Currency, "", "", SavedColumn::None},
    {ToolBox::Date, nullptr, "操作日期", "", DocumentBox::Date, "", "操作日期", SavedColumn::Date},
    {ToolBox::MakeDate, nullptr, "填单日期", "", DocumentBox::Date, "", "填单日期", SavedColumn::Date},
    {ToolBox::Maker, nullptr, "仓库填单", "", DocumentBox::Plain, "", "仓库填单", SavedColumn::TrimmedText},
    {ToolBox::Handler, nullptr, "本方经手人", "", DocumentBox::Plain, "", "本方经手人", SavedColumn::TrimmedText,
     {.name = QStringLiteral("pdmgy"), .typed = PickerField::NameOrTyped}},
    {ToolBox::Remark, nullptr, "备注", "", DocumentBox::Plain, "", "备注", SavedColumn::TrimmedText},
    {ToolBox::AuditDate, nullptr, "审核日期", "", DocumentBox::Plain, "", "", SavedColumn::None},
    {ToolBox::Auditor, nullptr, "仓库审核", "", DocumentBox::Plain, "", "", SavedColumn::None},
};

// Both marks start hidden, so a new form claims neither state. filterChanged shows the filter mark
// later, while the audited one is handed to the base through setStateMarks.
QLabel* toolMark(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red; border: 1px solid red; padding: 1px 4px;"));
    label->hide();
    return label;
}

} // namespace

// Runs while the DocumentForm base is being constructed, before m_kind exists, so it must work
// from its argument alone and touch no member of the form.
DocumentModel ToolDocForm::modelOf(const ToolDocKind& kind)
{
    DocumentModel m;
    m.headerTable = QStringLiteral("eqdj");
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("单据ID");
    // Warehouses and departments share the table pdmbm, so a kind with a warehouse joins it twice,
    // as B and as C. The joins are left joins: a header whose 部门ID matches no row still appears,
    // with a null name, where an inner join would lose the document.
    m.select = kind.captions[ToolBox::Warehouse]
                   ? QStringLiteral("select A.*,B.部门名称 AS 仓库名称,C.部门名称,D.外币名称 AS 币种名称 from ((eqdj A left join "
                                    "pdmbm B on A.仓库ID=B.部门ID) left join pdmbm C on A.部门ID=C.部门ID) left join PDMBZ D on "
                                    "A.币种ID=D.币种ID")
                   : QStringLiteral("select A.*,C.部门名称,D.外币名称 AS 币种名称 from (eqdj A left join pdmbm C on "
                                    "A.部门ID=C.部门ID) left join PDMBZ D on A.币种ID=D.币种ID");
    m.countTable = m.headerTable;  // the joins add names by unique keys
    m.formTitle = QString::fromLatin1(kind.name);
    m.layoutName = QString::fromLatin1(kind.name);
    m.lineTable = QStringLiteral("eqdjmx");
    m.headerMasters = {{QStringLiteral("仓库ID"), MasterUse::Master::Department}, {QStringLiteral("部门ID"), MasterUse::Master::Department}};
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品")},
                     {QStringLiteral("员工ID"), MasterUse::Master::Employee, QStringLiteral("员工")},
                     {QStringLiteral("仓库ID"), MasterUse::Master::Department, QStringLiteral("仓库")}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.numberColumn = QStringLiteral("单据编号");
    m.dateColumn = QStringLiteral("操作日期");
    m.numberDateColumn = QStringLiteral("填单日期");
    // No sign or status column is named for these documents; whether one is audited is told by its
    // mark, which the rule below compares with '02'.
    m.signColumn.clear();
    m.statusColumn.clear();
    // Audited, the document has posted its journal and ledger rows, which neither a save over it
    // nor a delete could take back.
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("02"), 0, QStringLiteral("该单据已经被审核，不能修改！"),
         QStringLiteral("该单据已经被审核，不能删除！"), {}, {}},
    };
    m.numberBox = ToolBox::Number;
    m.dateBox = ToolBox::Date;
    m.makeDateBox = ToolBox::MakeDate;
    m.makerBox = ToolBox::Maker;
    m.firstInputBox = ToolBox::Handler;
    m.auditDateBox = ToolBox::AuditDate;
    // The two audit boxes are display only in a second way too: ToolBoxes gives them
    // SavedColumn::None, so saving the header names no column for them.
    m.lockedBoxes = {ToolBox::MakeDate, ToolBox::Maker, ToolBox::AuditDate, ToolBox::Auditor};
    m.emptyNumberText = QStringLiteral("单据号为空，无法保存");
    m.duplicateNumberText = QStringLiteral("单据编号重复,请检查后重试!");
    m.findable = true;
    m.periodWindowColumn = QStringLiteral("会计期间");
    m.auditPeriodGate = AuditPeriodGate::CurrentPeriod;
    m.refreshShowsLast = true;
    m.savedText = QStringLiteral("保存单据成功!");
    m.noDocumentToEdit = QStringLiteral("请选择具体的单据");
    m.noDocumentTitle = QStringLiteral("INIT_S");
    m.deleteQuestion = QStringLiteral("是否删除当前记录:");
    // A number the numbering service keeps stops the delete without a word.
    m.releaseRefusal.clear();
    m.statementFailureTitle = m.formTitle;
    m.printFolder = PrintFolder::Program;
    return m;
}

// buildControls has to come first, because declareFields binds the boxes it returns and uses the
// m_grid it creates. m_kind is set by then, as members are initialised before the constructor's
// body runs.
ToolDocForm::ToolDocForm(const ToolDocKind& kind, QWidget* parent) : DocumentForm(modelOf(kind), parent), m_kind(kind)
{
    setObjectName(QString::fromLatin1(kind.name));
    declareFields(buildControls());
}

ToolDocForm::~ToolDocForm() = default;

// Creates the widgets and returns the boxes indexed by ToolBox number, with null where the kind
// has no caption. Only the five boxes of the first header loop are tested for null throughout, and
// Number must still exist because its width is set. Nature, Remark, Currency and the four boxes of
// the bottom row are used untested, so a kind must caption them.
QList<jqTxt_S*> ToolDocForm::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_filtered = toolMark(QStringLiteral("过滤中"), QStringLiteral("Lab_Filter"), this);
    QLabel* audited = toolMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"), this);
    top->addWidget(m_filtered);
    top->addWidget(audited);
    addTitleRow(top, QString::fromUtf8(m_kind.title));
    outer->addLayout(top);
    setStateMarks(audited, nullptr);

    // Filled with nulls to full length at once, so a skipped box leaves a gap instead of shifting
    // later ones: without a warehouse, boxes[ToolBox::Number] is still the number box.
    QList<jqTxt_S*> boxes(ToolBox::Count, nullptr);
    for (int i = 0; i < ToolBox::Count; ++i) {
        if (!m_kind.captions[i])
            continue;
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(i));
        box->setCaption(QString::fromUtf8(m_kind.captions[i]));
        box->Setup()->setCaptionWidth(900);
        boxes[i] = box;
    }
    // Room for a whole document number ("GJJY202612150001") beside its caption.
    boxes[ToolBox::Number]->setMinimumWidth(210);
    auto* header = new QGridLayout;
    int col = 0;
    // The column advances only when a box is placed, so an absent one leaves no hole. With a
    // warehouse the department lands in column 2 (number 0, warehouse 1); without one it lands in
    // column 1.
    for (int index : {ToolBox::Number, ToolBox::Warehouse, ToolBox::Department, ToolBox::Handler, ToolBox::Date}) {
        if (boxes[index])
            header->addWidget(boxes[index], 0, col++);
    }
    // A nature box that is not shown still exists and is still bound in declareFields, so its
    // value takes part in loading and saving. It must be hidden explicitly: as a child outside any
    // layout it would otherwise appear at the form's top left corner.
    if (m_kind.natureShown)
        header->addWidget(boxes[ToolBox::Nature], 0, col++);
    else
        boxes[ToolBox::Nature]->hide();
    // The button starts disabled and follows documentEditable from then on, so lines can be picked
    // only while the document accepts changes.
    if (m_kind.picksHoldings) {
        m_pick = new QPushButton(QStringLiteral("选单(&S)"), this);
        m_pick->setObjectName(QStringLiteral("Cmd"));
        m_pick->setEnabled(false);
        header->addWidget(m_pick, 0, col++);
        connect(m_pick, &QPushButton::clicked, this, [this] { pickHoldings(); });
    }
    outer->addLayout(header);

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    // Of the rows in the outer layout this alone has a stretch factor, so the grid takes the extra
    // height when the form grows.
    outer->addWidget(m_grid, 1);

    auto* remark = new QHBoxLayout;
    remark->addWidget(boxes[ToolBox::Remark], 3);
    remark->addWidget(boxes[ToolBox::Currency], 1);
    outer->addLayout(remark);

    // The totals bar: its captions stand beside the figures, which hold the totals alone.
    auto* totals = new QHBoxLayout;
    // The amount in words, its figure and their captions share one parent widget, apart from the
    // quantity total, so the whole amount can be shown or hidden with a single call.
    m_amountBar = new QWidget(this);
    auto* amounts = new QHBoxLayout(m_amountBar);
    amounts->setContentsMargins(0, 0, 0, 0);
    m_amountWords = new QLabel(QStringLiteral("零元整"), m_amountBar);
    m_amountWords->setObjectName(QStringLiteral("lblDx"));
    m_amountText = new QLabel(QStringLiteral("0.00"), m_amountBar);
    m_amountText->setObjectName(QStringLiteral("lblJe"));
    m_amountText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(new QLabel(QStringLiteral("金额大写："), m_amountBar));
    amounts->addWidget(m_amountWords, 2);
    amounts->addWidget(m_amountText, 1);
    amounts->addWidget(new QLabel(QStringLiteral("元"), m_amountBar));
    m_quantityText = new QLabel(QStringLiteral("0.00"), this);
    m_quantityText->setObjectName(QStringLiteral("lblSl"));
    totals->addWidget(m_amountBar, 3);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("数量合计："), this));
    totals->addWidget(m_quantityText, 1);
    outer->addLayout(totals);

    auto* people = new QHBoxLayout;
    m_reference = new QCheckBox(QStringLiteral("引用数据(&H)"), this);
    m_reference->setObjectName(QStringLiteral("Chk"));
    setCopyCheck(m_reference);
    people->addWidget(m_reference);
    for (int index : {ToolBox::MakeDate, ToolBox::Maker, ToolBox::AuditDate, ToolBox::Auditor})
        people->addWidget(boxes[index]);
    outer->addLayout(people);

    // Tab goes as the eye reads the form, not in the order of the box numbers.
    QList<QWidget*> order;
    for (int index : {ToolBox::Number, ToolBox::Warehouse, ToolBox::Department, ToolBox::Handler, ToolBox::Date,
                      ToolBox::Nature}) {
        if (boxes[index] && (index != ToolBox::Nature || m_kind.natureShown))
            order.append(boxes[index]);
    }
    if (m_pick)
        order.append(m_pick);
    order << m_grid << boxes[ToolBox::Remark] << boxes[ToolBox::Currency] << m_reference;
    // Each call puts one widget directly after the one before it, so the pairs must run from front
    // to back. Absent boxes were left out above because the chain needs real widgets on both
    // sides.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    return boxes;
}

// Connects the boxes to the header row and the grid to the line table. Signal handlers added after
// declareBoxes and addLineGrid run after those connected there, since Qt calls slots in the order
// of connection.
void ToolDocForm::declareFields(const QList<jqTxt_S*>& boxes)
{
    // The natures offered are the program's own.
    declareBoxes(ToolBoxes, boxes, [this](const DocumentBox& info, Field& field) {
        // Replaces the field's picker for this box alone. ProgID is supplied by a function, so
        // progId() is read when that function is called instead of being fixed here.
        if (info.index == ToolBox::Nature)
            field = field.pickedBy({.name = QStringLiteral("pdmdjxz"),
                                    .moreParameters = [this] { return QVariantMap{{QStringLiteral("ProgID"), progId()}}; },
                                    .typed = PickerField::NameOrTyped});
    });
    // Null for kinds without a warehouse, and then nothing is connected. The two signals deliver
    // their output pointers in opposite order, value first in ValidateText and text first in
    // HelpRequest; both handlers pass the text first.
    if (jqTxt_S* warehouse = box(ToolBox::Warehouse)) {
        // After the picker's own handlers, which fill the value and text handed on here.
        connect(warehouse, &jqTxt_S::ValidateText, this,
                [this](int, const QString&, const QString&, const QString&, QVariant* value, QString* display) {
                    headerWarehouseChosen(*display, *value);
                });
        connect(warehouse, &jqTxt_S::HelpRequest, this,
                [this](int, const QVariant&, const QVariant&, QString* text, QVariant* value) {
                    headerWarehouseChosen(*text, *value);
                });
    }
    const ToolColumns& c = m_kind.columns;
    LineGrid lines{m_grid, c.lineId};
    lines.saved = savedLines();
    // The employees offered are those of the department in the header.
    lines.pickerColumns.insert(c.employee, {.name = QStringLiteral("pdmgy"),
                                            .moreParameters =
                                                [this] {
                                                    // Read inside the function, so the employees offered
                                                    // follow a department that was changed after the
                                                    // form was built.
                                                    return QVariantMap{{QStringLiteral("部门名称"),
                                                                        trimmedText(box(ToolBox::Department))}};
                                                },
                                            .typed = PickerField::IdWhenFound,
                                            .freshParameters = true});
    lines.pickerColumns.insert(c.product, {.name = QStringLiteral("pdmcpml"), .typed = PickerField::IdWhenFound});
    // Help on the product column is answered by pickTools, called from the CellHelpRequest handler
    // below; the picker declared above stays in place for the column.
    lines.ownHelpColumns.insert(c.product);
    // A negative index means the line layout has no warehouse column. The parameters equal those
    // of the header's warehouse box, with pdmbmzzlx 2 where the department box passes 1, so header
    // and lines choose from the same list.
    if (c.warehouse >= 0)
        lines.pickerColumns.insert(c.warehouse, {.name = QStringLiteral("pdmbm"),
                                                 .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 2}},
                                                 .typed = PickerField::IdWhenFound});
    addLineGrid(lines);
    // Must run directly: the edit is refused while the grid is still validating the cell, and a
    // queued call would come after the text had been dealt with.
    connect(m_grid, &jqGrid::CellValidateText, this,
            [this](int, const QString& text, const QString&, const QString&, const QString&, QVariant*, QString*) {
                if (!lineAmountFits(m_grid->Row(), m_grid->Col(), text))
                    m_grid->RefuseEdit(m_grid->Col());
            },
            Qt::DirectConnection);
    // Direct as well, because text and value point to the emitter's variables, which pickTools has
    // to fill before the signal returns. Other columns are ignored here and left to their pickers.
    connect(m_grid, &jqGrid::CellHelpRequest, this,
            [this](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                if (m_grid->Col() == m_kind.columns.product)
                    pickTools(a, b, text, value);
            },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int row, int col) { cellEdited(row, col); });
    // The totals are taken again after a deletion, so the removed line no longer counts in the
    // bar.
    connect(m_grid, &jqGrid::RowDeleted, this, [this](int, int) { SumJe(); });
    connect(m_grid, &jqGrid::CurrentCellChanged, this, [this](int) {
        const int row = m_grid->Row();
        // The current row can lie outside the data, as in an empty grid. If the first data row is
        // 1 and Rows() is 4, only rows 1 to 3 announce their product.
        if (row >= m_grid->FirstDataRow() && row < m_grid->Rows())
            emit Property(QStringLiteral("产品ID"), m_grid->CellValue(row, m_kind.columns.product, false), true);
    });
}

// --- start, show, clear -------------------------------------------------------------------------

bool ToolDocForm::initDocument()
{
    // Kept for the form's lifetime, so a kind using AtInit goes on with this period even if the
    // setting changes while the form is open.
    m_periodAtInit = SystemSettings::leadingNumber(system()->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
    m_amountsVisible = system()->Rights(progId()).CanSeeAmount();
    setUpGrid();
    return true;
}

// Turns a kind's period source into a number. Only AtInit uses the stored value; Module and
// Setting ask the system again on each call, so two calls may differ once the period has moved on.
int ToolDocForm::periodOf(ToolPeriodSource source) const
{
    switch (source) {
    case ToolPeriodSource::Module:
        return system()->ModuleInfo(QStringLiteral("system")).CurrentPeriod();
    case ToolPeriodSource::AtInit:
        return m_periodAtInit;
    case ToolPeriodSource::Setting:
        break;
    }
    return SystemSettings::leadingNumber(system()->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
}

// Narrows the base condition by audit mark: mode 1 adds smark='01', mode 2 adds smark='02', and
// mode 0 adds nothing. The added text begins with "and", so the base must deliver a non-empty
// condition.
SqlCondition ToolDocForm::recordSet() const
{
    SqlCondition set = DocumentForm::recordSet();
    if (m_displayMode == 1)
        set.text += QStringLiteral(" and smark='01'");
    else if (m_displayMode == 2)
        set.text += QStringLiteral(" and smark='02'");
    return set;
}

void ToolDocForm::clearDocument()
{
    m_grid->Clear();
    // Has to follow Clear, so that it sums the emptied grid and not the lines of the previous
    // document.
    SumJe();
}

void ToolDocForm::documentStarted()
{
    // A new document starts with the system's currency. The setting carries both the ID and the
    // name, and both are set so that the box's value and its visible text agree.
    const Setting currency = system()->Setting(QStringLiteral("bz"), QStringLiteral("system"));
    if (jqTxt_S* box4 = box(ToolBox::Currency)) {
        box4->setValue(currency.Value());
        box4->setText(currency.DisplayText());
    }
}

void ToolDocForm::filterChanged(bool active)
{
    m_filtered->setVisible(active);
}

void ToolDocForm::documentEditable(bool on)
{
    if (m_pick)
        m_pick->setEnabled(on);
}

// --- the tools menu ------------------------------------------------------------------------------

ToolMenu* ToolDocForm::Tools()
{
    // Built anew on each call, so the tick beside a choice reflects m_displayMode at that moment.
    auto* menu = new ToolMenu;
    ToolMenuItem* display = menu->AddItem(QStringLiteral("记录显示选项..."), QStringLiteral("display"));
    ToolMenu* choices = display->SubItems();
    choices->AddItem(QStringLiteral("显示全部记录"), QStringLiteral("displayall"), -1, m_displayMode == 0);
    choices->AddItem(QStringLiteral("只显示未审核记录"), QStringLiteral("display01"), -1, m_displayMode == 1);
    choices->AddItem(QStringLiteral("只显示已审核记录"), QStringLiteral("display02"), -1, m_displayMode == 2);
    return menu;
}

bool ToolDocForm::Action(const QString& psKey)
{
    // The position in this list is the mode itself: "display01" gives 1, which recordSet turns
    // into smark='01'. Reordering the keys would break recordSet and the ticks in Tools; an
    // unknown key gives -1 and is left alone.
    static const QStringList keys{QStringLiteral("displayall"), QStringLiteral("display01"), QStringLiteral("display02")};
    const int mode = int(keys.indexOf(psKey));
    // The mode changes only while viewing, since moving to another record in the middle of an edit
    // would take the document away from the user.
    if (mode < 0 || state() != State::Viewing)
        return false;
    // Set before the move, because recordSet reads it. The old position belongs to the former set
    // and is dropped, then the last record of the new set is shown.
    m_displayMode = mode;
    forgetPosition();
    RecordBottom();
    // Lives on the stack, so a receiver may use the pointer only while the signal is being
    // emitted.
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("checkstatus"), true);
    emit FormRefreshed(&parameters);
    return false;
}

QString ToolDocForm::Attributes(const QString& psName)
{
    return psName == QLatin1String("98") ? QStringLiteral("check") : QString();
}

// The result is false on every path, including after the file has been written, so callers learn
// of a failure from ErrMessage and not from the return value.
bool ToolDocForm::DoPrint(bool)
{
    QString path;
    QString error;
    // A refusal with an empty error ends the print quietly; only one that brings a text is
    // reported, under the form's title.
    if (!printFileName(&path, &error)) {
        if (!error.isEmpty())
            emit ErrMessage(error, LogLevelError, document().formTitle);
        return false;
    }
    m_printPath = path;
    writeToolPrintFile(*system(), *this, path);
    return false;
}

#include "moc_ToolDocForm.cpp"
