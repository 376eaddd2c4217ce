#include "Qx_Add.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "QxPrint.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "QxFormBody.h"
#include "QxHeader.h"
#include "QxLineGrids.h"
#include "QxLines.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "RepairFormsClasses.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"
#include "VehicleWriteBack.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"

REPAIRFORMS_CLASS(Qx_Add);

namespace {

constexpr auto QxTrimmed = SavedColumn::TrimmedText;
constexpr auto QxNotSaved = SavedColumn::None;

// The header in the order of its rows on the form, four boxes a row.
const DocumentBox QxBoxes[] = {
    {QxBox::Number, "维修单号:", "维修单号", "", DocumentBox::Plain, "", "维修单号", QxTrimmed},
    {QxBox::Plate, "车牌号码:", "车牌号", "车牌ID", DocumentBox::OwnLookup, "", "车牌ID", SavedColumn::Value},
    {QxBox::Owner, "车主姓名:", "公司名称", "客户ID", DocumentBox::OwnLookup, "", "客户ID", SavedColumn::Value},
    {QxBox::Member, "会员编号:", "会员编号", "会员ID", DocumentBox::Plain, "", "会员ID", SavedColumn::Value},
    {QxBox::Date, "送修日期:", "送修日期", "", DocumentBox::Date, "", "送修日期", SavedColumn::Date},
    {QxBox::Name, "  车  名:", "车名", "", DocumentBox::Dictionary, "车名", "", QxNotSaved},
    {QxBox::Engine, "发动机号:", "发动机号", "", DocumentBox::Plain, "", "", QxNotSaved},
    {QxBox::Frame, "车 架 号:", "车架号", "", DocumentBox::Plain, "", "", QxNotSaved},
    {QxBox::Model, "  车  型:", "车型", "", DocumentBox::Dictionary, "车型", "", QxNotSaved},
    {QxBox::Sender, "  送修人:", "送修人", "", DocumentBox::Plain, "", "送修人", QxTrimmed},
    {QxBox::Phone, "手机号码:", "联系电话", "", DocumentBox::Plain, "", "联系电话", QxTrimmed},
    // Kept as typed ("约5万" too): the vehicle's card takes only a number read from it (QxVehicle).
    {QxBox::Mileage, "行驶里程:", "公里数", "", DocumentBox::Plain, "", "公里数", QxTrimmed},
    {QxBox::RepairType, "维修类型:", "维修类型", "", DocumentBox::Dictionary, "维修类型", "维修类型", QxTrimmed},
    {QxBox::Nature, "单据性质:", "性质", "", DocumentBox::OwnLookup, "", "性质", QxTrimmed},
    {QxBox::Remark, "备注", "备注", "", DocumentBox::Plain, "", "备注", QxTrimmed},
    {QxBox::Total, "合计费用:", "费用合计", "", DocumentBox::Plain, "", "", QxNotSaved},
    {QxBox::MakeDate, "制单日期", "制单日期", "", DocumentBox::Date, "", "制单日期", SavedColumn::Date},
    {QxBox::Maker, "制单人", "制单人", "", DocumentBox::Plain, "", "制单人", QxTrimmed},
    {QxBox::AuditDate, "审核日期", "审核日期", "", DocumentBox::Plain, "", "", QxNotSaved},
    {QxBox::Auditor, "审核人", "审核人", "", DocumentBox::Plain, "", "", QxNotSaved},
    {QxBox::PlateBefore, "车牌号码原:", "车牌号", "车牌ID", DocumentBox::Hidden, "", "", QxNotSaved},
    {QxBox::Source, "前置单据", "前置单据", "", DocumentBox::Hidden, "", "前置单据", SavedColumn::WholeNumber},
    {QxBox::SourceId, "前置单据ID", "前置单据ID", "", DocumentBox::Hidden, "", "前置单据ID", SavedColumn::WholeNumber},
};

} // namespace

DocumentModel Qx_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxdj");
    m.keyColumn = QStringLiteral("单据ID");
    m.select = QStringLiteral("select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,"
                              "pdmcar.车型,pdmhy.会员编号 from ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
                              " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID) left join pdmhy on qxdj.会员ID=pdmhy.会员ID");
    m.countTable = m.headerTable;  // the joins add columns by unique keys
    m.formTitle = QStringLiteral("Qx_Add");
    m.layoutName = QStringLiteral("Qx_Add");
    m.lineTable = QStringLiteral("qxdjmx");
    // An order made from a quotation takes its vehicle, customer and parts.
    m.headerMasters = {{QStringLiteral("车牌ID"), MasterUse::Master::Vehicle, {}, true},
                       {QStringLiteral("客户ID"), MasterUse::Master::Partner, {}, true}};
    m.lineMasters = {{QStringLiteral("产品ID"), MasterUse::Master::Product, QStringLiteral("物品"), true}};
    m.lineKeyColumn = QStringLiteral("单据明细ID");
    m.versionColumn = QStringLiteral("rowver");
    m.numberColumn = QStringLiteral("维修单号");
    m.dateColumn = QStringLiteral("送修日期");
    m.voidMark = QStringLiteral("20");
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("20"), 0, QStringLiteral("已作废的单据不能修改!"),
         QStringLiteral("已作废的单据不能删除!"), QStringLiteral("已作废的单据不能审核!"),
         QStringLiteral("已作废的单据不能取消审核!")},
        {DocumentStateRule::MarkIsNot, QStringLiteral("01"), 0, QStringLiteral("车辆维修单处于审核状态，不能进行修改"),
         QStringLiteral("车辆维修单处于审核状态，不能进行删除"), {}, {}},
        // sign 16: settled.
        {DocumentStateRule::SignHas, {}, 16, QStringLiteral("车辆维修单已经结算，不能进行修改"),
         QStringLiteral("车辆维修单已经结算，不能进行删除"), {}, {}},
    };
    m.useRules = {
        {QStringLiteral("select count(*) from jxcdjmx where 前置单据=:prog and 前置单据ID in"
                        " (select 单据明细ID from qxdjmx where 单据ID=:id)"),
         QStringLiteral("车辆维修单已经仓库领料，不能进行删除!")},
        {QStringLiteral("select count(*) from qxdjmxpg where 汽修ID=:id"), QStringLiteral("车辆维修单已经派工，不能进行删除!")},
        {QStringLiteral("select count(*) from qxjs where 汽修ID=:id"), QStringLiteral("车辆维修单已经填有结算单，不能进行删除!")},
    };
    m.numberBox = QxBox::Number;
    m.dateBox = QxBox::Date;
    m.makeDateBox = QxBox::MakeDate;
    m.makerBox = QxBox::Maker;
    m.firstInputBox = QxBox::Member;
    m.auditDateBox = QxBox::AuditDate;
    m.lockedBoxes = {QxBox::Maker, QxBox::MakeDate, QxBox::Auditor, QxBox::AuditDate, QxBox::Total};
    m.emptyNumberText = QStringLiteral("维修单号不能为空,请在输入后重试!");
    m.duplicateNumberText = QStringLiteral("维修单号重复,请检查后重试!");
    m.printWriter = &sfSetToPrintFileQx;
    return m;
}

Qx_Add::Qx_Add(QWidget* parent)
    : RepairDocumentForm(model(), QStringLiteral("Qx_Add"), {QxBox::Member, QxBox::Name, true, false}, parent)
{
    buildControls();
    declareFields();
    followHeader(false);
}

void Qx_Add::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* audited = stateMark(QStringLiteral("已审核"), QStringLiteral("Lab_Succeed"));
    QLabel* voided = stateMark(QStringLiteral("作废"), QStringLiteral("Lab_Zf"));
    top->addWidget(audited);
    top->addWidget(voided);
    top->addWidget(stateMark(QStringLiteral("过滤中"), QStringLiteral("LabFilter")));
    addTitleRow(top, QStringLiteral("维修委托单"));
    outer->addLayout(top);
    setStateMarks(audited, voided);

    m_boxList = makeBoxes(QxBoxes, QxBox::Count);
    // The nature is looked up by the form and kept, never typed.
    m_boxList[QxBox::Nature]->hide();
    const QxFormBody body = QxFormBody::layOut(this, this, outer, m_boxList, QxBox::Member, QxBox::Name,
                                               QxLines::RepairOrder,
                                               {QxBox::Nature, QxBox::PlateBefore, QxBox::Source, QxBox::SourceId});
    m_followUp = body.followUp;
    m_reference = body.reference;
    m_lines = body.lines;
}

void Qx_Add::declareFields()
{
    declareRepairFields(QxBoxes, true);
}

// --- start, show, clear -------------------------------------------------------------------------

void Qx_Add::takeParameters(ParameterCollection* parameters)
{
    if (parameters->Exists(QStringLiteral("BJID")))
        m_quotationId = ValueConverter::ToLong(parameters->value(QStringLiteral("BJID")));
    if (parameters->Exists(QStringLiteral("BJCZID")))
        m_quotationProgram = ValueConverter::ToLong(parameters->value(QStringLiteral("BJCZID")));
}

bool Qx_Add::showDocument(const Recordset&)
{
    // The vehicle is read when a change of the order begins, not now: an order may stay on screen
    // for hours before it is changed.
    m_header->forgetVehicle();
    m_shownMileage = trimmedText(box(QxBox::Mileage));
    return showLines();
}

void Qx_Add::clearDocument()
{
    m_shownMileage.clear();
    m_header->forgetVehicle();
    clearLines();
}

void Qx_Add::documentStarted()
{
    checkFollowUpAsProgram();
    // A copy of an order keeps its vehicle: read as it stands now, as when it is chosen.
    if (ValueConverter::ToId(box(QxBox::Plate)->Value()) > 0)
        m_header->rememberVehicle(true);
    // Created by the editor to convert a quotation, before it is shown.
    if (m_quotationId > 0 && !isVisible())
        loadQuotation(m_quotationProgram, m_quotationId);
}

void Qx_Add::documentEditable(bool on)
{
    m_reference->setEnabled(!on);
    // Editing opens the vehicle and owner boxes; a known plate locks them again.
    for (int index : {QxBox::Engine, QxBox::Frame, QxBox::Name, QxBox::Model, QxBox::Owner})
        box(index)->setLocked(false);
    // A change of the order shows the vehicle as it stands now, and its save writes the clerk's
    // changes of it against that row, not against the one read when the order was shown.
    if (on && state() == State::Editing)
        m_header->rememberVehicle(true);
}

bool Qx_Add::loadQuotation(int program, qint64 quotationId)
{
    Database& db = *database();
    const Recordset rs = db.Command(QStringLiteral("select qxbj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,"
                                                   "pdmcar.车架号,pdmcar.车名,pdmcar.车型,pdmhy.会员编号 from ((qxbj"
                                                   " left join pdmcar on qxbj.车牌ID=pdmcar.ID) left join pdmwldw on"
                                                   " qxbj.客户ID=pdmwldw.往来ID) left join pdmhy on qxbj.会员ID=pdmhy.会员ID"
                                                   " where qxbj.单据ID=:id"))
                             .bind(QStringLiteral("id"), quotationId)
                             .Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        emit ErrMessage(QStringLiteral("更新屏幕时出错，原因：") + db.Errors().Description(), LogLevelError,
                        document().formTitle);
        db.ReleaseConnection();
        return false;
    }
    if (rs.Eof()) {
        db.ReleaseConnection();
        return true;
    }
    auto text = [&rs](const char* field) { return ValueConverter::ToText(rs.Fields(QString::fromUtf8(field))); };
    auto put = [this, &rs, &text](int index, const char* field, const char* valueField = nullptr) {
        if (valueField)
            box(index)->setValue(rs.Fields(QString::fromUtf8(valueField)));
        box(index)->setText(text(field));
    };
    put(QxBox::Plate, "车牌号", "车牌ID");
    put(QxBox::PlateBefore, "车牌号", "车牌ID");
    put(QxBox::Owner, "公司名称", "客户ID");
    put(QxBox::Member, "会员编号", "会员ID");
    put(QxBox::Engine, "发动机号");
    put(QxBox::Frame, "车架号");
    put(QxBox::Name, "车名");
    put(QxBox::Model, "车型");
    put(QxBox::Mileage, "公里数");
    put(QxBox::RepairType, "维修类型");
    put(QxBox::Sender, "送修人");
    put(QxBox::Phone, "联系电话");
    put(QxBox::Remark, "备注");
    put(QxBox::Nature, "性质");
    m_followUp->setChecked(ValueConverter::ToLong(rs.Fields(QStringLiteral("是否回访"))) != 0);
    box(QxBox::MakeDate)->setText(workDate().toString(QStringLiteral("yyyy-MM-dd")));
    box(QxBox::Maker)->setText(userName());
    box(QxBox::Source)->setText(QString::number(program));
    box(QxBox::SourceId)->setText(QString::number(quotationId));
    m_header->rememberVehicle();
    QString error;
    const bool loaded = m_lines->loadQuotation(db, quotationId, &error);
    if (loaded)
        takenAsTheyStand();
    else
        emit ErrMessage(error, LogLevelError, document().formTitle);
    db.ReleaseConnection();
    return loaded;
}

void Qx_Add::showSingleRecord()
{
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblRecord")))
        label->setText(QStringLiteral("记录：1/1"));
}

bool Qx_Add::FileSave()
{
    if (!DocumentForm::FileSave())
        return false;
    showSingleRecord();
    return true;
}

// A line that could not be written (its key or its row) is told under "错误:".
void Qx_Add::saveFailed(const SaveFailure& failure)
{
    if (failure.kind == SaveFailure::Lines)
        emit ErrMessage(failure.text, LogLevelError, QStringLiteral("错误:"));
    else
        DocumentForm::saveFailed(failure);
}

// --- saving -------------------------------------------------------------------------------------

bool Qx_Add::canSave()
{
    lookUpTypedMember();
    return m_header->confirmSave();
}

// A plate or owner the save adds: each locked first in its transaction (the cards lock the same
// values), so that two saves of one new vehicle or customer, orders' or cards', follow each other.
QList<ValueLock::Value> Qx_Add::typedValues() const
{
    QList<ValueLock::Value> values;
    if (QxHeader::unmatched(box(QxBox::Plate)))
        values << ValueLock::plate(box(QxBox::Plate)->Text());
    if (QxHeader::unmatched(box(QxBox::Owner)))
        values << QxVehicle::ownerNameLock(box(QxBox::Owner)->Text());
    return values;
}

// Under those locks: a vehicle or customer another workstation stored after the save's look-up
// (canSave) refuses the save, nothing of it stored and the order as typed. Saved again, the look-up
// takes the one stored.
bool Qx_Add::typedValuesFree(bool, QString* error)
{
    Database& db = *database();
    const struct
    {
        int box;
        bool (*stored)(Database&, const QString&, bool*, QString*);
        const char* words;
        QString shown;
    } added[] = {
        {QxBox::Plate, &QxVehicle::plateStored, "车牌号码[%1]刚由其他工作站存入基础库，本单没有保存：请再次保存，本单将使用基础库中的车辆。",
         VehiclePlate::stored(box(QxBox::Plate)->Text())},
        {QxBox::Owner, &QxVehicle::ownerStored, "车主[%1]刚由其他工作站存入基础库，本单没有保存：请再次保存，本单将使用基础库中的车主。",
         trimmedText(box(QxBox::Owner))},
    };
    for (const auto& value : added) {
        bool stored = false;
        if (!QxHeader::unmatched(box(value.box)))
            continue;
        if (!value.stored(db, box(value.box)->Text(), &stored, error))
            return false;
        if (stored) {
            refuseSave(QString::fromUtf8(value.words).arg(value.shown), box(value.box), operationTitle());
            return false;
        }
    }
    return true;
}

// The owner and the vehicle first: a name or plate not yet known is added, a known vehicle takes
// what the clerk changed of it (QxVehicle::writeBack). The header row is then written from the
// declared boxes.
bool Qx_Add::writeHeader(qint64 id, bool isNew, const QString&)
{
    Database& db = *database();
    QxVehicle::Vehicle vehicle = m_header->vehicle();
    qint64 owner = ValueConverter::ToId(box(QxBox::Owner)->Value());
    const QString mileage = trimmedText(box(QxBox::Mileage));
    QString error;
    // The new rows' keys stay out of the boxes: a save that fails leaves the boxes as typed.
    bool written = true;
    QxVehicle::Conflict conflict;
    if (QxHeader::unmatched(box(QxBox::Owner)))
        written = QxVehicle::insertOwner(db, records(), trimmedText(box(QxBox::Owner)), m_header->contact(), &owner, &error);
    const bool newVehicle = QxHeader::unmatched(box(QxBox::Plate));
    if (written && newVehicle)
        written = QxVehicle::insertVehicle(db, records(), vehicle, owner, mileage, &vehicle.id, &error);
    else if (written)
        written = QxVehicle::writeBack(db, m_header->shownVehicle(), vehicle, owner, &conflict, &error);
    if (written && conflict.stale) {
        refuseVehicleChange(conflict);
        return false;
    }
    if (!written) {
        refuseSave(error, nullptr, document().formTitle, DialogService::OKOnly);
        return false;
    }
    m_savedVehicle = vehicle.id;
    m_savedOwner = owner;
    if (!writeDeclaredRecord(id, isNew))
        return false;
    // The reading once the order's row holds it: whether a later order holds one is asked of the
    // stored orders. A reading the clerk did not change is not written again.
    if (newVehicle || mileage == m_shownMileage)
        return true;
    if (!QxVehicle::writeReading(db, vehicle.id, id, mileage, &error)) {
        refuseSave(error, nullptr, document().formTitle, DialogService::OKOnly);
        return false;
    }
    return true;
}

// Another workstation changed a field of the vehicle that the clerk changed too. Nothing is
// written; once the save is rolled back the clerk is told which fields and what each holds now,
// and may take the vehicle as it stands now with the fields the clerk changed kept, which the next
// save then writes over it.
void Qx_Add::refuseVehicleChange(const QxVehicle::Conflict& conflict)
{
    const QString plate = m_header->shownVehicle().vehicle.plate;
    if (conflict.gone) {
        refuseSave(VehicleWriteBack::goneRefusal(plate), nullptr, operationTitle());
        return;
    }
    refuseSaveAsking(VehicleWriteBack::changedRefusal(plate, conflict, m_header->changedVehicleFields()), operationTitle(),
                     [this] { m_header->rereadVehicle(); });
}

void Qx_Add::addRecordValues(RowValues& values, qint64, bool)
{
    // The total is the lines' sum, never the text its box shows.
    values.set(QStringLiteral("车牌ID"), m_savedVehicle)
        .set(QStringLiteral("客户ID"), m_savedOwner)
        .set(QStringLiteral("费用合计"), m_lines->total());
}

bool Qx_Add::writeDocumentLines(qint64 id, QString* error)
{
    if (!DocumentForm::writeDocumentLines(id, error))
        return false;
    Database& db = *database();
    if (m_quotationId > 0 && m_quotationProgram > 0) {
        // A quotation already converted (sign 8 or more) stays as it is.
        if (db.Command(QStringLiteral("update qxbj set sign=sign+8,status='转委托单' where 单据ID=:id and sign<8"))
                .bind(QStringLiteral("id"), m_quotationId)
                .Execute()
            < 0) {
            *error = db.Errors().Description();
            return false;
        }
    }
    return true;
}

#include "moc_Qx_Add.cpp"
