/*
 * Shows, edits, saves and copies the settlement of one repair order. An order, picked or handed
 * over by the opener, gives its header to the boxes and its lines to one grid per line kind; SumHJ
 * adds the grids and the management fee up into the total, and showOwing derives what is still
 * owed. model() and JsBoxes describe the record to the base form, and addRecordValues adds the
 * sums and ids the box table does not save. Collected amounts come back from the database after
 * the payment window has run, except in a copy made for another program, where they are typed.
 * m_intoMode marks such a copy and changes the tools, the locks, the saved values and the parent
 * check.
 */
#include "Js_Add.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "ClsChgJz.h"
#include "Database.h"
#include "RecordHelper.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FormMessage.h"
#include "JsPrint.h"
#include "JsSource.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "PickedItems.h"
#include "QxHeader.h"
#include "QxLineGrids.h"
#include "QxLines.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "RowWriter.h"
#include "SettlementOwing.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "ToolMenu.h"
#include "TransactionGuard.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "frmSelQxJs.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

REPAIRFORMS_CLASS(Js_Add);

namespace {

constexpr auto Trimmed = SavedColumn::TrimmedText;
// A box marked so is not written through this table. Its column, if it has one, serves for showing
// only; the sums among them reach the record through addRecordValues.
constexpr auto NotSaved = SavedColumn::None;

// What the amounts typed here mean: the fee, and a copy's collected amounts, are nothing or
// more, at the amount decimals.
constexpr NumberDomain JsAmount = NumberDomains::NotNegative.withDecimals(2);

// The grid totals, the total and the collected amounts are written from the lines and the
// collection, never from the text their boxes show. The collection's voucher lines keep the
// number and the maker as well; the remark, of any length as the repair order's it is taken
// from, goes there as far as the line keeps it.
const DocumentBox JsBoxes[] = {
    {JsBox::Number, "结算单号:", "结算单号", "", DocumentBox::Plain, "", "结算单号", Trimmed, {}, "gl_accvouch.coutno_id"},
    {JsBox::Date, "结算日期:", "结算日期", "", DocumentBox::Date, "", "结算日期", SavedColumn::Date},
    {JsBox::Order, "维修单号:", "维修单号", "汽修ID", DocumentBox::Plain, "", "维修单号", Trimmed},
    {JsBox::Plate, "车牌号码:", "车牌号", "车牌ID", DocumentBox::Plain, "", "车牌ID", SavedColumn::Value},
    {JsBox::Owner, "车主姓名:", "公司名称", "客户ID", DocumentBox::Plain, "", "客户ID", SavedColumn::Value},
    {JsBox::Member, "会员编号:", "会员编号", "会员ID", DocumentBox::Plain, "", "会员ID", SavedColumn::Value},
    {JsBox::RepairDate, "送修日期:", "送修日期", "", DocumentBox::Date, "", "送修日期", SavedColumn::Date},
    {JsBox::Engine, "发动机号:", "发动机号", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::Frame, "车 架 号:", "车架号", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::Name, "  车  名:", "车名", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::Model, "  车  型:", "车型", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::Mileage, "行驶里程:", "公里数", "", DocumentBox::Plain, "", "公里数", Trimmed},
    {JsBox::RepairType, "维修类型:", "维修类型", "", DocumentBox::Plain, "", "维修类型", Trimmed},
    {JsBox::Sender, "送 修 人:", "送修人", "", DocumentBox::Plain, "", "送修人", Trimmed},
    {JsBox::Phone, "手机号码:", "联系电话", "", DocumentBox::Plain, "", "联系电话", Trimmed},
    {JsBox::Nature, "单据性质:", "性质", "", DocumentBox::Hidden, "", "性质", Trimmed},
    {JsBox::Remark, "备    注:", "备注", "", DocumentBox::Plain, "", "备注", Trimmed},
    {JsBox::ItemFee, "项目费用:", "项目费用", "", DocumentBox::Amount, "", "", NotSaved},
    {JsBox::PartFee, "配件费用:", "配件费用", "", DocumentBox::Amount, "", "", NotSaved},
    {JsBox::OtherFee, "其它费用:", "其它费用", "", DocumentBox::Amount, "", "", NotSaved},
    {JsBox::ManageFee, "管理费用:", "管理费用", "", DocumentBox::Amount, "", "管理费用", SavedColumn::Money, {}, nullptr, JsAmount},
    {JsBox::Total, "合计费用:", "费用合计", "", DocumentBox::Amount, "", "", NotSaved},
    {JsBox::Discounted, "折后金额:", "折后金额", "", DocumentBox::Amount, "", "", NotSaved, {}, nullptr, JsAmount},
    {JsBox::Voucher, "代 金 券:", "代金券", "", DocumentBox::Amount, "", "", NotSaved, {}, nullptr, JsAmount},
    {JsBox::Received, "实收金额:", "收款合计", "", DocumentBox::Amount, "", "", NotSaved, {}, nullptr, JsAmount},
    {JsBox::Allowed, "优惠金额:", "扣款合计", "", DocumentBox::Amount, "", "", NotSaved, {}, nullptr, JsAmount},
    {JsBox::Owing, "欠收金额:", "", "", DocumentBox::Amount, "", "", NotSaved},
    {JsBox::MakeDate, "制单日期", "制单日期", "", DocumentBox::Date, "", "制单日期", SavedColumn::Date},
    {JsBox::Maker, "制单人", "制单人", "", DocumentBox::Plain, "", "制单人", Trimmed, {}, "gl_accvouch.cbill"},
    {JsBox::AuditDate, "审核日期", "审核日期", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::Auditor, "审核人", "审核人", "", DocumentBox::Plain, "", "", NotSaved},
    {JsBox::PlateBefore, "", "车牌号", "车牌ID", DocumentBox::Hidden, "", "", NotSaved},
};

// The repair order's header boxes a settlement takes: (box, text column, id column).
struct OrderBox
{
    // The JsBox number of the box to fill.
    int index;
    // The column of loadOrderHeader's select that gives the box its text.
    const char* column;
    // The column that gives the box its id, or nullptr for a box of text alone, whose value is
    // then left untouched.
    const char* valueColumn;
};
// Each column named here has to be in the select of loadOrderHeader. The order box takes its id
// from 单据ID, the key of qxdj; in the settlement's own record the same id stands in 汽修ID.
const OrderBox OrderBoxes[] = {
    {JsBox::Order, "维修单号", "单据ID"}, {JsBox::Plate, "车牌号", "车牌ID"},   {JsBox::Owner, "公司名称", "客户ID"},
    {JsBox::Member, "会员编号", "会员ID"}, {JsBox::Engine, "发动机号", nullptr}, {JsBox::Frame, "车架号", nullptr},
    {JsBox::Name, "车名", nullptr},        {JsBox::Model, "车型", nullptr},     {JsBox::Mileage, "公里数", nullptr},
    {JsBox::RepairType, "维修类型", nullptr}, {JsBox::Sender, "送修人", nullptr}, {JsBox::Phone, "联系电话", nullptr},
    {JsBox::Nature, "性质", nullptr},      {JsBox::Remark, "备注", nullptr},
};

// Serves both as the form title in the model and as the title of the error messages sent from
// here.
const QString JsTitle = QStringLiteral("Js_Add");

// The from clause shared by the settlement (qxjs) and the repair order (qxdj); the table named
// must have 车牌ID, 客户ID and 会员ID. Left joins keep the record in the result when it has no member or
// its vehicle or customer is not found, with the joined columns null.
QString vehicleJoins(const QString& table)
{
    return QStringLiteral(" from ((%1 left join pdmcar on %1.车牌ID=pdmcar.ID) left join pdmwldw on %1.客户ID=pdmwldw.往来ID)"
                          " left join pdmhy on %1.会员ID=pdmhy.会员ID")
        .arg(table);
}

// Goes with vehicleJoins, which brings in the tables named here. The list has no comma at either
// end, so a caller puts its own before or after it.
QString vehicleColumns()
{
    return QStringLiteral("pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,pdmcar.车型,pdmhy.会员编号");
}

} // namespace

// Tells the base form which tables, keys, rules, boxes and messages make up a settlement. Box
// numbers are those of JsBoxes, and column names have to match the select built below.
DocumentModel Js_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxjs");
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("单据ID");
    // The table keeps the discounted amount without the voucher, while the box shows it with the
    // voucher: 折后费用 900 and 代金券 100 are shown as 折后金额 1000. LoadSK adds them in the same way, and
    // addRecordValues subtracts the voucher again.
    m.select = QStringLiteral("select qxjs.*,") + vehicleColumns() + QStringLiteral(",qxjs.折后费用+qxjs.代金券 as 折后金额")
               + vehicleJoins(QStringLiteral("qxjs"));
    m.countTable = m.headerTable;  // the joins add columns by unique keys
    m.formTitle = JsTitle;
    m.layoutName = QStringLiteral("Js_Add");
    m.lineTable = QStringLiteral("qxjsmx");
    // A settlement takes its order's vehicle, customer and parts.
    m.headerMasters = {{QStringLiteral("车牌ID"), MasterUse::Master::Vehicle, {}, true},
                       {QStringLiteral("客户ID"), MasterUse::Master::Partner, {}, true}};
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品"), true}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.numberColumn = QStringLiteral("结算单号");
    m.dateColumn = QStringLiteral("结算日期");
    // An audited settlement is neither saved over nor deleted; one audited or collected (any
    // sign) or with receipts written is not deleted.
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("02"), 0, QStringLiteral("维修结算单已审核，不能进行修改"), {}, {}, {}},
        {DocumentStateRule::SignHas, {}, 0x7fffffff, {}, QStringLiteral("车辆维修单已结算，不能进行删除"), {}, {}},
    };
    m.useRules = {
        {QStringLiteral("select max(smark) from qxjssk where 单据ID=:id"), QStringLiteral("已经收款记账，不能进行删除")},
    };
    // A settlement is saved only on a repair order that is audited and not settled, the orders its
    // picker offers; the order's audit may have been cancelled, or the order settled, since.
    m.parent = {QStringLiteral("qxdj"), QStringLiteral("单据ID"), QStringLiteral("smark = '02' AND sign < 16"),
                QStringLiteral("维修委托单未审核或已经结算，不能保存结算单!")};
    // This box carries the order's 单据ID as its value and the order number as its text.
    m.parentBox = JsBox::Order;
    m.numberBox = JsBox::Number;
    m.dateBox = JsBox::Date;
    m.makeDateBox = JsBox::MakeDate;
    m.makerBox = JsBox::Maker;
    m.firstInputBox = JsBox::Member;
    m.auditDateBox = JsBox::AuditDate;
    // The vehicle, the owner and the visit are the repair order's: a settlement is not moved to
    // another customer or vehicle than its order's by typing.
    m.lockedBoxes = {JsBox::Maker,      JsBox::MakeDate,   JsBox::Auditor,  JsBox::AuditDate, JsBox::Engine,
                     JsBox::Frame,      JsBox::Name,       JsBox::Model,    JsBox::Total,     JsBox::ItemFee,
                     JsBox::PartFee,    JsBox::OtherFee,   JsBox::Discounted, JsBox::Voucher, JsBox::Received,
                     JsBox::Allowed,    JsBox::Owing,      JsBox::Order,    JsBox::Plate,     JsBox::Owner,
                     JsBox::RepairDate, JsBox::Mileage,    JsBox::RepairType, JsBox::Sender,  JsBox::Phone};
    m.emptyNumberText = QStringLiteral("结算单号不能为空,请在输入后重试!");
    m.duplicateNumberText = QStringLiteral("结算单号重复,请检查后重试!");
    m.printWriter = &sfSetToPrintFileJs;
    m.sisters = {{QStringLiteral("intoprogid"), 0}};
    m.tellsOpenerOnClose = true;
    m.savedShownAlone = true;
    // A number the numbering service keeps is told in a plain box.
    m.releaseRefusal = QStringLiteral("出错：");
    m.releaseRefusalIcon = DialogService::NoIcon;
    m.releaseRefusalTitle.clear();
    return m;
}

// The controls have to be built first: declaring the fields and connecting the signals both need
// boxes and buttons that exist.
Js_Add::Js_Add(QWidget* parent)
    : RepairDocumentForm(model(), QStringLiteral("Js_Add"), {JsBox::Member, JsBox::Name, false, true}, parent)
{
    buildControls();
    declareFields();
    followHeader(true);
    // A settlement shown or cleared writes these boxes while loading and sums once it is done
    // (showDocument, clearDocument): summing after each box would show totals of half a record.
    connect(at(JsBox::ManageFee), &jqTxt_S::TextChanged, this, [this](int) {
        if (!loading())
            SumHJ();
    });
    // These four amounts are no part of the total, so a change in one of them needs only the owing
    // amount worked out again, not the grids summed.
    for (int index : {JsBox::Discounted, JsBox::Voucher, JsBox::Received, JsBox::Allowed})
        connect(at(index), &jqTxt_S::TextChanged, this, [this](int) {
            if (!loading())
                showOwing();
        });
    connect(m_pick, &QPushButton::clicked, this, &Js_Add::pickRepairOrder);
}

// Creates the boxes, check boxes, pick button and line grids and lays them out from top to bottom.
// It runs once, from the constructor, before anything reads m_boxList or m_pick.
void Js_Add::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_stateMark = stateMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"));
    top->addWidget(m_stateMark);
    addTitleRow(top, QStringLiteral("维修结算单"));
    outer->addLayout(top);
    setStateMarks(m_stateMark, nullptr);

    // The list is indexed by JsBox number, which the layout tables below rely on.
    m_boxList = makeBoxes(JsBoxes, JsBox::Count, 1000);
    auto* header = new QGridLayout;
    // Box numbers by grid row and column; -1 leaves a cell free, here the last one, for the
    // follow-up box and the pick button.
    const int rows[][4] = {{JsBox::Number, JsBox::Date, JsBox::Order, JsBox::RepairDate},
                           {JsBox::Plate, JsBox::Owner, JsBox::Member, JsBox::Name},
                           {JsBox::Engine, JsBox::Frame, JsBox::Model, JsBox::Mileage},
                           {JsBox::RepairType, JsBox::Sender, JsBox::Phone, -1}};
    int position = 0;
    for (const auto& row : rows) {
        for (int col = 0; col < 4; ++col) {
            if (row[col] >= 0)
                header->addWidget(m_boxList[row[col]], position, col);
        }
        ++position;
    }
    auto* extras = new QHBoxLayout;
    m_followUp = new QCheckBox(QStringLiteral("客户回访"), this);
    m_followUp->setObjectName(QStringLiteral("chkHF"));
    m_pick = new QPushButton(QStringLiteral("选择维修单"), this);
    m_pick->setObjectName(QStringLiteral("btn"));
    extras->addWidget(m_followUp);
    extras->addWidget(m_pick);
    // After the loop position is 4, the number of rows laid out, so position - 1 is the last row,
    // and column 3 is the cell left free by the -1.
    header->addLayout(extras, position - 1, 3);
    outer->addLayout(header);

    m_lines = new QxLineGrids(this, QxLines::Settlement, this);
    outer->addWidget(m_lines->tabs());
    for (int kind = 0; kind < QxLines::KindCount; ++kind)
        outer->addWidget(m_lines->grid(kind), 1);

    auto* amounts = new QGridLayout;
    const int amountRows[][5] = {{JsBox::ItemFee, JsBox::PartFee, JsBox::OtherFee, JsBox::ManageFee, JsBox::Total},
                                 {JsBox::Discounted, JsBox::Voucher, JsBox::Received, JsBox::Allowed, JsBox::Owing}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 5; ++col)
            amounts->addWidget(m_boxList[amountRows[r][col]], r, col);
    outer->addLayout(amounts);
    outer->addWidget(m_boxList[JsBox::Remark]);
    auto* people = new QHBoxLayout;
    m_reference = new QCheckBox(QStringLiteral("引用数据(&H)"), this);
    m_reference->setObjectName(QStringLiteral("Chk"));
    people->addWidget(m_reference);
    for (int index : {JsBox::MakeDate, JsBox::Maker, JsBox::AuditDate, JsBox::Auditor})
        people->addWidget(m_boxList[index], index == JsBox::MakeDate ? 3 : 2);
    outer->addLayout(people);
    // Hidden boxes that only carry data: the nature is saved with the record, while the earlier
    // plate is not.
    for (int index : {JsBox::Nature, JsBox::PlateBefore})
        outer->addWidget(m_boxList[index]);
}

void Js_Add::declareFields()
{
    declareRepairFields(JsBoxes, false);
}

// --- start, show, clear -------------------------------------------------------------------------

bool Js_Add::initDocument()
{
    RepairDocumentForm::initDocument();
    // A copy already belongs to an order, so no other can be picked for it. m_intoMode has to be
    // set by takeParameters before this point for the button to be hidden.
    m_pick->setVisible(!m_intoMode);
    showMenuTitle();
    database()->ReleaseConnection();
    return true;
}

// Keeps what the opener passes on; a parameter that is missing leaves its member as it was. lInto
// turns on the copy mode only when it is exactly 1, the value sfIntoNewDj sends.
void Js_Add::takeParameters(ParameterCollection* parameters)
{
    if (parameters->Exists(QStringLiteral("lInto"))) {
        m_intoMode = ValueConverter::ToLong(parameters->value(QStringLiteral("lInto"))) == 1;
        // copyInto gives a copy the number of the settlement it was made from, so the number is
        // not the copy's own.
        setNumberBorrowed(m_intoMode);
    }
    // Only remembered here; documentStarted loads the order once there is a new document to load
    // it into.
    if (parameters->Exists(QStringLiteral("QXID")))
        m_orderToLoad = ValueConverter::ToId(parameters->value(QStringLiteral("QXID")));
}

bool Js_Add::showDocument(const Recordset& rs)
{
    // The member comes from the record and not from the keyboard, so the mark for a typed one is
    // taken off.
    m_header->setMemberTyped(false);
    // Once audited the mark reads how far the collection went: 已审核, 已结算, 已收款.
    if (ValueConverter::ToText(rs.Fields(QStringLiteral("smark"))).trimmed() != QLatin1String("01"))
        m_stateMark->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("status"))).trimmed());
    // The collected amounts are shown only once there are any.
    for (int index : {JsBox::Discounted, JsBox::Voucher, JsBox::Received, JsBox::Allowed}) {
        // The column name is taken from JsBoxes so that it is written in one place. The result is
        // used without a check for the end of the table, so a box added to this loop needs its row
        // there.
        const DocumentBox* info = std::find_if(std::begin(JsBoxes), std::end(JsBoxes), [index](const DocumentBox& b) { return b.index == index; });
        showAmount(index, Money::fromVariant(rs.Fields(QString::fromUtf8(info->column))), true);
    }
    // Unlike the collected amounts, a fee of zero is shown as a zero and not as an empty box.
    showAmount(JsBox::ManageFee, Money::fromVariant(rs.Fields(QStringLiteral("管理费用"))), false);
    QString error;
    Database& db = *database();
    // The lines loaded are summed (showLinesTotal); lines that could not be read are summed as
    // they stand.
    bool shown = m_lines->load(db, currentId(), &error);
    if (!shown) {
        readFailed(error, JsTitle);
        SumHJ();
    }
    // The names are put in by the source line each grid row holds, so they are looked up only
    // after the lines were loaded. The connection is released below in either case.
    shown = shown && loadDispatched(true, currentId());
    db.ReleaseConnection();
    return shown;
}

void Js_Add::clearDocument()
{
    clearLines();
}

// m_orderToLoad stays set after the load. The check for a window not yet visible is what keeps the
// same order from being taken again when a document is started in the open window.
void Js_Add::documentStarted()
{
    // Created by the list's 结算 to settle one repair order, before it is shown.
    if (m_orderToLoad > 0 && !isVisible())
        LoadDataQx(m_orderToLoad);
}

// Sets the controls the box table does not cover, on top of what the base form does with its own.
// It is given true while the settlement can be changed.
void Js_Add::documentEditable(bool on)
{
    // Works the other way round from the rest: it can be used only while the settlement is not
    // being edited.
    m_reference->setEnabled(!on);
    m_pick->setEnabled(on);
    // Not a box of the record: greyed with the others while the settlement is only shown.
    at(JsBox::Owing)->setLocked(true);
    at(JsBox::Owing)->setEnabled(on);
    // A copy's collected amounts are typed: no payment window collects it.
    if (m_intoMode) {
        for (int index : {JsBox::Discounted, JsBox::Voucher, JsBox::Received, JsBox::Allowed})
            at(index)->setLocked(!on);
    }
}

// --- tools --------------------------------------------------------------------------------------

ToolMenu* Js_Add::Tools()
{
    // The menu is made anew on each call and handed to the caller. The second argument of each
    // entry is the key Action() tests for.
    auto* menu = new ToolMenu;
    if (!m_intoMode) {
        menu->AddItem(QStringLiteral("收款记账..."), QStringLiteral("sk"));
        menu->AddItem(QStringLiteral("取消收款记账..."), QStringLiteral("unsk"));
    }
    // The copy entry needs both a program to copy into and a record to copy; with either id at 0
    // it is left out.
    if (intoProgram() != 0 && currentId() != 0) {
        Database& db = *database();
        // The entry bears the target program's own name from xt_objects, followed by dots.
        const QString name = ValueConverter::ToText(db.Command(QStringLiteral("select progname from xt_objects where progid=:prog"))
                                                        .bind(QStringLiteral("prog"), intoProgram())
                                                        .Scalar());
        db.ReleaseConnection();
        menu->AddItem(name + QStringLiteral("..."), QStringLiteral("into"));
    }
    return menu;
}

// Runs the tool chosen from Tools(): "into" opens or makes the copy, "sk" and "unsk" open the
// payment window. The result is false on every path, for an unknown key as well as after a tool
// has run.
bool Js_Add::Action(const QString& psKey)
{
    if (psKey == QLatin1String("into")) {
        // The order's id is needed besides the settlement's, because an existing copy is found by
        // the order.
        sfIntoNewDj(ValueConverter::ToId(at(JsBox::Order)->Value()), currentId());
        return false;
    }
    // One flag serves both payment entries: true for "sk", false for "unsk", and a key that is
    // neither ends here.
    const bool collect = psKey == QLatin1String("sk");
    if (!collect && psKey != QLatin1String("unsk"))
        return false;
    // Read again also when the window was closed without collecting.
    ClsChgJz().Ux_Init(system(), currentId(), collect);
    LoadSK();
    return false;
}

// Reads the collected amounts of the current settlement again and puts them into their boxes
// without marking the form as changed. On a failed read the boxes keep what they showed and the
// result is false.
bool Js_Add::LoadSK()
{
    Database& db = *database();
    const Recordset rs = db.Command(QStringLiteral("select 收款合计,扣款合计,折后费用,代金券 from qxjs where 单据ID=:id"))
                             .bind(QStringLiteral("id"), currentId())
                             .Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("LoadSK::") + db.Errors().Description(), DialogService::OKOnly);
        db.ReleaseConnection();
        return false;
    }
    // The amounts come from the books, not from the clerk: the settlement shown is not changed by
    // them, and closing it afterwards asks nothing.
    std::vector<QSignalBlocker> quiet;
    // The blockers last until the function returns, so what SumHJ writes below is silent too. With
    // TextChanged blocked the handlers connected in the constructor do not run, which is why SumHJ
    // has to be called directly.
    quiet.reserve(std::size_t(m_boxList.size()));
    for (jqTxt_S* shown : std::as_const(m_boxList))
        quiet.emplace_back(shown);
    if (!rs.Eof()) {
        const Money voucher = Money::fromVariant(rs.Fields(QStringLiteral("代金券")));
        showAmount(JsBox::Received, Money::fromVariant(rs.Fields(QStringLiteral("收款合计"))), true);
        showAmount(JsBox::Allowed, Money::fromVariant(rs.Fields(QStringLiteral("扣款合计"))), true);
        // The stored amount is net of the voucher, so the voucher is added back for the box.
        showAmount(JsBox::Discounted, Money::fromVariant(rs.Fields(QStringLiteral("折后费用"))) + voucher, true);
        showAmount(JsBox::Voucher, voucher, true);
    }
    db.ReleaseConnection();
    SumHJ();
    // Sent by the form itself, which is not among the blocked boxes, so listeners still learn that
    // this document was changed by a tool.
    emit SendMessage(progId(), FormMessageDocument, QString::number(currentId()), DocumentActionChangedByTool);
    return true;
}

// --- the repair order ---------------------------------------------------------------------------

void Js_Add::pickRepairOrder()
{
    // An order can be taken only while the settlement is being edited, since it replaces the
    // header and the lines.
    if (!system() || state() == State::Viewing)
        return;
    // Emptied before the picker opens; otherwise closing it without a choice could load an order
    // picked earlier.
    ResetPickedItems();
    {
        // The inner block ends the picker's life before the picked order is read and loaded.
        frmSelQxJs picker(window());
        picker.ux_SubProgram(system(), progId(), frmSelQxJs::ForSettlement);
    }
    // No picked order gives a null pointer, and the settlement stays as it is. One order is
    // settled at a time, so only the first pick is looked at.
    if (const clsQxJs* order = PickedItems().QxJs(1))
        LoadDataQx(order->i单据ID);
}

// Takes a repair order into the settlement: header boxes, lines, dispatched employees, then the
// sums. Both the picker and documentStarted come through here. The result is false when the header
// or the lines could not be read, and also when only the names of the dispatched employees failed,
// in which case the lines are already in the grids.
bool Js_Add::LoadDataQx(qint64 orderId)
{
    Database& db = *database();
    // Everything is read before anything is shown: a read that fails leaves the form as it was,
    // and a saved settlement keeps its lines.
    QList<JsSource::Line> lines;
    QString error;
    const bool read = loadOrderHeader(orderId) && JsSource::read(db, progId(), orderId, &lines, &error);
    // Only the reading of the lines fills this text. loadOrderHeader sends its own message when
    // its query fails, so nothing is told twice.
    if (!error.isEmpty())
        emit ErrMessage(error, LogLevelError, JsTitle);
    if (!read) {
        db.ReleaseConnection();
        return false;
    }
    // JsSource::fill expects the grids in the order of the line kinds, so each one is put at its
    // kind's index.
    jqGrid* grids[QxLines::KindCount];
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        grids[kind] = lineGrid(kind);
        const int keyColumn = QxLines::columnsOf(QxLines::Settlement, kind).lineId;
        // Has to run before the grids are filled, because the new lines arrive with empty keys and
        // the old keys would be lost. With rows keyed 41, 42 and empty, 41 and 42 are reported as
        // removed; the unsaved row gives 0 and is passed over.
        for (int row = grids[kind]->FirstDataRow(); row < grids[kind]->Rows(); ++row) {
            const qint64 id = ValueConverter::ToId(grids[kind]->CellValue(row, keyColumn));
            if (id > 0)
                lineRemoved(id);
        }
    }
    JsSource::fill(grids, lines);
    takenAsTheyStand();
    // The new lines are not saved yet, so the names are looked up through the repair order and not
    // through the settlement.
    const bool loaded = loadDispatched(false, orderId);
    db.ReleaseConnection();
    // Replaces the order's own total, which loadOrderHeader put into the box, by the sum of the
    // lines as taken plus the management fee.
    SumHJ();
    return loaded;
}

// Reads the order's header in one query and fills the boxes listed in OrderBoxes, the repair date
// and the follow-up mark. A failed query or an unknown id returns false before any box is touched.
// The connection is left for LoadDataQx to release.
bool Js_Add::loadOrderHeader(qint64 orderId)
{
    Database& db = *database();
    // The order's columns the settlement takes, named: the order's other columns are not read.
    const Recordset rs = db.Command(QStringLiteral("select qxdj.单据ID,qxdj.维修单号,qxdj.车牌ID,qxdj.客户ID,qxdj.会员ID,qxdj.公里数,"
                                                   "qxdj.维修类型,qxdj.送修人,qxdj.联系电话,qxdj.性质,qxdj.备注,qxdj.送修日期,"
                                                   "qxdj.费用合计,qxdj.是否回访,")
                                    + vehicleColumns() + vehicleJoins(QStringLiteral("qxdj"))
                                    + QStringLiteral(" where qxdj.单据ID=:id"))
                             .bind(QStringLiteral("id"), orderId)
                             .Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        emit ErrMessage(QStringLiteral("LoadDataQx::") + db.Errors().Description(), LogLevelError, JsTitle);
        return false;
    }
    if (rs.Eof())
        return false;
    for (const OrderBox& info : OrderBoxes) {
        // Boxes without an id column receive text only.
        if (info.valueColumn)
            at(info.index)->setValue(ValueConverter::ToId(rs.Fields(QString::fromUtf8(info.valueColumn))));
        at(info.index)->setText(ValueConverter::ToText(rs.Fields(QString::fromUtf8(info.column))));
    }
    // The earlier plate starts out equal to the plate just taken, in both id and text.
    at(JsBox::PlateBefore)->setValue(at(JsBox::Plate)->Value());
    at(JsBox::PlateBefore)->setText(at(JsBox::Plate)->Text());
    // A date that is missing or cannot be read leaves the box empty.
    const QDateTime day = ValueConverter::toDateTime(rs.Fields(QStringLiteral("送修日期")));
    at(JsBox::RepairDate)->setText(day.isValid() ? day.date().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    showAmount(JsBox::Total, Money::fromVariant(rs.Fields(QStringLiteral("费用合计"))), false);
    m_followUp->setChecked(ValueConverter::ToLong(rs.Fields(QStringLiteral("是否回访"))) != 0);
    m_header->setMemberTyped(false);
    return true;
}

// Puts the dispatched employees into a single item row, found by the repair-order line the row
// came from. When the read fails the cell keeps its text. loadDispatched does the same for the
// whole grid at once.
bool Js_Add::LoadPG(int row)
{
    jqGrid* grid = lineGrid(QxLines::Items);
    const QxLines::Columns& c = QxLines::columnsOf(QxLines::Settlement, QxLines::Items);
    QString names;
    QString error;
    if (!JsSource::dispatched(*database(), ValueConverter::ToId(grid->CellValue(row, c.sourceLine)), &names, &error)) {
        DialogService::MsgBox(QStringLiteral("LoadPG::") + error, DialogService::OKOnly);
        return false;
    }
    grid->SetCell(row, c.dispatch, names);
    return true;
}

// Fills the dispatch column of the item grid from one lookup by source line. ofSettlement tells
// which document the id belongs to: true for a saved settlement, false for the repair order whose
// lines have just been taken.
bool Js_Add::loadDispatched(bool ofSettlement, qint64 documentId)
{
    jqGrid* grid = lineGrid(QxLines::Items);
    const QxLines::Columns& c = QxLines::columnsOf(QxLines::Settlement, QxLines::Items);
    QHash<qint64, QString> names;
    QString error;
    if (!JsSource::dispatchedByLine(*database(), ofSettlement ? JsSource::SourceLinesOf::Settlement
                                                              : JsSource::SourceLinesOf::RepairOrder,
                                    documentId, &names, &error)) {
        DialogService::MsgBox(QStringLiteral("LoadPG::") + error, DialogService::OKOnly);
        return false;
    }
    for (int row = grid->FirstDataRow(); row < grid->Rows(); ++row) {
        // A row without a source line, such as a part drawn without one, gives 0 and gets an empty
        // cell. A line missing from the lookup gives an empty string too, so no name from an
        // earlier load stays behind.
        const qint64 sourceLine = ValueConverter::ToId(grid->CellValue(row, c.sourceLine));
        grid->SetCell(row, c.dispatch, sourceLine > 0 ? names.value(sourceLine) : QString());
    }
    return true;
}

// --- amounts ------------------------------------------------------------------------------------

Money Js_Add::amountOf(int index) const
{
    // Reads the amount back from the box's text, so what has been typed counts at once in the
    // sums.
    return Money::leadingNumber(at(index)->Text().trimmed());
}

// With emptyWhenZero a zero leaves the box blank; without it the zero is written out. Any other
// amount is shown either way.
void Js_Add::showAmount(int index, Money amount, bool emptyWhenZero)
{
    at(index)->setText(emptyWhenZero && amount.isZero() ? QString() : amount.text());
}

// The sum handed in is not used: the fees are shown by kind, so SumHJ adds each grid up itself.
void Js_Add::showLinesTotal(const Money&)
{
    SumHJ();
}

// Works out the three fee boxes, the total and the owing amount from the grids and the management
// fee. It has to run after the lines or the fee change, since the boxes hold only the last result.
bool Js_Add::SumHJ()
{
    // The boxes stand in the order of the line kinds, because the loop uses the kind as the index.
    const int fees[QxLines::KindCount] = {JsBox::ItemFee, JsBox::PartFee, JsBox::OtherFee};
    Money total;
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        const Money sum = QxLines::payableTotal(QxLines::Settlement, lineGrid(kind), kind);
        showAmount(fees[kind], sum, false);
        total += sum;
    }
    // Grid sums of 300, 500 and 20 with a management fee of 30 give a total of 850.
    showAmount(JsBox::Total, total + amountOf(JsBox::ManageFee), false);
    // Comes after the total has been written, because showOwing reads it back from its box.
    showOwing();
    return true;
}

// Gathers the amounts shown in the boxes and leaves the rule for what is owed to settlementOwing.
// It does not sum the grids, so the total box has to be up to date.
void Js_Add::showOwing()
{
    SettlementAmounts amounts;
    amounts.total = amountOf(JsBox::Total);
    amounts.voucher = amountOf(JsBox::Voucher);
    // What the customer has to pay once the voucher is taken off: a discounted amount of 1000 with
    // a voucher of 100 makes 900 due.
    amounts.due = amountOf(JsBox::Discounted) - amounts.voucher;
    amounts.received = amountOf(JsBox::Received);
    amounts.allowed = amountOf(JsBox::Allowed);
    amounts.audited = auditedMarkShown();
    // The constructor connects no handler to this box, so writing it does not start another
    // calculation.
    showAmount(JsBox::Owing, settlementOwing(amounts), false);
}

// --- saving and deleting ------------------------------------------------------------------------

bool Js_Add::canSave()
{
    // Done before the record is written, because the member is saved by the box's id and not by
    // the number typed into it.
    lookUpTypedMember();
    if (at(JsBox::Order)->Text().trimmed().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请选择要结算的车辆维修单!"), DialogService::Information, operationTitle());
        UiHelper::FocusNext(at(JsBox::Plate));
        return false;
    }
    return true;
}

// Adds the values JsBoxes marks as not saved there. The fees are summed from the grids again, so
// the stored amounts do not depend on the text of the fee and total boxes.
void Js_Add::addRecordValues(RowValues& values, qint64, bool)
{
    const char* columns[QxLines::KindCount] = {"项目费用", "配件费用", "其它费用"};
    // Starting from the management fee, the loop ends at the total SumHJ shows: 30 plus 300, 500
    // and 20 is stored as 850.
    Money total = amountOf(JsBox::ManageFee);
    for (int kind = 0; kind < QxLines::KindCount; ++kind) {
        const Money sum = QxLines::payableTotal(QxLines::Settlement, lineGrid(kind), kind);
        values.set(QString::fromUtf8(columns[kind]), sum);
        total += sum;
    }
    values.set(QStringLiteral("费用合计"), total);
    // The box table saves only the order's number from this box; the order's id goes into its own
    // column here.
    values.set(QStringLiteral("汽修ID"), ValueConverter::ToId(at(JsBox::Order)->Value()));
    // Only a copy writes the collected amounts from its boxes. For an ordinary settlement these
    // columns are left out of the saved values, so saving does not overwrite what was collected.
    if (m_intoMode) {
        const Money voucher = amountOf(JsBox::Voucher);
        values.set(QStringLiteral("收款合计"), amountOf(JsBox::Received))
            .set(QStringLiteral("扣款合计"), amountOf(JsBox::Allowed))
            .set(QStringLiteral("代金券"), voucher)
            .set(QStringLiteral("折后费用"), amountOf(JsBox::Discounted) - voucher);
    }
}

// A copy in another program stands beside the settlement it copies, whose audit has settled the
// order: it hangs on that settlement, not on the order's state.
bool Js_Add::parentIds(QList<qint64>* ids)
{
    // For a copy the answer is true with the list left as it was, so no order is named for the
    // check of audit and settlement.
    return m_intoMode || RepairDocumentForm::parentIds(ids);
}

// Opens the copy of this settlement in the other program, making it first when there is none. From
// the first error on, each later step is skipped, and the message is sent at the end after the
// connection has been released.
bool Js_Add::sfIntoNewDj(qint64 orderId, qint64 settlementId)
{
    const int program = intoProgram();
    // Lives only as long as this call while its address goes out with the signals, so a receiver
    // has to read it before returning.
    ParameterCollection parameters;
    // Makes takeParameters of the opened form switch to the copy mode.
    parameters.Add(QStringLiteral("lInto"), 1);
    Database& db = *database();
    // An existing copy is recognised by the target program and the repair order together, so a
    // second call opens it instead of making another. No row gives 0 and leads on to the copying.
    const qint64 made = ValueConverter::ToId(db.Command(QStringLiteral("select 单据ID from qxjs where progid=:prog and 汽修ID=:order"))
                                                 .bind(QStringLiteral("prog"), program)
                                                 .bind(QStringLiteral("order"), orderId)
                                                 .Scalar());
    QString error = db.Errors().Description();
    if (error.isEmpty() && made > 0) {
        db.ReleaseConnection();
        emit Detaile(program, int(made), &parameters);
        return true;
    }
    qint64 copyId = 0;
    if (error.isEmpty())
        error = records().NewID(QStringLiteral("qxjs"), QStringLiteral("单据ID"), copyId);
    bool copied = false;
    if (error.isEmpty()) {
        // A commit that fails (a busy or full file) leaves no copy to open; what failed is told
        // once the transaction has ended.
        TransactionGuard transaction(db, Database::Level::FailsTogether);
        // The conditions run from left to right: nothing is inserted without an active
        // transaction, and the commit is reached only when the header and all lines were copied.
        copied = transaction.active() && copyInto(settlementId, copyId, program, &error) && transaction.commit();
        // copyInto hands over its own message. A transaction that did not start or commit leaves
        // the text empty, so it is then taken from the database.
        if (!copied && error.isEmpty())
            error = db.Errors().Description();
    }
    db.ReleaseConnection();
    if (!copied) {
        emit ErrMessage(error, LogLevelError, QStringLiteral("错误:"));
        return false;
    }
    emit fileedit(program, int(copyId), &parameters);
    return true;
}

// Inserts the header and then the lines under the key given. It returns at the first error with
// the rows before it already inserted, so it has to be called inside a transaction that the caller
// commits only on true.
bool Js_Add::copyInto(qint64 settlementId, qint64 copyId, int program, QString* error)
{
    Database& db = *database();
    // The two column lists have to keep the same order. The copy starts unaudited with sign 0 and
    // status 填单, and takes the current user as maker and the work date as its making date. 收款合计,
    // 扣款合计, 代金券 and 折后费用 are not copied, since they are typed in the copy.
    db.Command(QStringLiteral("insert into qxjs(单据ID,progid,sign,status,smark,结算单号,结算日期,汽修ID,维修单号,车牌ID,客户ID,会员ID,"
                              "送修日期,公里数,维修类型,送修人,联系电话,性质,备注,制单人,制单日期,项目费用,配件费用,其它费用,管理费用,"
                              "是否回访,费用合计) select :copy,:prog,0,'填单','01',结算单号,结算日期,汽修ID,维修单号,车牌ID,客户ID,"
                              "会员ID,送修日期,公里数,维修类型,送修人,联系电话,性质,备注,:maker,:made,项目费用,配件费用,其它费用,"
                              "管理费用,是否回访,费用合计 from qxjs where 单据ID=:id"))
        .bind(QStringLiteral("copy"), copyId)
        .bind(QStringLiteral("prog"), program)
        .bind(QStringLiteral("maker"), userName())
        .bind(QStringLiteral("made"), QDateTime(workDate(), QTime()))
        .bind(QStringLiteral("id"), settlementId)
        .Execute();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    // Read in the order of their keys, so that the ascending new keys keep the lines in the same
    // sequence.
    Recordset lines = db.Command(QStringLiteral("select 单据明细ID from qxjsmx where 单据ID=:id order by 单据明细ID"))
                          .bind(QStringLiteral("id"), settlementId)
                          .Recordset();
    if (!db.Errors().isEmpty() || !lines.isValid()) {
        *error = db.Errors().Description();
        return false;
    }
    // The copy's lines take their keys from the counter, which then knows them.
    qint64 next = 0;
    // A settlement without lines asks for no keys, skips the loop below and still counts as
    // copied. Otherwise one run of keys is taken for all lines: with three lines and a first key
    // of 501 they become 501, 502 and 503.
    if (lines.RecordCount() > 0) {
        *error = records().NewIDs(QStringLiteral("qxjsMx"), QStringLiteral("单据明细ID"), lines.RecordCount(), next);
        if (!error->isEmpty())
            return false;
    }
    for (; !lines.Eof(); lines.MoveNext()) {
        // 汽修明细ID is copied unchanged, so the lines of the copy still point to the repair-order
        // lines and their dispatched employees can be found.
        db.Command(QStringLiteral("insert into qxjsmx(单据明细ID,单据ID,产品ID,数量,单价,折扣率,金额,实际金额,性质,备注,汽修明细ID,类型)"
                                  " select :line,:copy,产品ID,数量,单价,折扣率,金额,实际金额,性质,备注,汽修明细ID,类型 from qxjsmx"
                                  " where 单据明细ID=:source"))
            .bind(QStringLiteral("line"), next++)
            .bind(QStringLiteral("copy"), copyId)
            .bind(QStringLiteral("source"), ValueConverter::ToId(lines.Fields(0)))
            .Execute();
        if (!db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            return false;
        }
    }
    return true;
}

// Deletes the settlement through the base form and then its collection rows in qxjssk. When the
// base form refuses or fails, those rows are not touched.
bool Js_Add::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    if (!DocumentForm::deleteRecord(id, done, error))
        return false;
    Database& db = *database();
    // Only a negative result is a failure; a settlement that never had collection rows deletes
    // none and is still in order.
    if (db.Command(QStringLiteral("delete from qxjssk where 单据ID=:id")).bind(QStringLiteral("id"), id).Execute() < 0) {
        *error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
        return false;
    }
    return true;
}

#include "moc_Js_Add.cpp"
