#include "PGD_Add.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Button2.h"
#include "Database.h"
#include "GridColumnSetup.h"
#include "LineProduct.h"
#include "LogLevel.h"
#include "EditTextRules.h"
#include "NumberSettings.h"
#include "ParameterCollection.h"
#include "PickedItems.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ProgramAttributes.h"
#include "QxLines.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "RepairFormsClasses.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "frmSelQxJs.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

REPAIRFORMS_CLASS(PGD_Add);

namespace {

const QString Title = QStringLiteral("PGD_Add");
const QString HeaderSelect = QStringLiteral(
    "select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,pdmcar.车型"
    " from (qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID) left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID");
const QString Format = QStringLiteral(
    "行号 |项目编码     |项目名称   |工艺    |数量   |单价   |折扣率(%)|金额     |性质   |员工      |提成比例(%)|提成金额   "
    "|备注     |派工ID");
const QString NoOrderText = QStringLiteral("请先选择要派工的维修单!");

// What a dispatch line's numbers mean: the work dispatched and the commission it earns are nothing
// or more; the commission ratio is a percentage of the line's amount, 0 to 100. The commission's
// shares are stored rounded to the amount decimals: one typed with more is rounded once, to what
// is stored.
constexpr NumberDomain DispatchedQuantity = NumberDomains::NotNegative;
constexpr NumberDomain Commission = NumberDomains::NotNegative.rounding(Money::decimals);
constexpr NumberDomain CommissionRatio = NumberDomains::Percent;
constexpr int DateBox = 5;
constexpr int TotalBox = 16;

struct HeaderBox
{
    int index;
    const char* caption;
    const char* column;
    const char* valueColumn;
};

// In the order of the header's rows, four a row; 性质 stays hidden. The vehicle's name has a caption
// of its own beside its model's.
const HeaderBox Boxes[] = {
    {2, "维修单号:", "维修单号", ""},   {3, "车牌号码:", "车牌号", "车牌ID"}, {4, "车主姓名:", "公司名称", "客户ID"},
    {5, "送修日期:", "送修日期", ""},   {0, "发动机号:", "发动机号", ""},     {1, "车 架 号:", "车架号", ""},
    {7, "  车  型:", "车型", ""},       {9, "  车  名:", "车名", ""},          {13, "行驶里程:", "公里数", ""},
    {8, "维修类型:", "维修类型", ""},   {14, "送 修 人:", "送修人", ""},       {15, "手机号码:", "联系电话", ""},
    {6, "单据性质:", "性质", ""},       {TotalBox, "提成合计:", "提成合计", ""},
};

QString fieldText(const Recordset& rs, const QString& field)
{
    return ValueConverter::ToText(rs.Fields(field));
}

} // namespace

DocumentModel PGD_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxdj");
    m.keyColumn = QStringLiteral("单据ID");
    m.select = HeaderSelect;
    m.countTable = m.headerTable;  // the joins add columns by unique keys
    m.formTitle = Title;
    m.layoutName = Title;
    m.lineTable = QStringLiteral("qxdjmxpg");
    // The employees are no cell's: each is written in a dispatch row of its own (dispatchLines).
    // The parts come with the order's lines; the employees are the clerk's.
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品"), true},
                     {QStringLiteral("员工ID"), MasterUse::Master::Employee, QStringLiteral("员工")}};
    m.lineKeyColumn = QStringLiteral("派工ID");
    m.lineOwnerColumn = QStringLiteral("汽修ID");
    m.versionColumn = QStringLiteral("rowver");
    // Settled: any state bit from 16 on (paid and released come after the settlement). Work is
    // dispatched only on an audited order, the orders the picker offers; both are tested under the
    // order's lock, where a cancelled audit (which raises no row version) is seen as well.
    m.stateRules = {
        {DocumentStateRule::SignHas, {}, ~qint64(15), QStringLiteral("维修委托单已结算，不能修改派工单!"), {}, {}, {}},
        {DocumentStateRule::MarkIsNot, QStringLiteral("02"), 0, QStringLiteral("维修委托单未审核，不能派工!"), {}, {}, {}},
    };
    // Once a settlement of the order is audited.
    m.useRules = {
        {QStringLiteral("SELECT MAX(sign) FROM qxjs WHERE 汽修ID = :id"), QStringLiteral("车辆维修单已结算，不能进行删除")},
    };
    m.ownHeader = false;
    // The list that opened the form reloads once it closes after a save; a dispatch typed and not
    // saved is asked about before the form closes, as every document is.
    m.tellsOpenerOnClose = true;
    return m;
}

PGD_Add::PGD_Add(QWidget* parent) : DocumentForm(model(), parent)
{
    setObjectName(Title);
    buildControls();
}

PGD_Add::~PGD_Add() = default;

void PGD_Add::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    addTitleRow(top, QStringLiteral("维修派工单"));
    outer->addLayout(top);

    auto* header = new QGridLayout;
    int position = 0;
    for (const HeaderBox& info : Boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(info.index));
        box->setCaption(QString::fromUtf8(info.caption));
        box->setLocked(true);
        m_boxes.append(box);
        if (info.index == 6) {
            box->hide();
            continue;
        }
        if (info.index == TotalBox) {
            box->setAlignment(2);
            box->setForeColor(0x800000);
            continue;
        }
        header->addWidget(box, position / 4, position % 4);
        ++position;
    }
    m_pick = new Button2(QStringLiteral("选择维修单"), this);
    m_pick->setObjectName(QStringLiteral("btn"));
    m_pick->setEnabled(false);
    header->addWidget(m_pick, position / 4, 3);
    outer->addLayout(header);
    connect(m_pick, &Button2::Click, this, [this](int) { pickRepairOrder(); });

    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid(0)"));
    outer->addWidget(m_grid, 1);
    declareLines(m_grid, -1, dispatchLines());
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_boxes.at(int(std::size(Boxes)) - 1));
    outer->addLayout(bottom);
    for (jqTxt_S* box : std::as_const(m_boxes)) {
        if (box->objectName() == QLatin1String("jqTxt(6)"))
            outer->addWidget(box);
        connect(box, &jqTxt_S::PopupRequest, this,
                [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                    QVariant result;
                    if (system())
                        system()->ShowPopup(c.toString(), v, a, b, 0, result);
                });
    }
    addLineGrid(m_grid);
    connectGrid();
}

// --- start, grid set-up -----------------------------------------------------------------------------

bool PGD_Add::initDocument()
{
    Database& db = *database();
    const QString multi = ProgramAttributes(db, progId()).text(QStringLiteral("员工多选"), QStringLiteral("合并显示"));
    m_multi = int(ValueConverter::leadingNumber(multi));
    setUpGrid();
    return true;
}

void PGD_Add::takeParameters(ParameterCollection* parameters)
{
    if (parameters->Exists(QStringLiteral("lQxID")))
        m_startOrder = ValueConverter::ToId(parameters->value(QStringLiteral("lQxID")));
}

void PGD_Add::setUpGrid()
{
    const SystemObject* run = system();
    m_grid->setRedraw(false);
    m_grid->setFormatString(Format);
    m_grid->setCols(ColCount);
    const qint64 readOnlyFore = QxLines::colorSetting(run, "readonlyforecolor");
    const qint64 readOnlyBack = QxLines::colorSetting(run, "readonlybackcolor");
    for (int col = 0; col < ColCount; ++col) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        setup->Reset();
        switch (col) {
        case 0:
            setup->setEditable(false);
            setup->setAlignment(GridColumnSetup::AlignCenter);
            break;
        case ColCode:
            setup->setLookup(true);
            setup->setMustMatch(true);
            setup->setErrorMessage(QStringLiteral("输入的项目编码或项目名称有误，请重试?"));
            break;
        case ColEmployees:
            setup->setLookup(true);
            setup->setMustMatch(true);
            setup->setErrorMessage(QStringLiteral("输入的员工编码或员工名称有误，请重试?"));
            break;
        case ColQuantity:
            NumberSettings::setUpColumn(setup, run, "xsnumber", DispatchedQuantity);
            break;
        case ColRatio:
            setup->setAlignment(GridColumnSetup::AlignCenter);
            setup->setDomain(CommissionRatio);
            break;
        case ColCommission:
            NumberSettings::setUpColumn(setup, run, "xswbje", Commission);
            break;
        case ColRemark:
            break;
        case ColDispatchId:
            setup->setEditable(false);
            setup->setVisible(false);
            break;
        default:
            setup->setEditable(false);
            setup->setForeColor(readOnlyFore);
            setup->setBackColor(readOnlyBack);
            break;
        }
    }
    m_grid->setColHidden(ColCraft, true);
    m_grid->setColHidden(ColDispatchId, true);
    m_grid->setRedraw(true);
}

void PGD_Add::connectGrid()
{
    connect(m_grid, &jqGrid::CellHelpRequest, this,
            [this](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                cellHelp(a, b, text, value);
            },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellValidateText, this,
            [this](int, const QString& text, const QString& text2, const QString& text3, const QString& current,
                   QVariant* value, QString* display) { cellValidate(text, text2, text3, current, value, display); },
            Qt::DirectConnection);
    connect(m_grid, &jqGrid::CellEdited, this, [this](int, int row, int col) { cellEdited(row, col); });
    connect(m_grid, &jqGrid::RowDeleting, this, [](int, int, bool* allow) { *allow = true; }, Qt::DirectConnection);
    connect(m_grid, &jqGrid::RowDeleted, this, [this](int, int) { SumHJ(); });
    connect(m_grid, &jqGrid::RowAdding, this, [](int, int, bool* allow) { *allow = true; }, Qt::DirectConnection);
}

// --- showing ----------------------------------------------------------------------------------------

void PGD_Add::fillHeader(const Recordset& rs)
{
    for (int i = 0; i < int(std::size(Boxes)); ++i) {
        const HeaderBox& info = Boxes[i];
        jqTxt_S* box = m_boxes.at(i);
        if (*info.valueColumn)
            box->setValue(rs.Fields(QString::fromUtf8(info.valueColumn)));
        QString text = fieldText(rs, QString::fromUtf8(info.column));
        if (info.index == DateBox) {
            const QDateTime day = ValueConverter::toDateTime(text);
            if (day.isValid())
                text = day.date().toString(QStringLiteral("yyyy-MM-dd"));
        } else if (info.index == TotalBox) {
            text = Money::leadingNumber(text).text();
        }
        box->setText(text);
    }
}

bool PGD_Add::showDocument(const Recordset& rs)
{
    fillHeader(rs);
    m_gridOrder = currentId();
    QString error;
    const bool shown = loadLines(currentId(), &error);
    if (!shown)
        readFailed(QStringLiteral("更新屏幕时出错，原因：") + error, Title);
    database()->ReleaseConnection();
    return shown;
}

void PGD_Add::fillLine(int row, const Recordset& rs)
{
    m_grid->SetCell(row, ColCode, fieldText(rs, QStringLiteral("物品编码")),
                    QString::number(ValueConverter::ToId(rs.Fields(QStringLiteral("汽修明细ID")))));
    m_grid->SetCell(row, ColName, fieldText(rs, QStringLiteral("物品名称")), fieldText(rs, QStringLiteral("产品ID")));
    m_grid->SetCell(row, ColCraft, fieldText(rs, QStringLiteral("规格")));
    auto field = [&rs](const char* name) { return fieldText(rs, QString::fromUtf8(name)); };
    for (const auto& [col, name] : {std::pair{int(ColQuantity), "数量"}, std::pair{int(ColDiscount), "折扣率"},
                                    std::pair{int(ColRatio), "提成比例"}})
        putNumber(row, col, Quantity::leadingNumber(field(name)));
    m_grid->SetAmount(row, ColPrice, Money::leadingNumber(field("单价")));
    m_grid->SetAmount(row, ColAmount, Money::leadingNumber(field("金额")));
    m_grid->SetCell(row, ColNature, fieldText(rs, QStringLiteral("性质")));
    m_grid->SetCell(row, ColRemark, fieldText(rs, QStringLiteral("备注")));
}

// One grid row per dispatch row; with several employees a line, one row per repair-order line with
// the names and ids joined and the commissions added.
bool PGD_Add::loadLines(qint64 id, QString* error)
{
    Database& db = *database();
    Recordset rs = db.Command(QStringLiteral("select ") + LineProduct::codeColumn()
                              + QStringLiteral(" AS 物品编码,pdmcpml.物品名称,pdmcpml.规格,qxdjmxpg.数量,qxdjmxpg.单价,"
                                  "qxdjmxpg.折扣率,qxdjmxpg.金额,qxdjmx.性质,qxdjmxpg.员工ID,pdmgy.姓名,qxdjmxpg.提成比例,"
                                  "qxdjmxpg.提成金额,qxdjmxpg.备注,qxdjmxpg.派工ID,qxdjmxpg.汽修明细ID,qxdjmxpg.产品ID"
                                  " from ((qxdjmxpg inner join qxdjmx on qxdjmxpg.汽修明细ID=qxdjmx.单据明细ID)"
                                  " left join pdmcpml on qxdjmxpg.产品ID=pdmcpml.产品ID)"
                                  " left join pdmgy on qxdjmxpg.员工ID=pdmgy.雇员ID"
                                  " where qxdjmxpg.汽修ID=:id"
                                  " order by ")
                              + LineProduct::codeColumn() + QStringLiteral(",qxdjmxpg.汽修明细ID,qxdjmxpg.员工ID"))
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid()) {
        *error = db.Errors().Description();
        return false;
    }
    m_grid->setRedraw(false);
    m_grid->Clear();
    int row = m_grid->FirstDataRow() - 1;
    qint64 lastLine = -1;
    QStringList names;
    QStringList ids;
    Money commission;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const qint64 line = ValueConverter::ToId(rs.Fields(QStringLiteral("汽修明细ID")));
        if (m_multi != 1 || row < m_grid->FirstDataRow() || line != lastLine) {
            ++row;
            if (m_grid->Rows() <= row)
                m_grid->setRows(row + 1);
            fillLine(row, rs);
            m_grid->SetCell(row, ColDispatchId, fieldText(rs, QStringLiteral("派工ID")));
            names.clear();
            ids.clear();
            commission = Money();
        }
        lastLine = line;
        names << fieldText(rs, QStringLiteral("姓名"));
        ids << QString::number(ValueConverter::ToId(rs.Fields(QStringLiteral("员工ID"))));
        commission += Money::leadingNumber(fieldText(rs, QStringLiteral("提成金额")));
        m_grid->SetCell(row, ColEmployees, names.join(QLatin1Char(';')), ids.join(QLatin1Char(';')));
        // A commission stored as 0 shows what the ratio gives.
        m_grid->SetAmount(row, ColCommission, commission.isZero() ? ratioCommission(row).value_or(Money()) : commission);
    }
    rs.Close();
    m_grid->setRedraw(true);
    SumHJ();
    return true;
}

void PGD_Add::clearDocument()
{
    // A dispatch shown next writes every header box (fillHeader) over what it holds.
    for (jqTxt_S* box : std::as_const(m_boxes)) {
        if (!recordFollows())
            box->setText(QString());
        box->setValue(0);
    }
    m_grid->Clear();
    m_gridOrder = 0;
    // A dispatch shown next writes its stored total and then its lines' sum; until then the box
    // keeps its text, so that a record shown again does not repaint a total that stays the same.
    if (!recordFollows())
        SumHJ();
}

void PGD_Add::documentStarted()
{
    // Opened by the editor for a new dispatch of a given order, before it is shown. That order is
    // the opening's only: a later new dispatch holds no order until one is picked, so that its save
    // can never put a blank dispatch over the one stored for the order before.
    const qint64 start = std::exchange(m_startOrder, 0);
    if (!isVisible() && start > 0)
        LoadRepairOrder(start);
}

void PGD_Add::documentEditable(bool on)
{
    m_pick->setEnabled(on);
    for (jqTxt_S* box : std::as_const(m_boxes))
        box->setLocked(true);
}

bool PGD_Add::LoadRepairOrder(qint64 id)
{
    Database& db = *database();
    Recordset header = db.Command(HeaderSelect + QStringLiteral(" where qxdj.单据ID=:id"))
                           .bind(QStringLiteral("id"), id)
                           .Recordset();
    if (!header.isValid() || header.Eof()) {
        const QString error = db.Errors().Description();
        db.ReleaseConnection();
        if (!error.isEmpty())
            emit ErrMessage(QStringLiteral("更新屏幕时出错，原因：") + error, LogLevelError, Title);
        return false;
    }
    fillHeader(header);
    // The dispatch is saved under the order's version as it was read now.
    keepVersion(header, id);
    header.Close();
    Recordset rs = db.Command(QStringLiteral("select ") + LineProduct::codeColumn()
                              + QStringLiteral(" AS 物品编码,pdmcpml.物品名称,pdmcpml.规格,qxdjmx.数量,qxdjmx.单价,qxdjmx.折扣率,"
                                  "qxdjmx.实际金额 As 金额,qxdjmx.性质,pdmcpml.参考税额 As 提成比例,"
                                  "qxdjmx.单据明细ID As 汽修明细ID,qxdjmx.产品ID,qxdjmx.备注"
                                  " from qxdjmx left join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID"
                                  " where qxdjmx.单据ID=:id and 类型=0 order by ")
                              + LineProduct::codeColumn())
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(QStringLiteral("更新屏幕时出错，原因：") + db.Errors().Description(), LogLevelError, Title);
        db.ReleaseConnection();
        return false;
    }
    m_grid->setRedraw(false);
    m_grid->Clear();
    int row = m_grid->FirstDataRow();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row) {
        if (m_grid->Rows() <= row)
            m_grid->setRows(row + 1);
        fillLine(row, rs);
        m_grid->SetAmount(row, ColCommission, ratioCommission(row).value_or(Money()));
    }
    rs.Close();
    m_grid->setRedraw(true);
    takenAsTheyStand();
    m_gridOrder = id;
    SumHJ();
    db.ReleaseConnection();
    return true;
}

void PGD_Add::pickRepairOrder()
{
    if (!system() || state() == State::Viewing)
        return;
    ResetPickedItems();
    {
        frmSelQxJs picker(window());
        picker.ux_SubProgram(system(), progId(), frmSelQxJs::ForDispatch);
    }
    if (const clsQxJs* order = PickedItems().QxJs(1)) {
        LoadRepairOrder(order->i单据ID);
        markDirty();
    }
}

// --- the grid ---------------------------------------------------------------------------------------

jqTxt_S* PGD_Add::headerBox(int index) const
{
    const QString name = QStringLiteral("jqTxt(%1)").arg(index);
    for (jqTxt_S* box : m_boxes) {
        if (box->objectName() == name)
            return box;
    }
    return nullptr;
}

QString PGD_Add::cell(int row, int col) const
{
    return m_grid->CellValue(row, col).toString();
}

Quantity PGD_Add::numberAt(int row, int col) const
{
    return Quantity::leadingNumber(cell(row, col));
}

void PGD_Add::putNumber(int row, int col, Quantity value)
{
    m_grid->SetCell(row, col, value.text());
}

std::optional<Money> PGD_Add::ratioCommission(int row) const
{
    return m_grid->Amount(row, ColAmount).atPercent(numberAt(row, ColRatio), amountDecimals());
}

// The employees, several at a time where the program allows it; offered to every program alike.
PickerField PGD_Add::employeePicker() const
{
    PickerField picker{.name = QStringLiteral("pdmgy"), .typed = PickerField::NameWhenFound, .freshParameters = true};
    if (m_multi == 1)
        picker.parameters.insert(QStringLiteral("多选"), 1);
    return picker;
}

PickerField PGD_Add::itemPicker() const
{
    // The lines offered are those of the order the grid holds: another order's line would be
    // written under this order's dispatch.
    return {.name = QStringLiteral("pdmqxxm"), .parameters = {{QStringLiteral("QxID"), m_gridOrder}}};
}

void PGD_Add::cellHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    const int row = m_grid->Row();
    if (m_grid->Col() == ColEmployees) {
        employeePicker().pick(system(), 0, a, b, text, value);
        return;
    }
    if (m_grid->Col() != ColCode)
        return;
    PickerService* items = itemPicker().prepare(system(), progId());
    if (items && items->Show(a, b, *text, *value))
        takeItem(row, items->Selection());
}

void PGD_Add::cellValidate(const QString& text, const QString& text2, const QString& text3, const QString& current,
                           QVariant* value, QString* display)
{
    if (!system())
        return;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    LineChange change;
    if ((col == ColQuantity || col == ColRatio || col == ColCommission) && !following(row, col, text, &change)) {
        m_grid->RefuseEdit(col);
        return;
    }
    QString code;
    QString name;
    // The pickers look up what the clerk typed, a code or a name, not what the cell held before
    // (`current`).
    if (col == ColEmployees) {
        const PickerField employees = employeePicker();
        employees.lookUp(system(), 0, text, text2, text3, text, value, display);
        m_grid->setNotFoundNote(employees.notFoundNote(system()));
        return;
    }
    if (m_grid->Col() != ColCode) {
        system()->LookupText(text, text2, text3, current, *value, *display);
        return;
    }
    PickerService* items = itemPicker().prepare(system(), progId());
    if (!items)
        return;
    items->ValidateText(text, text2, text3, text, code, name);
    if (ValueConverter::leadingNumber(code) <= 0)
        return;
    *value = code;
    *display = name;
    takeItem(row, items->Selection());
}

void PGD_Add::takeItem(int row, QObject* item)
{
    if (!item || row < m_grid->FirstDataRow())
        return;
    // The picked line's amounts are Money and its quantity and rates Quantity: read exactly.
    auto money = [item](const char* name) { return Money::fromVariant(item->property(name)); };
    auto number = [item](const char* name) { return Quantity::fromVariant(item->property(name)); };
    if (m_grid->Rows() <= row)
        m_grid->setRows(row + 1);
    m_grid->SetCell(row, ColName, ValueConverter::ToText(item->property("i项目名称")),
                    QString::number(ValueConverter::ToId(item->property("i产品ID"))));
    m_grid->SetCell(row, ColCraft, ValueConverter::ToText(item->property("i工艺")));
    putNumber(row, ColQuantity, number("i数量"));
    m_grid->SetAmount(row, ColPrice, money("i单价"));
    putNumber(row, ColDiscount, number("i折扣率"));
    m_grid->SetAmount(row, ColAmount, money("i金额"));
    m_grid->SetCell(row, ColNature, ValueConverter::ToText(item->property("i性质")));
    putNumber(row, ColRatio, number("i提成比例"));
    cellEdited(row, ColQuantity);
}

void PGD_Add::cellEdited(int row, int col)
{
    if (row < m_grid->FirstDataRow())
        return;
    switch (col) {
    case ColCode:
        if (cell(row, ColCode).trimmed().isEmpty()) {
            m_grid->SetCell(row, ColCode, QString(), QStringLiteral("0"));
            for (int emptied : {int(ColName), int(ColCraft), int(ColQuantity), int(ColPrice), int(ColAmount)})
                m_grid->SetCell(row, emptied, QString());
        }
        break;
    case ColQuantity:
    case ColRatio:
    case ColCommission: {
        LineChange change;
        if (following(row, col, cell(row, col), &change))
            applyChange(row, change);
        break;
    }
    case ColEmployees:
        learnEmployeeNumbers(row);
        if (m_grid->Amount(row, ColCommission).isZero() && !numberAt(row, ColRatio).isZero()) {
            if (const std::optional<Money> commission = ratioCommission(row))
                m_grid->SetAmount(row, ColCommission, *commission);
        }
        break;
    default:
        break;
    }
    SumHJ();
}

void PGD_Add::applyChange(int row, const LineChange& change)
{
    if (change.quantity)
        putNumber(row, ColQuantity, *change.quantity);
    if (change.ratio)
        putNumber(row, ColRatio, *change.ratio);
    if (change.amount)
        m_grid->SetAmount(row, ColAmount, *change.amount);
    if (change.commission)
        m_grid->SetAmount(row, ColCommission, *change.commission);
}

bool PGD_Add::following(int row, int col, const QString& typed, LineChange* change) const
{
    // The number is read as its column's domain takes it (the ratio is no number column of the
    // grid's own, and a cell may be filled by code): within it, and rounded once where it rounds.
    // An emptied cell counts 0.
    QString plain;
    if (!typed.trimmed().isEmpty()
        && !EditTextRules::acceptsNumber(typed, EditTextRules::TypeDouble, m_grid->ColumnSetupOf(col)->Domain(), &plain))
        return false;
    return workedOut(row, col, plain, change) && withinDomains(*change);
}

// What an edit works out for the other cells of its line is held to their columns' domains as a
// typed number is: a commission above the line's amount would be a ratio above 100.
bool PGD_Add::withinDomains(const LineChange& change) const
{
    auto within = [this](int col, const auto& value) {
        return !value || m_grid->ColumnSetupOf(col)->Domain().contains(Money::fromUnits(value->units()));
    };
    return within(ColQuantity, change.quantity) && within(ColRatio, change.ratio) && within(ColCommission, change.commission);
}

bool PGD_Add::workedOut(int row, int col, const QString& typed, LineChange* change) const
{
    const Money value = Money::leadingNumber(typed);
    if (!value.fits())
        return false;
    const Quantity number = Quantity::leadingNumber(typed);
    // 提成合计 with this line's commission changed must fit as well.
    auto totalFits = [this, row](Money commission) {
        Money total = commission;
        for (int r = m_grid->FirstDataRow(); r < m_grid->Rows(); ++r)
            if (r != row)
                total += m_grid->Amount(r, ColCommission);
        return total.fits();
    };
    std::optional<Money> amount = m_grid->Amount(row, ColAmount);
    Quantity ratio = numberAt(row, ColRatio);
    switch (col) {
    case ColQuantity: {
        change->quantity = number;
        const std::optional<Money> gross = m_grid->Amount(row, ColPrice).times(number);
        amount = gross ? gross->atPercent(numberAt(row, ColDiscount)) : std::nullopt;
        if (!amount)
            return false;
        change->amount = *amount;
        return commissionFollows(amount->atPercent(ratio, amountDecimals()), totalFits, change);
    }
    case ColRatio:
        change->ratio = number;
        return commissionFollows(amount->atPercent(number, amountDecimals()), totalFits, change);
    case ColCommission: {
        // Kept at the amount decimals, as its shares are stored: 提成合计 is then their sum.
        const Money commission = value.rounded(amountDecimals());
        change->commission = commission;
        if (!totalFits(commission))
            return false;
        if (amount->isZero())
            return true;
        const std::optional<Quantity> worked = commission.percentOf(*amount, 2);
        if (!worked)
            return false;
        change->ratio = *worked;
        return true;
    }
    default:
        return true;
    }
}

bool PGD_Add::commissionFollows(std::optional<Money> commission, const std::function<bool(Money)>& totalFits,
                                LineChange* change)
{
    if (!commission || !totalFits(*commission))
        return false;
    change->commission = *commission;
    return true;
}

Money PGD_Add::SumHJ()
{
    const Money total = m_grid->AmountSum(ColCommission);
    if (jqTxt_S* box = headerBox(TotalBox))
        box->setText(total.text());
    return total;
}

// --- saving -----------------------------------------------------------------------------------------

int PGD_Add::amountDecimals() const
{
    const int decimals = ValueConverter::ToLong(system()->Setting(QStringLiteral("xswbje"), QStringLiteral("system")).Value());
    return qBound(0, decimals, Money::decimals);
}

bool PGD_Add::canSave()
{
    if (m_gridOrder > 0)
        return true;
    refuse(NoOrderText, nullptr, operationTitle());
    return false;
}

qint64 PGD_Add::claimedRecord(qint64, bool) const
{
    return m_gridOrder;
}

// The dispatch of the order the grid was loaded from, whatever was picked since: its rows are
// replaced, and its commission total written, once the order has been locked and found still open
// for changes and unchanged since it was read (claimedRecord).
bool PGD_Add::saveRecord(qint64* id, bool, QString*)
{
    const qint64 order = m_gridOrder;
    if (order <= 0) {
        refuseSave(NoOrderText, nullptr, operationTitle());
        return false;
    }
    *id = order;
    m_savedDecimals = amountDecimals();
    const Money total = SumHJ();
    Database& db = *database();
    if (db.Command(QStringLiteral("delete from qxdjmxpg where 汽修ID=:id")).bind(QStringLiteral("id"), order).Execute() < 0)
        return false;
    return db.Command(QStringLiteral("update qxdj set 提成合计=:total where 单据ID=:id"))
               .bind(QStringLiteral("total"), total)
               .bind(QStringLiteral("id"), order)
               .Execute()
           == 1;
}

// The employees a line is dispatched to: the ids its cell holds, or else the one typed in it
// (*typed true).
QList<qint64> PGD_Add::employeesOf(int row, bool* typed) const
{
    QList<qint64> employees;
    for (const QString& part : ValueConverter::ToText(m_grid->CellValue(row, ColEmployees, false))
                                   .split(QLatin1Char(';'), Qt::SkipEmptyParts))
        employees << ValueConverter::ToId(part);
    *typed = employees.isEmpty();
    if (*typed)
        employees << ValueConverter::ToId(cell(row, ColEmployees));
    return employees;
}

// The numbers of the employees a line names, read as they are put in: a save that finds one of
// them deleted meanwhile names it by number and name, which it can no longer read then.
void PGD_Add::learnEmployeeNumbers(int row)
{
    bool typed = false;
    Database& db = *database();
    for (const qint64 employee : employeesOf(row, &typed)) {
        if (employee <= 0 || m_employeeNumbers.contains(employee))
            continue;
        const QVariant number = db.Command(QStringLiteral("select 雇员编号 from pdmgy where 雇员ID=:id"))
                                    .bind(QStringLiteral("id"), employee)
                                    .Scalar();
        if (number.isValid() && !number.isNull())
            m_employeeNumbers.insert(employee, ValueConverter::ToText(number).trimmed());
    }
    db.ReleaseConnection();
}

// An employee by number and name: the name as the line shows it, in the place of its id.
QString PGD_Add::namedLineRow(const jqGrid*, int row, MasterUse::Master master, qint64 id) const
{
    if (master != MasterUse::Master::Employee)
        return QString::number(id);
    bool typed = false;
    const qsizetype at = employeesOf(row, &typed).indexOf(id);
    const QStringList names = cell(row, ColEmployees).split(QLatin1Char(';'));
    const QString name = at >= 0 && at < names.size() ? names.at(at).trimmed() : QString();
    const QString text = QStringList{m_employeeNumbers.value(id), name}.join(QLatin1Char(' ')).trimmed();
    return text.isEmpty() ? QString::number(id) : text;
}

// One dispatch row per line and employee: the line's item and product by their ids, its numbers
// as the grid shows them, and for each employee a share of its commission. A typed employee keeps
// the commission as it stands; picked ones share it. The rows are inserted afresh: the save
// deleted the order's earlier ones.
SavedLines PGD_Add::dispatchLines()
{
    SavedLines lines;
    lines.table = QStringLiteral("qxdjmxpg");
    lines.keyColumn = QStringLiteral("派工ID");
    lines.parentColumn = QStringLiteral("汽修ID");
    lines.lineColumn = ColCode;
    lines.cells = {{ColCode, {QStringLiteral("汽修明细ID"), SavedColumn::Value}},
                   {ColName, {QStringLiteral("产品ID"), SavedColumn::Value}},
                   {ColRemark, {QStringLiteral("备注"), SavedColumn::Text}}};
    lines.lineValues = [this](RowValues& values, int row, bool) {
        values.set(QStringLiteral("数量"), numberAt(row, ColQuantity).text())
            .set(QStringLiteral("单价"), m_grid->Amount(row, ColPrice))
            .set(QStringLiteral("折扣率"), numberAt(row, ColDiscount).text())
            .set(QStringLiteral("金额"), m_grid->Amount(row, ColAmount))
            .set(QStringLiteral("提成比例"), numberAt(row, ColRatio).text());
    };
    lines.rowsOfLine = [this](const RowValues& line, int row) {
        bool typed = false;
        const QList<qint64> employees = employeesOf(row, &typed);
        const Money commission = m_grid->Amount(row, ColCommission);
        const QList<Money> shares = typed ? QList<Money>{commission}
                                          : commission.shares(int(employees.size()), m_savedDecimals);
        QList<RowValues> rows;
        for (int i = 0; i < employees.size(); ++i) {
            RowValues values = line;
            values.set(QStringLiteral("员工ID"), employees.at(i)).set(QStringLiteral("提成金额"), shares.at(i));
            rows.append(std::move(values));
        }
        return rows;
    };
    return lines;
}

// A statement the database refused is told as it stands; a trouble of the database itself (its
// connection, its file, another user's work) is a failure of the save.
void PGD_Add::saveFailed(const SaveFailure& failure)
{
    if (failure.kind == SaveFailure::None)
        return;
    if (failure.kind == SaveFailure::Trouble) {
        emit ErrMessage(QStringLiteral("save中出错，原因：") + failure.text, LogLevelError, Title);
        return;
    }
    emit ErrMessage(failure.text, LogLevelError, QStringLiteral("错误:"));
}

#include "moc_PGD_Add.cpp"
