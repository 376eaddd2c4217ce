#include "BJ_Add.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Database.h"
#include "QxFormBody.h"
#include "QxHeader.h"
#include "QxLineGrids.h"
#include "QxLines.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "RowWriter.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

REPAIRFORMS_CLASS(BJ_Add);

namespace {

constexpr auto BjTrimmed = SavedColumn::TrimmedText;
constexpr auto BjNotSaved = SavedColumn::None;

// The header in the order of its rows on the form, four boxes a row. The vehicle's own columns
// are shown only: a quotation writes nothing into the master data.
const DocumentBox BjBoxes[] = {
    {BJBox::Number, "预约单号:", "维修单号", "", DocumentBox::Plain, "", "维修单号", BjTrimmed},
    {BJBox::Plate, "车牌号码:", "车牌号", "车牌ID", DocumentBox::OwnLookup, "", "车牌ID", SavedColumn::Value},
    {BJBox::Owner, "车主姓名:", "公司名称", "客户ID", DocumentBox::OwnLookup, "", "客户ID", SavedColumn::Value},
    {BJBox::Member, "会员编号:", "会员编号", "会员ID", DocumentBox::Plain, "", "会员ID", SavedColumn::Value},
    {BJBox::Date, "预约日期:", "送修日期", "", DocumentBox::Date, "", "送修日期", SavedColumn::Date},
    {BJBox::Name, "  车  名:", "车名", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::Engine, "发动机号:", "发动机号", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::Frame, "车 架 号:", "车架号", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::Model, "  车  型:", "车型", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::Sender, "预 约 人:", "送修人", "", DocumentBox::Plain, "", "送修人", BjTrimmed},
    {BJBox::Phone, "手机号码:", "联系电话", "", DocumentBox::Plain, "", "联系电话", BjTrimmed},
    // Kept as typed, as on the repair order; the quotation never writes the vehicle.
    {BJBox::Mileage, "行驶里程:", "公里数", "", DocumentBox::Plain, "", "公里数", BjTrimmed},
    {BJBox::RepairType, "维修类型:", "维修类型", "", DocumentBox::Dictionary, "维修类型", "维修类型", BjTrimmed},
    {BJBox::Nature, "单据性质:", "性质", "", DocumentBox::OwnLookup, "", "性质", BjTrimmed},
    {BJBox::Remark, "备注", "备注", "", DocumentBox::Plain, "", "备注", BjTrimmed},
    {BJBox::Total, "合计费用:", "费用合计", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::MakeDate, "制单日期", "制单日期", "", DocumentBox::Date, "", "制单日期", SavedColumn::Date},
    {BJBox::Maker, "制单人", "制单人", "", DocumentBox::Plain, "", "制单人", BjTrimmed},
    {BJBox::AuditDate, "审核日期", "审核日期", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::Auditor, "审核人", "审核人", "", DocumentBox::Plain, "", "", BjNotSaved},
    {BJBox::PlateBefore, "车牌号码原:", "车牌号", "车牌ID", DocumentBox::Hidden, "", "", BjNotSaved},
};

constexpr qint64 BjConvertedSign = 8;  // sign 8 and more: turned into a repair order

} // namespace

DocumentModel BJ_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxbj");
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("单据ID");
    m.select = QStringLiteral("select qxbj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                              "pdmcar.车型,pdmhy.会员编号 from ((qxbj left join pdmcar on qxbj.车牌ID=pdmcar.ID)"
                              " left join pdmwldw on qxbj.客户ID=pdmwldw.往来ID) left join pdmhy on qxbj.会员ID=pdmhy.会员ID");
    m.countTable = m.headerTable;  // the joins add columns by unique keys
    m.formTitle = QStringLiteral("BJ_Add");
    m.layoutName = QStringLiteral("BJ_Add");
    m.lineTable = QStringLiteral("qxbjmx");
    m.headerMasters = {{QStringLiteral("车牌ID"), MasterUse::Master::Vehicle}, {QStringLiteral("客户ID"), MasterUse::Master::Partner}};
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品")}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.numberColumn = QStringLiteral("维修单号");
    m.dateColumn = QStringLiteral("送修日期");
    // Audited by another workstation while it was open: neither saved over nor deleted. A
    // converted quotation that is not audited is a quotation like any other.
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("02"), 0, QStringLiteral("预约报价单处于审核状态，不能进行修改"),
         QStringLiteral("预约报价单处于审核状态，不能进行删除"), {}, {}},
    };
    m.numberBox = BJBox::Number;
    m.dateBox = BJBox::Date;
    m.makeDateBox = BJBox::MakeDate;
    m.makerBox = BJBox::Maker;
    m.firstInputBox = BJBox::Member;
    m.auditDateBox = BJBox::AuditDate;
    m.lockedBoxes = {BJBox::Maker,  BJBox::MakeDate, BJBox::Auditor, BJBox::AuditDate, BJBox::Engine,
                     BJBox::Frame,  BJBox::Name,     BJBox::Model,   BJBox::Total};
    m.emptyNumberText = QStringLiteral("维修单号不能为空,请在输入后重试!");
    m.duplicateNumberText = QStringLiteral("维修单号重复,请检查后重试!");
    m.tellsOpenerOnClose = true;
    m.savedShownAlone = true;
    // A number the numbering service keeps is told in a plain box.
    m.releaseRefusal = QStringLiteral("出错：");
    m.releaseRefusalIcon = DialogService::NoIcon;
    m.releaseRefusalTitle.clear();
    return m;
}

BJ_Add::BJ_Add(QWidget* parent)
    : RepairDocumentForm(model(), QStringLiteral("BJ_Add"), {BJBox::Member, BJBox::Name, false, true}, parent)
{
    buildControls();
    declareFields();
    // F3 anywhere while editing goes to the member number.
    followHeader(false);
}

void BJ_Add::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* audited = stateMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"));
    m_converted = stateMark(QStringLiteral("转委托单"), QStringLiteral("Lab_ZQX"));
    top->addWidget(audited);
    top->addWidget(m_converted);
    addTitleRow(top, QStringLiteral("预约报价单"));
    outer->addLayout(top);
    setStateMarks(audited, nullptr);

    m_boxList = makeBoxes(BjBoxes, BJBox::Count);
    // The nature is looked up by the form and kept, never typed.
    m_boxList[BJBox::Nature]->hide();
    const QxFormBody body = QxFormBody::layOut(this, this, outer, m_boxList, BJBox::Member, BJBox::Name,
                                               QxLines::Quotation,
                                               {BJBox::Nature, BJBox::PlateBefore});
    m_followUp = body.followUp;
    m_reference = body.reference;
    m_lines = body.lines;
}

void BJ_Add::declareFields()
{
    declareRepairFields(BjBoxes, true);
}

// --- start, show, clear -------------------------------------------------------------------------

bool BJ_Add::showDocument(const Recordset& rs)
{
    m_converted->setVisible(ValueConverter::ToLong(rs.Fields(QStringLiteral("sign"))) >= BjConvertedSign);
    return showLines();
}

void BJ_Add::clearDocument()
{
    clearLines();
    m_converted->hide();
}

void BJ_Add::documentStarted()
{
    checkFollowUpAsProgram();
}

// --- saving -------------------------------------------------------------------------------------

bool BJ_Add::canSave()
{
    lookUpTypedMember();
    return m_header->confirmSave();
}

void BJ_Add::addRecordValues(RowValues& values, qint64, bool)
{
    // The total is the lines' sum, never the text its box shows.
    values.set(QStringLiteral("费用合计"), m_lines->total());
}

#include "moc_BJ_Add.cpp"
