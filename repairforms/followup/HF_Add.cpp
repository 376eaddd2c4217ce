/*
 * Shows one stored follow-up visit beside its repair order and saves how the visit went. The table
 * VisitBoxes drives the form: it names the column a box shows and the column it saves, and both
 * buildControls and declareFields read it. The outcome options and the next-visit tick stand
 * outside the table, so showDocument sets them from three flag columns and addRecordValues writes
 * them back. lockDependentBoxes ties some boxes to these choices and to m_editable. A save only
 * updates a visit that already exists.
 */
#include "HF_Add.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Money.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "RepairFormsClasses.h"
#include "RowWriter.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

REPAIRFORMS_CLASS(HF_Add);

namespace {

constexpr auto VisitText = SavedColumn::TrimmedText;
constexpr auto VisitNotSaved = SavedColumn::None;

// A department is kept by its id: a name nobody knows leaves no id, and the box says so.
const PickerField VisitDepartment{.name = QStringLiteral("pdmbm"),
                                  .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 1}},
                                  .typed = PickerField::IdOrZero};
const PickerField VisitEmployee{.name = QStringLiteral("pdmgy"), .typed = PickerField::NameOrTyped};
const PickerField VisitWay{.name = QStringLiteral("sel_sjzd"),
                           .parameters = {{QStringLiteral("Lx"), QStringLiteral("回访方式")}},
                           .typed = PickerField::NameOrTyped};

// A row gives the box index, the caption, the column shown, the id column, the kind and, further
// on, the column saved with the way it is written. The department box, for one, shows 回访部门 from
// the join but saves 部门ID. Rows marked VisitNotSaved name no saved column. Each row carries its
// own index, so the rows need not follow the order of HFBox, but a column shown must be in
// VisitSelect.
const DocumentBox VisitBoxes[] = {
    {HFBox::Number, "回访单号:", "回访编号", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::Department, "回访部门:", "回访部门", "部门ID", DocumentBox::Picked, "", "部门ID", SavedColumn::Value, VisitDepartment},
    {HFBox::PlanDate, "计划日期:", "计划回访日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    {HFBox::DoneDate, "完成日期:", "回访完成日期", "", DocumentBox::Date, "", "回访完成日期", SavedColumn::Date},
    {HFBox::Visitor, "回 访 人:", "回访人", "", DocumentBox::Picked, "", "回访人", VisitText, VisitEmployee},
    {HFBox::ContactState, "联系状态:", "联系状态", "", DocumentBox::Plain, "", "联系状态", VisitText},
    {HFBox::Subject, "回访主题:", "拜访主题", "", DocumentBox::Plain, "", "拜访主题", VisitText},
    {HFBox::Way, "回访方式:", "回访方式", "", DocumentBox::Picked, "", "回访方式", VisitText, VisitWay},
    {HFBox::Result, "回访结果:", "回访结果", "", DocumentBox::Plain, "", "回访结果", VisitText},
    {HFBox::OpinionKind, "意见分类:", "意见分类", "", DocumentBox::Plain, "", "意见分类", VisitText},
    {HFBox::Opinion, "意见内容:", "意见内容", "", DocumentBox::Plain, "", "意见内容", VisitText},
    {HFBox::Contacts, "联系次数:", "联系次数", "", DocumentBox::Plain, "", "联系次数", SavedColumn::WholeNumber},
    {HFBox::ContactNotes, "联系情况:", "联系情况", "", DocumentBox::Plain, "", "联系情况", VisitText},
    {HFBox::Score, "服务评分:", "服务评分", "", DocumentBox::Plain, "", "服务评分", SavedColumn::Money},
    {HFBox::Judgement, "综合评价:", "综合评价", "", DocumentBox::Plain, "", "综合评价", VisitText},
    {HFBox::RefusalReason, "拒绝原因:", "拒绝原因", "", DocumentBox::Plain, "", "拒绝原因", VisitText},
    {HFBox::NextDate, "下次回访日期:", "下次回访日期", "", DocumentBox::Date, "", "下次回访日期", SavedColumn::Date},
    {HFBox::NextDepartment, "下次回访部门:", "下次回访部门", "下次回访部门ID", DocumentBox::Picked, "", "下次回访部门ID", SavedColumn::Value, VisitDepartment},
    {HFBox::NextSubject, "下次回访主题:", "下次回访主题", "", DocumentBox::Plain, "", "下次回访主题", VisitText},
    {HFBox::Remark, "备注", "备注", "", DocumentBox::Plain, "", "备注", VisitText},
    {HFBox::MakeDate, "制单日期", "制单日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    {HFBox::Maker, "制单人", "制单人", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::AuditDate, "审核日期", "审核日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    {HFBox::Auditor, "审核人", "审核人", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::LastVisit, "上次回访日期:", "上次回访日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    {HFBox::SettleDate, "结算日期:", "结算日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    // The repair order the visit follows (维修信息), shown only.
    {HFBox::Plate, "    车 牌 号:", "车牌号", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::Owner, "  车  主:", "公司名称", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::OrderNumber, "维修单号:", "维修单号", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::OrderDate, "送修日期:", "送修日期", "", DocumentBox::Date, "", "", VisitNotSaved},
    {HFBox::RepairType, "维修类型:", "维修类型", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::Sender, "    送 修 人:", "送修人", "", DocumentBox::Plain, "", "", VisitNotSaved},
    {HFBox::Phone, "手机号码:", "联系电话", "", DocumentBox::Plain, "", "", VisitNotSaved},
};

// These are left joins, so a visit still loads when its order, owner, car or department is
// missing. The department table is joined twice, the second time as pdmbm2, because this visit and
// the next one may belong to different departments.
const QString VisitSelect = QStringLiteral(
    "SELECT qxhf.*,pdmbm.部门名称 As 回访部门,pdmwldw.公司名称,pdmbm2.部门名称 As 下次回访部门,"
    "pdmcar.车牌号,qxdj.维修单号,qxdj.维修类型,qxdj.送修日期,qxdj.送修人,qxdj.联系电话"
    " from ((((qxhf left join pdmbm on qxhf.部门ID=pdmbm.部门ID)"
    " left join qxdj on qxhf.汽修ID=qxdj.单据ID)"
    " left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID)"
    " left join pdmcar on qxdj.车牌ID=pdmcar.ID)"
    " left join pdmbm pdmbm2 on qxhf.下次回访部门ID=pdmbm2.部门ID");

} // namespace

DocumentModel HF_Add::model()
{
    DocumentModel m;
    m.headerTable = QStringLiteral("qxhf");
    m.headerMasters = {{QStringLiteral("部门ID"), MasterUse::Master::Department},
                       {QStringLiteral("下次回访部门ID"), MasterUse::Master::Department}};
    m.versionColumn = QStringLiteral("rowver");
    m.keyColumn = QStringLiteral("回访ID");
    m.select = VisitSelect;
    m.countTable = m.headerTable;  // the joins add columns by unique keys
    m.formTitle = QStringLiteral("HF_Add");
    m.layoutName = QStringLiteral("HF_Add");
    m.numbered = false;
    // Kept in step with writeHeader, which refuses a save that would add a record.
    m.insertable = false;
    m.deleteQuestion = QStringLiteral("是否删除当前回访,一经删除无法恢复。");
    // What an audit did stands: an audited visit is neither changed nor deleted until its audit
    // is cancelled.
    m.stateRules = {
        {DocumentStateRule::MarkIs, QStringLiteral("02"), 0, QStringLiteral("回访单处于审核状态，不能进行修改"),
         QStringLiteral("回访单处于审核状态，不能进行删除"), {}, {}},
    };
    // The visit an audited one planned: the audit points at it, and cancelling that audit removes it.
    m.useRules = {
        {QStringLiteral("SELECT COUNT(*) FROM qxhf WHERE 下次回访ID = :id AND smark = '02'"),
         QStringLiteral("该回访是已审核回访安排的下次回访，不能删除！请先取消上次回访的审核")},
    };
    m.auditDateBox = HFBox::AuditDate;
    m.makeDateBox = HFBox::MakeDate;
    // These are exactly the boxes marked VisitNotSaved in VisitBoxes. Keep the two lists in step:
    // a box left out here without a saved column would take typing that no save stores.
    m.lockedBoxes = {HFBox::Maker,     HFBox::MakeDate,  HFBox::Auditor, HFBox::AuditDate, HFBox::Number,
                     HFBox::PlanDate,  HFBox::Plate,     HFBox::Owner,   HFBox::OrderNumber, HFBox::RepairType,
                     HFBox::Sender,    HFBox::Phone,     HFBox::OrderDate, HFBox::SettleDate, HFBox::LastVisit};
    m.tellsOpenerOnClose = true;
    m.shownAlone = true;
    return m;
}

HF_Add::HF_Add(QWidget* parent) : DocumentForm(model(), parent)
{
    setObjectName(QStringLiteral("HF_Add"));
    buildControls();
    declareFields();
}

void HF_Add::buildControls()
{
    m_boxList = makeBoxes(VisitBoxes, HFBox::Count, 1300);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* audited = new QLabel(QStringLiteral("已审核"), this);
    // showDocument finds this label again by its object name to replace the text, so the name must
    // be the same in both places.
    audited->setObjectName(QStringLiteral("Lab_Succeed"));
    audited->setStyleSheet(QStringLiteral("color: red; border: 1px solid red; padding: 1px 4px;"));
    top->addWidget(audited);
    addTitleRow(top, QStringLiteral("客户回访单"));
    outer->addLayout(top);
    setStateMarks(audited, nullptr);

    auto* order = new QGroupBox(QStringLiteral("维修信息"), this);
    order->setObjectName(QStringLiteral("Frame1"));
    auto* orderGrid = new QGridLayout(order);
    const int orderRows[][4] = {{HFBox::Plate, HFBox::Owner, HFBox::OrderNumber, HFBox::OrderDate},
                                {HFBox::RepairType, HFBox::Sender, HFBox::Phone, HFBox::SettleDate}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            orderGrid->addWidget(m_boxList[orderRows[row][col]], row, col);
    outer->addWidget(order);

    auto* visit = new QGridLayout;
    // The -1 marks an empty cell, which the loop skips; without that test it would be used as an
    // index into m_boxList.
    const int visitRows[][4] = {{HFBox::Number, HFBox::Department, HFBox::PlanDate, HFBox::DoneDate},
                                {HFBox::Visitor, HFBox::ContactState, HFBox::Way, HFBox::LastVisit},
                                {HFBox::Subject, HFBox::Result, HFBox::OpinionKind, HFBox::Contacts},
                                {HFBox::Score, HFBox::Judgement, HFBox::ContactNotes, -1}};
    int row = 0;
    for (const auto& cells : visitRows) {
        for (int col = 0; col < 4; ++col)
            if (cells[col] >= 0)
                visit->addWidget(m_boxList[cells[col]], row, col);
        ++row;
    }
    visit->addWidget(m_boxList[HFBox::Opinion], row++, 0, 1, 4);
    outer->addLayout(visit);

    auto* outcomeRow = new QHBoxLayout;
    // The button ids 0, 1 and 2 match the Outcome values and the positions in m_outcome, so the
    // captions must stay in the order in progress, done, refused. The group is exclusive: choosing
    // one option clears the others.
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"回访中", "完成", "拒绝"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), this);
        option->setObjectName(QStringLiteral("optHF(%1)").arg(i));
        group->addButton(option, i);
        outcomeRow->addWidget(option);
        m_outcome.append(option);
        connect(option, &QRadioButton::toggled, this, [this] { lockDependentBoxes(); });
    }
    // This already fires the toggled handler while m_next is still null, which is why
    // lockDependentBoxes tests that pointer. m_editable is false at this point, so nothing is
    // marked as changed.
    m_outcome.at(InProgress)->setChecked(true);
    outcomeRow->addWidget(m_boxList[HFBox::RefusalReason], 1);
    outer->addLayout(outcomeRow);

    auto* nextRow = new QHBoxLayout;
    m_next = new QCheckBox(QStringLiteral("需下次回访"), this);
    m_next->setObjectName(QStringLiteral("chkNext"));
    connect(m_next, &QCheckBox::toggled, this, [this] { lockDependentBoxes(); });
    nextRow->addWidget(m_next);
    for (int index : {HFBox::NextDate, HFBox::NextDepartment, HFBox::NextSubject})
        nextRow->addWidget(m_boxList[index], index == HFBox::NextSubject ? 2 : 1);
    outer->addLayout(nextRow);
    outer->addWidget(m_boxList[HFBox::Remark]);
    outer->addStretch(1);

    auto* people = new QHBoxLayout;
    for (int index : {HFBox::MakeDate, HFBox::Maker, HFBox::AuditDate, HFBox::Auditor})
        people->addWidget(m_boxList[index]);
    outer->addLayout(people);
}

void HF_Add::declareFields()
{
    declareBoxes(VisitBoxes, m_boxList);
    // The outcome and the wish for a next visit are written by addRecordValues.
    addField(Field{m_next});
    // The options are not declared as fields, so this class switches them itself; they stay
    // disabled until documentEditable is called with true.
    for (QRadioButton* option : std::as_const(m_outcome))
        option->setEnabled(false);
}

// --- showing ------------------------------------------------------------------------------------

bool HF_Add::showDocument(const Recordset& rs)
{
    // A stored 1900-01-01 is no date; the others show the day alone.
    for (const DocumentBox& info : VisitBoxes) {
        if (info.kind == DocumentBox::Date)
            m_boxList[info.index]->setText(RecordHelper::DateText(rs.Fields(QString::fromUtf8(info.column))));
    }
    m_boxList[HFBox::Score]->setText(Money::fromVariant(rs.Fields(QStringLiteral("服务评分"))).text());
    m_boxList[HFBox::Contacts]->setText(QString::number(ValueConverter::ToId(rs.Fields(QStringLiteral("联系次数")))));
    // Only the value 1 counts as set, and refused is tested first, so it wins should both flags be
    // 1. With 是否拒绝回访 = 0 and 是否回访完成 = 1 the choice is Done; with both 0 it is InProgress.
    const bool refused = ValueConverter::ToLong(rs.Fields(QStringLiteral("是否拒绝回访"))) == 1;
    const bool done = ValueConverter::ToLong(rs.Fields(QStringLiteral("是否回访完成"))) == 1;
    m_outcome.at(refused ? Refused : done ? Done : InProgress)->setChecked(true);
    m_next->setChecked(ValueConverter::ToLong(rs.Fields(QStringLiteral("是否需下次回访"))) == 1);
    // An audited visit shows its state (已回访, 拒绝) on the mark.
    if (QLabel* audited = findChild<QLabel*>(QStringLiteral("Lab_Succeed"))) {
        // A blank status puts the default text back; otherwise the mark would keep the word of the
        // visit shown before.
        const QString status = ValueConverter::ToText(rs.Fields(QStringLiteral("status"))).trimmed();
        audited->setText(status.isEmpty() ? QStringLiteral("已审核") : status);
    }
    // setChecked fires toggled only when the state really changes, so a visit with the same
    // choices as the last one would not reach the locks without this call.
    lockDependentBoxes();
    return true;
}

void HF_Add::clearDocument()
{
    m_outcome.at(InProgress)->setChecked(true);
    m_next->setChecked(false);
}

// --- editing ------------------------------------------------------------------------------------

void HF_Add::documentEditable(bool on)
{
    // Must be stored before the call below, since lockDependentBoxes reads it.
    m_editable = on;
    for (QRadioButton* option : std::as_const(m_outcome))
        option->setEnabled(on);
    lockDependentBoxes();
}

// Works out the locks afresh from the current choices, so it does no harm that one change of
// outcome fires it twice, for the option cleared and the option set. With editing on, Refused
// chosen and the next-visit tick off, the refusal reason opens and the three next-visit boxes stay
// locked. No text is cleared here when a box becomes locked.
void HF_Add::lockDependentBoxes()
{
    const bool refused = m_outcome.value(Refused) && m_outcome.at(Refused)->isChecked();
    m_boxList[HFBox::RefusalReason]->setLocked(!(m_editable && refused));
    const bool next = m_next && m_next->isChecked();
    for (int index : {HFBox::NextDate, HFBox::NextDepartment, HFBox::NextSubject})
        m_boxList[index]->setLocked(!(m_editable && next));
    // From the toggled handlers this records the user's choice as a change. While a document is
    // loading the same handlers fire for stored values, which must not count as edits.
    if (m_editable && !loading())
        markDirty();
}

// The position in m_outcome is the Outcome value, so the index can be returned as it is.
// InProgress also covers the case where no option is checked.
int HF_Add::chosenOutcome() const
{
    for (int i = 0; i < m_outcome.size(); ++i) {
        if (m_outcome.at(i)->isChecked())
            return i;
    }
    return InProgress;
}

// --- saving -------------------------------------------------------------------------------------

bool HF_Add::writeHeader(qint64 id, bool isNew, const QString&)
{
    // Visits are planned by the audits only: a save that would add one writes nothing.
    if (isNew) {
        refuseSave(QString());
        return false;
    }
    // The declared boxes supply their own columns; the values that no box holds come from
    // addRecordValues.
    return writeDeclaredRecord(id, false);
}

// The options allow one outcome, so at most one of the two flags becomes 1: Refused writes 1 and
// 0, Done writes 0 and 1, InProgress writes 0 and 0. showDocument reads the same pairs back, so a
// change of this coding must be made in both methods.
void HF_Add::addRecordValues(RowValues& values, qint64, bool)
{
    const int outcome = chosenOutcome();
    // Whoever saved last, on the work date, is the maker; the state columns are the audit's.
    values.set(QStringLiteral("是否需下次回访"), m_next->isChecked() ? 1 : 0)
        .set(QStringLiteral("是否拒绝回访"), outcome == Refused ? 1 : 0)
        .set(QStringLiteral("是否回访完成"), outcome == Done ? 1 : 0)
        .set(QStringLiteral("制单人"), userName())
        .set(QStringLiteral("制单日期"), workDate());
}

#include "moc_HF_Add.cpp"
