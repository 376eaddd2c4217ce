/*
 * Builds the shared boxes of a member document and takes it through choosing a card, showing,
 * saving, deleting and auditing. A typed card number and a partner handed in by the opener both
 * end in takeMember(), while a stored document sets the same m_memberId in showRecord(); an audit
 * later locks that member. initCard() must succeed before records are read, because recordSet()
 * binds the account found there. Whether a document is audited is read from its stored row before
 * a change, while the stamp label serves the display and CheckStatus().
 */
#include "MemberLedgerForm.h"

#include "AppInfo.h"
#include "CodeRoutines.h"
#include "ControlLayout.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FindFields.h"
#include "LogLevel.h"
#include "MasterFormsTitle.h"
#include "MemberData.h"
#include "Recordset.h"
#include "ShadowLabel.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QLabel>

namespace {

// Geometry of the design, in pixels (15 twips each).
constexpr int BoxLeft = 20;
constexpr int BoxTop = 60;
constexpr int BoxWidth = 270;
constexpr int BoxHeight = 24;
// The steps leave gaps between boxes: 300 - 270 = 30 pixels across and 36 - 24 = 12 down.
constexpr int ColumnStep = 300;
constexpr int RowStep = 36;

const QString Hint = QStringLiteral("提示:");

CardForm::Model ledgerModel(const QString& formName)
{
    CardForm::Model model;
    model.keyColumn = QStringLiteral("i_ID");
    // Left joins keep a ledger row whose partner or member record is missing, with null in the
    // joined columns. The value of :gd_account comes from recordSet(), so the placeholder and the
    // name used there must change together.
    model.select = QStringLiteral("select A.*,D.会员名称 as 会员姓名,D.会员卡号,C.往来ID,D.会员ID"
                                  " from (gl_accvouch A left join pdmwldw C on A.icus_id=C.往来ID)"
                                  " left join pdmhy D on A.iperson_id=D.会员ID"
                                  " where A.isignseq>0 and A.ccode=:gd_account");
    model.formTitle = formName;
    model.libraryTitle = masterFormsTitle();
    model.layoutName = formName;
    model.noRecordToEdit = QStringLiteral("没有具体的单据数据，不能编辑! ");
    model.noRecordTitle = Hint;
    model.tellsLists = false;
    model.confirmDeleteByName = false;
    return model;
}

// The ledger columns the documents write the texts of the shared boxes to: held to their lengths.
QString ledgerColumnOf(int box)
{
    switch (box) {
    case MemberLedgerForm::MakerBox: return QStringLiteral("gl_accvouch.cbill");
    case MemberLedgerForm::DigestBox: return QStringLiteral("gl_accvouch.cdigest");
    default: return QString();
    }
}

// The columns the shared boxes show; the date and the amounts are shown by the card itself.
QString columnOf(int box)
{
    switch (box) {
    case MemberLedgerForm::CardBox: return QStringLiteral("会员卡号");
    case MemberLedgerForm::NameBox: return QStringLiteral("会员姓名");
    case MemberLedgerForm::MakerBox: return QStringLiteral("cbill");
    case MemberLedgerForm::DigestBox: return QStringLiteral("cdigest");
    case MemberLedgerForm::AuditorBox: return QStringLiteral("cbook");
    default: return QString();
    }
}

} // namespace

MemberLedgerForm::MemberLedgerForm(const QString& formName, const QString& title, const QString& accountOption,
                                   const QList<BoxPlace>& boxes, const QList<int>& readOnly, QWidget* parent)
    : CardForm(ledgerModel(formName), parent), m_accountOption(accountOption)
{
    // Each entry gives the result column, the caption shown and the kind of value. The names must
    // be columns of the select in ledgerModel(), such as its alias 会员姓名.
    declareFindFields(this, {{"ino_id", "凭证号", "number"}, {"dbill_date", "日期", "date"},
                             {"会员卡号", "会员卡号", "text"}, {"会员姓名", "会员姓名", "text"},
                             {"cdigest", "摘要", "text"}});
    buildForm(title, boxes);
    // Runs after buildForm(), since the boxes have to exist before they can be locked.
    for (int index : readOnly)
        box(index)->setLocked(true);
    // Recorded once the controls stand at their design places; the flag set next lets
    // resizeEvent() scale from this layout.
    RecordControlLayout(this);
    m_laidOut = true;
}

void MemberLedgerForm::buildForm(const QString& title, const QList<BoxPlace>& boxes)
{
    // The height is provisional; the last line of this method sets it from the lowest row of
    // boxes.
    resize(ColumnStep * 2 + BoxLeft * 2, 340);

    auto* caption = new ShadowLabel(this);
    caption->setObjectName(QStringLiteral("lbl"));
    caption->setCaption(title);
    QFont titleFont = caption->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    caption->setFont(titleFont);
    caption->move(BoxLeft, 12);

    auto* record = new QLabel(QStringLiteral("记录：0/0"), this);
    record->setObjectName(QStringLiteral("lblRecord"));
    record->setGeometry(BoxLeft + ColumnStep + 120, 24, 160, 20);
    setRecordLabel(record);

    int lastRow = 0;
    for (const BoxPlace& place : boxes) {
        auto* b = new jqTxt_S(this);
        b->setObjectName(QStringLiteral("jqTxt(%1)").arg(place.index));
        b->setCaption(place.caption);
        if (place.number) {
            b->Setup()->setDataType(EditTextRules::TypeDouble);
            b->Setup()->setJudgeType(TextBoxSetup::JudgeByType);
            b->Setup()->setDomain(*place.number);
            b->setAlignment(1);
        }
        b->Setup()->setCaptionWidth(1000);
        // Row 2 in column 1, for example, stands at x = 20 + 300 = 320 and y = 60 + 2 * 36 = 132.
        b->setGeometry(BoxLeft + place.column * ColumnStep, BoxTop + place.row * RowStep, BoxWidth, BoxHeight);
        lastRow = std::max(lastRow, place.row);
        if (place.index != CardBox) {
            // Date, amount and subclass boxes get an empty column name here; showRecord() and
            // showAmounts() fill them.
            Field field{b, columnOf(place.index)};
            if (const QString kept = ledgerColumnOf(place.index); !kept.isEmpty())
                field.keptIn(kept);
            addField(field);
            continue;
        }
        // The card is looked up among the usable member cards; its value is the member's partner.
        addField({b, columnOf(CardBox), QStringLiteral("往来ID"), Field::Optional, Field::OwnLookup});
        // The connection must be direct: `value` and `display` point to variables of the emitter,
        // which reads them once the signal returns. A queued call would come too late and write
        // through dead pointers.
        connect(b, &jqTxt_S::ValidateText, this,
                [this](int, const QString& text, const QString&, const QString&, QVariant* value, QString* display) {
                    cardTyped(text, value, display);
                },
                Qt::DirectConnection);
        setFirstBox(b);
    }

    // The stamp and the filter label go below the lowest box. With a last row of 3, bottom is 60 +
    // 4 * 36 + 8 = 212 and the form becomes 212 + 56 = 268 high.
    const int bottom = BoxTop + (lastRow + 1) * RowStep + 8;
    m_labSucceed = new QLabel(QStringLiteral("已审核"), this);
    m_labSucceed->setObjectName(QStringLiteral("Lab_Succeed"));
    QFont stamp = m_labSucceed->font();
    stamp.setPointSize(stamp.pointSize() + 8);
    stamp.setBold(true);
    m_labSucceed->setFont(stamp);
    m_labSucceed->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_labSucceed->setGeometry(BoxLeft + ColumnStep + 160, bottom, 120, 36);
    m_labSucceed->hide();

    m_labFilter = new QLabel(QStringLiteral("过滤中"), this);
    m_labFilter->setObjectName(QStringLiteral("LabFilter"));
    m_labFilter->setStyleSheet(QStringLiteral("color: #0000c0;"));
    m_labFilter->setGeometry(BoxLeft, bottom + 8, 80, 20);
    m_labFilter->hide();

    resize(width(), bottom + 56);
}

qint64 MemberLedgerForm::partnerId() const
{
    // The box displays the card number, but its value is the partner's id.
    return ValueConverter::ToLong(box(CardBox)->Value());
}

int MemberLedgerForm::currentPeriod() const
{
    return system() ? system()->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod() : 0;
}

void MemberLedgerForm::refuse(const QString& text, jqTxt_S* focusBox)
{
    // Qualified because this two-argument refuse() hides the base class's; audit() calls the base
    // one directly to give its own title.
    CardForm::refuse(text, focusBox, Hint);
}

bool MemberLedgerForm::initCard()
{
    if (!initAccounts()) {
        bool unload = true;
        // The flag is a local variable, so a receiver must use the pointer during the emit and not
        // keep it.
        emit UnLoad(&unload);
        return false;
    }
    QString error;
    // The database error is tested before the empty account, so that a failed read is not reported
    // as an option nobody has set.
    m_account = MemberData::numericProgramOption(*database(), progId(), m_accountOption, &error);
    if (!error.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("Init::") + error);
        return false;
    }
    if (m_account.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("对应科目没有指定，请在系统对象中修改！"), DialogService::Information,
                              QStringLiteral("提示："));
        return false;
    }
    // The card has no picker: its number is typed, and judged by finding the card.
    TextBoxSetup* card = box(CardBox)->Setup();
    card->setHelpType(TextBoxSetup::NoHelp);
    card->setHelpFlag(false);
    card->setHelpMenuFlag(false);
    // The typed number is judged by the ValidateText handler connected in buildForm(), which ends
    // in cardTyped().
    card->setJudgeType(TextBoxSetup::JudgeByEvent);
    card->setErrorMessage(box(CardBox)->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    jqTxt_S* date = box(DateBox);
    date->Setup()->setHelpType(TextBoxSetup::DateHelp);
    date->Setup()->setHelpFlag(true);
    date->Setup()->setDataType(EditTextRules::TypeDate);
    date->Setup()->setFormat(QStringLiteral("yyyy-mm-dd"));
    return true;
}

// The program's rows of the member account within the window of periods; opened for a document,
// only that one until the card first moves, whatever its period.
SqlCondition MemberLedgerForm::recordSet() const
{
    SqlCondition set;
    set.text = QStringLiteral("progid = :gd_prog");
    // gd_account does not occur in this condition; it is the placeholder inside the model's select
    // and travels along with the condition's values.
    set.values = {{QStringLiteral("gd_prog"), progId()}, {QStringLiteral("gd_account"), m_account}};
    // The period test is left out here, so a document opened by its id is found even outside the
    // window. moving() renews m_requested.
    if (m_requested > 0) {
        set.text += QStringLiteral(" AND i_ID = :gd_requested");
        set.values.insert(QStringLiteral("gd_requested"), m_requested);
        return set;
    }
    const int period = ValueConverter::ToLong(system()->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
    const int months = ValueConverter::ToLong(system()->Setting(QStringLiteral("befmonth"), QStringLiteral("system")).Value());
    // Both ends of the window belong to it.
    set.text += QStringLiteral(" AND iperiod <= :gd_period AND iperiod >= :gd_first");
    set.values.insert(QStringLiteral("gd_period"), period);
    set.values.insert(QStringLiteral("gd_first"), PeriodBack(period, months));
    return set;
}

void MemberLedgerForm::cardTyped(const QString& text, QVariant* value, QString* display)
{
    // Marked before the lookup, so that a number without a usable card also counts as a change.
    markDirty();
    if (!database())
        return;
    // *value and *display are written just for a usable card; otherwise they go back as they came
    // in.
    const MemberData::Card card = MemberData::cardByNumber(*database(), text.trimmed());
    if (!card.found)
        return;
    *value = QString::number(card.partnerId);
    *display = card.cardNumber;
    takeMember(card);
}

void MemberLedgerForm::takeMember(const MemberData::Card& card)
{
    box(NameBox)->setText(card.memberName);
    // Set before cardChosen(), so that a subclass reading memberId() there gets the new member.
    m_memberId = card.memberId;
    cardChosen(card.partnerId);
}

void MemberLedgerForm::showRecord(const Recordset& rs)
{
    m_memberId = ValueConverter::ToLong(rs.Fields(QStringLiteral("会员ID")));
    box(DateBox)->setText(RecordHelper::DateText(rs.Fields(QStringLiteral("dbill_date"))));
    showAmounts(rs);
    // The stamp follows the same rule as storedAudited(): the document is audited when ibook is 1.
    setAuditedShown(ValueConverter::ToDouble(rs.Fields(QStringLiteral("ibook"))) == 1);
}

void MemberLedgerForm::clearRecord()
{
    // Keeps the member and the stamp of the document shown before from passing to an empty card.
    m_memberId = 0;
    setAuditedShown(false);
}

void MemberLedgerForm::newStarted(bool)
{
    // The date comes from the login, not from the workstation's clock.
    box(DateBox)->setText(system()->AppInfo()->LoginDate().toString(QStringLiteral("yyyy-MM-dd")));
    box(MakerBox)->setText(system()->AppInfo()->UserName());
    // Taken for a copied document as well; 0 means that no partner was handed in.
    const qint64 handed = takeHandedPartner();
    if (handed == 0)
        return;
    const MemberData::Card card = MemberData::cardOfPartner(*database(), handed);
    // A partner without a usable card leaves the card box empty, so that the save asks for one.
    if (!card.found)
        return;
    // Does by hand what cardTyped() does through its out parameters: the value is what canSave()
    // tests and partnerId() returns, the text is what the user sees.
    box(CardBox)->setValue(QString::number(card.partnerId));
    box(CardBox)->setText(card.cardNumber);
    takeMember(card);
}

// The rows of an audited document are posted; they change only after the audit is cancelled.
bool MemberLedgerForm::canEdit()
{
    // Asks the stored row, not the stamp, so an audit made at another workstation since the
    // document was shown is noticed.
    if (!storedAudited())
        return true;
    refuse(QStringLiteral("单据已审核，不能修改！"));
    return false;
}

bool MemberLedgerForm::canSave()
{
    jqTxt_S* card = box(CardBox);
    // Tests the value behind the box and not its text, so a typed number that led to no card does
    // not pass by being visible.
    if (ValueConverter::ToId(card->Value()) == 0) {
        refuse(card->Caption().trimmed() + QStringLiteral("为空，请选择"), card);
        return false;
    }
    jqTxt_S* date = box(DateBox);
    if (date->Text().trimmed().isEmpty()) {
        refuse(date->Caption().trimmed() + QStringLiteral("为空，请选择"), date);
        return false;
    }
    // The subclass is asked after card and date, so its checks can rely on both being filled.
    if (!canSaveAmounts())
        return false;
    // A new document has id 0 and no stored row to be audited. An existing one is tested again,
    // because it may have been audited while it was being edited.
    return currentId() == 0 || canEdit();
}

void MemberLedgerForm::saveFailed(const SaveFailure& failure)
{
    DialogService::MsgBox(QStringLiteral("保存时发生错误，原因:") + failure.text, DialogService::Exclamation, Hint);
}

bool MemberLedgerForm::canDelete()
{
    bool readOk = true;
    // storedAudited() returns false for a failed read as well as for an unaudited row; readOk
    // tells the two apart, so that a failed read stops the deletion.
    const bool audited = storedAudited(&readOk);
    if (!readOk) {
        fail(QStringLiteral("DeleteData"), database()->Errors().Description());
        return false;
    }
    if (audited) {
        refuse(QStringLiteral("单据已审核，不能删除！"));
        return false;
    }
    return true;
}

void MemberLedgerForm::deleteFailed(const QString& text, int)
{
    fail(QStringLiteral("DeleteData"), text);
}

void MemberLedgerForm::filterChanged(bool active)
{
    m_labFilter->setVisible(active);
}

void MemberLedgerForm::popupRequested(const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c)
{
    QVariant result;
    system()->ShowPopup(v.toString(), a, b, c, -1, result);
}

void MemberLedgerForm::setAuditedShown(bool audited)
{
    // The label's hidden flag doubles as the audited state that CheckStatus() reports.
    m_labSucceed->setHidden(!audited);
}

bool MemberLedgerForm::storedAudited(bool* ok)
{
    Database* db = database();
    if (!db || currentId() == 0) {
        // With a database but no document the answer "not audited" is a valid one, so *ok is true;
        // without a database it is false.
        if (ok)
            *ok = db != nullptr;
        return false;
    }
    const QVariant book = db->Command(QStringLiteral("select ibook from gl_accvouch where i_id=:id"))
                              .bind(QStringLiteral("id"), currentId())
                              .Scalar();
    // Read straight after the query, before another statement can change the error list.
    if (ok)
        *ok = db->Errors().isEmpty();
    return ValueConverter::ToDouble(book) == 1;
}

// The member's row is held before it is tested: a cancellation of the membership at another
// workstation either ends first and the audit is refused, or waits until the audit is posted and
// writes what it posted off with the rest. Refusals are shown once the transaction is rolled back,
// never while it holds the rows.
bool MemberLedgerForm::audit(bool undo)
{
    Database* db = database();
    if (!db || currentId() == 0)
        return false;
    QString error;
    Refusal refusal;
    bool done = false;
    {
        // The inner block ends the guard's life before a message is shown: leaving it without a
        // commit rolls back, so no rows stay held while a message box waits for the user.
        TransactionGuard transaction(*db);
        if (!transaction.active())
            error = db->Errors().Description();
        else
            done = testAudit(undo, &refusal, &error) && refusal.text.isEmpty() && checkLines(undo, &error);
        // A commit that fails is handled like a failed test: `done` goes back to false and the
        // database's reason is reported below.
        if (done && !transaction.commit()) {
            done = false;
            error = db->Errors().Description();
        }
    }
    // Tested before `done`, because a refusal also leaves `done` false but has its own text, title
    // and box to focus.
    if (!refusal.text.isEmpty()) {
        CardForm::refuse(refusal.text, refusal.focus, refusal.title);
        return false;
    }
    if (!done) {
        if (!error.isEmpty())
            emit ErrMessage(error, LogLevelError, masterFormsTitle());
        return false;
    }
    setAuditedShown(!undo);
    // The auditor's name is read back from the rows.
    readAfterCommit([this] { return readBack(currentId()); });
    // The posting is already committed, so the result is true whatever the reading back gives.
    return true;
}

bool MemberLedgerForm::testAudit(bool undo, Refusal* refusal, QString* error)
{
    bool usable = false;
    // There are three outcomes: false for a failed read with the reason in *error, true with a
    // refusal text when the audit must not go on, and true without one when it may. The lock comes
    // first, so that the tests after it see a member row that no longer changes.
    if (!MemberData::lockMember(*database(), m_memberId, &usable, error))
        return false;
    // A member who is no longer usable blocks the unaudit as well as the audit.
    if (!usable) {
        refusal->text = undo ? QStringLiteral("当前会员已失效，不能反审核操作！") : QStringLiteral("当前会员已失效，不能审核操作！");
        refusal->title = QStringLiteral("提示：");
        return true;
    }
    // An unaudit skips testCheck(), so a subclass's tests, such as those of the points exchange,
    // apply to audits alone.
    return undo || testCheck(refusal, error);
}

bool MemberLedgerForm::CheckStatus(const QString&)
{
    // isHidden() tells what was set on the label itself; isVisible() would also be false while the
    // form around it is not shown.
    return !m_labSucceed->isHidden();
}

QString MemberLedgerForm::Attributes(const QString& psName)
{
    return psName == QLatin1String("98") ? QStringLiteral("check") : QString();
}

void MemberLedgerForm::resizeEvent(QResizeEvent* event)
{
    CardForm::resizeEvent(event);
    // Before the constructor has recorded the layout there are no design places to scale from.
    if (m_laidOut)
        ScaleControlLayout(this);
}

#include "moc_MemberLedgerForm.cpp"
