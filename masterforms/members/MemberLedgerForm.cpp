#include "MemberLedgerForm.h"

#include "AppInfo.h"
#include "ControlLayout.h"
#include "CodeRoutines.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FindCriteria.h"
#include "FindFields.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "RecordHelper.h"
#include "MasterFormsTitle.h"
#include "MemberData.h"
#include "ParameterCollection.h"
#include "ShadowLabel.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

constexpr int TypeNumber = 5;
constexpr int TypeDate = 7;

// Geometry of the design, in pixels (15 twips each).
constexpr int BoxLeft = 20;
constexpr int BoxTop = 60;
constexpr int BoxWidth = 270;
constexpr int BoxHeight = 24;
constexpr int ColumnStep = 300;
constexpr int RowStep = 36;

} // namespace

MemberLedgerForm::MemberLedgerForm(const QString& formName, const QString& title, const QString& accountOption,
                                   const QList<BoxPlace>& boxes, QWidget* parent)
    : QWidget(parent), m_formName(formName), m_accountOption(accountOption)
{
    paintOwnBackground(this);
    declareFindFields(this, {{"ino_id", "凭证号", "number"}, {"dbill_date", "日期", "date"},
                             {"会员卡号", "会员卡号", "text"}, {"会员姓名", "会员姓名", "text"},
                             {"cdigest", "摘要", "text"}});
    buildForm(title, boxes);
    SetEditable(false);
    RecordControlLayout(this);
    m_laidOut = true;
}

MemberLedgerForm::~MemberLedgerForm() = default;

void MemberLedgerForm::buildForm(const QString& title, const QList<BoxPlace>& boxes)
{
    resize(ColumnStep * 2 + BoxLeft * 2, 340);

    m_title = new ShadowLabel(this);
    m_title->setObjectName(QStringLiteral("lbl"));
    m_title->setCaption(title);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->move(BoxLeft, 12);

    m_lblRecord = new QLabel(QStringLiteral("记录：0/0"), this);
    m_lblRecord->setObjectName(QStringLiteral("lblRecord"));
    m_lblRecord->setGeometry(BoxLeft + ColumnStep + 120, 24, 160, 20);

    int lastRow = 0;
    for (const BoxPlace& place : boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(place.index));
        box->setCaption(place.caption);
        if (place.number) {
            box->Setup()->setDataType(TypeNumber);
            box->Setup()->setJudgeType(TextBoxSetup::JudgeByType);
            box->setAlignment(1);
        }
        box->Setup()->setCaptionWidth(1000);
        box->setGeometry(BoxLeft + place.column * ColumnStep, BoxTop + place.row * RowStep, BoxWidth, BoxHeight);
        while (m_boxes.size() <= place.index)
            m_boxes.append(nullptr);
        m_boxes[place.index] = box;
        connectBox(box);
        lastRow = std::max(lastRow, place.row);
    }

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

void MemberLedgerForm::connectBox(jqTxt_S* box)
{
    connect(box, &jqTxt_S::TextChanged, this, [this](int) {
        if (!m_showing)
            m_dirty = true;
    });
    connect(box, &jqTxt_S::ValidateText, this, &MemberLedgerForm::onValidateText, Qt::DirectConnection);
    connect(box, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
        if (!m_system)
            return;
        QVariant result;
        m_system->ShowPopup(v.toString(), a, b, c, -1, result);
        m_dirty = true;
    });
}

jqTxt_S* MemberLedgerForm::box(int index) const
{
    return index >= 0 && index < m_boxes.size() ? m_boxes.at(index) : nullptr;
}

Database* MemberLedgerForm::database() const
{
    return m_system ? m_system->Database() : nullptr;
}

qint64 MemberLedgerForm::partnerId() const
{
    return ValueConverter::ToLong(box(CardBox)->Value());
}

int MemberLedgerForm::currentPeriod() const
{
    return m_system ? m_system->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod() : 0;
}

QList<int> MemberLedgerForm::readOnlyBoxes() const
{
    return {NameBox, MakerBox, AuditorBox};
}

void MemberLedgerForm::fail(const QString& step, const QString& description)
{
    emit ErrMessage(m_formName + QStringLiteral("-->") + step + QStringLiteral("::") + description, 8,
                    masterFormsTitle());
}

void MemberLedgerForm::refuse(const QString& text, jqTxt_S* focusBox, const QString& title)
{
    DialogService::MsgBox(text, DialogService::Information, title);
    if (focusBox)
        focusBox->setFocus();
}

bool MemberLedgerForm::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    m_progId = plCzID;
    m_requestedId = plID;
    m_system = pcSystem;
    Database* db = database();
    if (!db) {
        DialogService::MsgBox(QStringLiteral("Init::没有数据库连接"));
        return false;
    }
    m_recordHelper.Init(db);

    if (!initAccounts()) {
        bool unload = true;
        emit UnLoad(&unload);
        return false;
    }

    QString error;
    m_account = MemberData::numericProgramOption(*db, m_progId, m_accountOption, &error);
    if (!error.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("Init::") + error);
        return false;
    }
    if (m_account.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("对应科目没有指定，请在系统对象中修改！"), DialogService::Information,
                              QStringLiteral("提示："));
        return false;
    }
    InitTextBoxes();
    return true;
}

void MemberLedgerForm::InitTextBoxes()
{
    jqTxt_S* card = box(CardBox);
    card->Setup()->setJudgeType(TextBoxSetup::JudgeByEvent);
    card->Setup()->setErrorMessage(card->Caption().trimmed() + QStringLiteral("输入有误,请重新输入！"));
    jqTxt_S* date = box(DateBox);
    date->Setup()->setHelpType(TextBoxSetup::DateHelp);
    date->Setup()->setHelpFlag(true);
    date->Setup()->setDataType(TypeDate);
    date->Setup()->setFormat(QStringLiteral("yyyy-mm-dd"));
}

bool MemberLedgerForm::Clear()
{
    m_system = nullptr;
    m_recordHelper.Init(nullptr);
    return false;
}

void MemberLedgerForm::onValidateText(int index, const QString& text, const QString& text2, const QString& text3,
                                      QVariant* value, QString* display)
{
    m_dirty = true;
    Database* db = database();
    if (!db)
        return;
    if (index != CardBox) {
        jqTxt_S* b = box(index);
        QString shown = *display;
        m_system->LookupText(text, text2, text3, b ? b->Text() : QString(), *value, shown);
        *display = shown;
        return;
    }
    const MemberData::Card card = MemberData::cardByNumber(*db, text.trimmed());
    if (!card.found)
        return;
    *value = QString::number(card.partnerId);
    *display = card.cardNumber;
    box(NameBox)->setText(card.memberName);
    m_memberId = card.memberId;
    cardChosen(card.partnerId);
}

bool MemberLedgerForm::FileNew()
{
    SetEditable(true);
    ClearFields();
    QScopedValueRollback<bool> showing(m_showing, true);
    if (m_system) {
        box(DateBox)->setText(m_system->AppInfo()->LoginDate().toString(QStringLiteral("yyyy-MM-dd")));
        box(MakerBox)->setText(m_system->AppInfo()->UserName());
    }
    const qint64 handed = takeHandedPartner();
    if (handed != 0 && database()) {
        const MemberData::Card card = MemberData::cardOfPartner(*database(), handed);
        // A partner without a usable card leaves the card box empty, so that the save asks for one.
        if (card.found) {
            box(CardBox)->setValue(QString::number(card.partnerId));
            box(CardBox)->setText(card.cardNumber);
            box(NameBox)->setText(card.memberName);
            m_memberId = card.memberId;
            cardChosen(card.partnerId);
        }
    }
    m_lblRecord->setText(QStringLiteral("新建记录..."));
    m_dirty = false;
    emit Message(QStringLiteral("正在新建单据中..."));
    box(CardBox)->setFocus();
    return true;
}

bool MemberLedgerForm::FileEdit()
{
    if (m_currentId == 0) {
        refuse(QStringLiteral("没有具体的单据数据，不能编辑! "));
        return false;
    }
    // The rows of an audited document are posted; they change only after the audit is cancelled.
    if (storedAudited()) {
        refuse(QStringLiteral("单据已审核，不能修改！"));
        return false;
    }
    SetEditable(true);
    m_dirty = false;
    emit Message(QStringLiteral("正在修改单据中..."));
    return true;
}

bool MemberLedgerForm::FileCancel()
{
    if (!FindData(QStringLiteral("i_ID = :gd_shown"), {{QStringLiteral("gd_shown"), m_lastShownId}}, false))
        return false;
    SetEditable(false);
    m_dirty = false;
    emit Message(QString());
    return true;
}

void MemberLedgerForm::ClearFields()
{
    QScopedValueRollback<bool> showing(m_showing, true);
    m_lastShownId = m_currentId;
    m_currentId = 0;
    m_memberId = 0;
    m_requestedId = 0;
    clearLineIds();
    for (jqTxt_S* b : m_boxes) {
        if (!b)
            continue;
        b->setValue(0);
        b->setText(QString());
    }
    setAuditedShown(false);
    m_lblRecord->setText(QStringLiteral("记录：0/0"));
}

void MemberLedgerForm::SetEditable(bool flag)
{
    for (jqTxt_S* b : m_boxes) {
        if (b)
            b->setEnabled(flag);
    }
    for (int index : readOnlyBoxes()) {
        if (jqTxt_S* b = box(index))
            b->setLocked(true);
    }
}

bool MemberLedgerForm::IsCanSave()
{
    for (jqTxt_S* b : m_boxes) {
        if (b && b->IsActive() && !b->IsValid())
            return false;
    }
    jqTxt_S* card = box(CardBox);
    if (ValueConverter::ToDouble(card->Value()) == 0) {
        refuse(card->Caption().trimmed() + QStringLiteral("为空，请选择"), card);
        return false;
    }
    jqTxt_S* date = box(DateBox);
    if (date->Text().trimmed().isEmpty()) {
        refuse(date->Caption().trimmed() + QStringLiteral("为空，请选择"), date);
        return false;
    }
    return canSaveAmounts();
}

bool MemberLedgerForm::FileSave()
{
    if (!IsCanSave())
        return false;
    Database* db = database();
    if (!db)
        return false;
    if (m_currentId != 0 && storedAudited()) {
        refuse(QStringLiteral("单据已审核，不能修改！"));
        return false;
    }

    const qint64 idBefore = m_currentId;
    saveLineIds();
    QString error;
    {
        TransactionGuard transaction(*db);
        bool written = transaction.active() && writeLines(&error);
        if (written && !transaction.commit()) {
            written = false;
            error = db->Errors().Description();
        }
        if (!written) {
            if (error.isEmpty())
                error = db->Errors().Description();
            transaction.rollback();
            m_currentId = idBefore;
            restoreLineIds();
            DialogService::MsgBox(QStringLiteral("保存时发生错误，原因:") + error, DialogService::Exclamation,
                                  QStringLiteral("提示:"));
            return false;
        }
    }

    m_requestedId = 0;
    if (!FindData(QStringLiteral("i_ID = :gd_saved"), {{QStringLiteral("gd_saved"), m_currentId}}, false))
        return false;
    SetEditable(false);
    m_dirty = false;
    return true;
}

QString MemberLedgerForm::baseQuery() const
{
    return QStringLiteral("select A.*,D.会员名称 as 会员姓名,D.会员卡号,C.往来ID,D.会员ID"
                          " from (gl_accvouch A left join pdmwldw C on A.icus_id=C.往来ID)"
                          " left join pdmhy D on A.iperson_id=D.会员ID"
                          " where A.isignseq>0 and A.ccode=:gd_account");
}

bool MemberLedgerForm::LoadData(int direction)
{
    Database* db = database();
    if (!db)
        return false;

    QString condition = QStringLiteral("progid = :gd_prog");
    QVariantMap values{{QStringLiteral("gd_prog"), m_progId}, {QStringLiteral("gd_account"), m_account}};
    if (m_requestedId == 0) {
        const int period = ValueConverter::ToLong(m_system->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
        const int months = ValueConverter::ToLong(m_system->Setting(QStringLiteral("befmonth"), QStringLiteral("system")).Value());
        condition += QStringLiteral(" AND iperiod <= :gd_period AND iperiod >= :gd_first");
        values.insert(QStringLiteral("gd_period"), period);
        values.insert(QStringLiteral("gd_first"), PeriodBack(period, months));
    } else {
        condition += QStringLiteral(" AND i_ID = :gd_requested");
        values.insert(QStringLiteral("gd_requested"), m_requestedId);
    }
    if (!m_filterCondition.isEmpty()) {
        condition += QStringLiteral(" AND (") + m_filterCondition + QStringLiteral(")");
        for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it)
            values.insert(it.key(), it.value());
        m_labFilter->show();
    } else {
        m_labFilter->hide();
    }
    m_navCondition = condition;
    m_navValues = values;

    QString position;
    Recordset rs;
    RecordHelper records(db);
    const QVariant result = records.MoveRecord(position, rs, baseQuery(), m_navCondition, m_navValues, direction,
                                               m_currentId, QStringLiteral("i_ID"));
    if (!showResult(result, rs, position, false))
        return false;
    m_dirty = false;
    update();
    emit FormRefreshed(nullptr);
    return true;
}

bool MemberLedgerForm::FindData(const QString& condition, const QVariantMap& values, bool keepWhenMissing)
{
    Database* db = database();
    if (!db)
        return false;
    QVariantMap bound = m_navValues;
    bound.insert(QStringLiteral("gd_prog"), m_progId);
    bound.insert(QStringLiteral("gd_account"), m_account);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bound.insert(it.key(), it.value());
    QString navigation = m_navCondition;
    if (navigation.isEmpty())
        navigation = QStringLiteral("progid = :gd_prog");

    QString position;
    Recordset rs;
    RecordHelper records(db);
    const QVariant result = records.FindRecord(position, rs, baseQuery(), navigation, condition, bound,
                                               QStringLiteral("i_ID"));
    return showResult(result, rs, position, keepWhenMissing);
}

bool MemberLedgerForm::showResult(const QVariant& result, Recordset& rs, const QString& position, bool keepWhenMissing)
{
    bool done = true;
    if (result.isNull()) {
        if (!keepWhenMissing)
            ClearFields();
    } else if (!result.toString().isEmpty()) {
        // The navigator's reason goes out as it stands; nothing was shown, so the move fails.
        emit ErrMessage(result.toString(), 8, masterFormsTitle());
        done = false;
    } else {
        ClearFields();
        if (!rs.IsEmpty())
            ShowRecord(rs, position);
    }
    rs.Close();
    if (Database* db = database())
        db->ReleaseConnection();
    return done;
}

void MemberLedgerForm::ShowRecord(const Recordset& rs, const QString& position)
{
    QScopedValueRollback<bool> showing(m_showing, true);
    m_currentId = ValueConverter::ToLong(rs.Fields(QStringLiteral("i_ID")));
    m_lastShownId = m_currentId;
    m_memberId = ValueConverter::ToLong(rs.Fields(QStringLiteral("会员ID")));
    box(CardBox)->setValue(ValueConverter::ToLong(rs.Fields(QStringLiteral("往来ID"))));
    box(CardBox)->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("会员卡号"))));
    box(NameBox)->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("会员姓名"))));
    box(DateBox)->setText(RecordHelper::DateText(rs.Fields(QStringLiteral("dbill_date"))));
    showAmounts(rs);
    box(DigestBox)->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("cdigest"))));
    box(MakerBox)->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("cbill"))));
    box(AuditorBox)->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("cbook"))));
    m_lblRecord->setText(QStringLiteral("记录：") + (position.isEmpty() ? QStringLiteral("0/0") : position));
    setAuditedShown(ValueConverter::ToDouble(rs.Fields(QStringLiteral("ibook"))) == 1);
}

void MemberLedgerForm::setAuditedShown(bool audited)
{
    m_labSucceed->setHidden(!audited);
}

bool MemberLedgerForm::storedAudited(bool* ok)
{
    Database* db = database();
    if (!db || m_currentId == 0) {
        if (ok)
            *ok = db != nullptr;
        return false;
    }
    const QVariant book = db->Command(QStringLiteral("select ibook from gl_accvouch where i_id=:id"))
                              .bind(QStringLiteral("id"), m_currentId)
                              .Scalar();
    if (ok)
        *ok = db->Errors().isEmpty();
    return ValueConverter::ToDouble(book) == 1;
}

bool MemberLedgerForm::Find(const QVariant& pvData)
{
    if (pvData.isNull() || !pvData.isValid() || !database())
        return false;
    const SqlCondition condition =
        FindCriteria::condition(pvData, FindCriteria::FindKind, database()->dialect(), QStringLiteral("gd_find"));
    if (!condition.isValid()) {
        fail(QStringLiteral("FindData"), condition.error);
        return false;
    }
    m_findCondition = condition.text;
    m_findValues = condition.values;
    FindData(m_findCondition, m_findValues, false);
    return false;
}

bool MemberLedgerForm::FindNext()
{
    if (m_findCondition.isEmpty())
        return false;
    QVariantMap values = m_findValues;
    values.insert(QStringLiteral("gd_after"), m_currentId);
    FindData(QStringLiteral("(") + m_findCondition + QStringLiteral(") AND i_ID > :gd_after"), values, true);
    return false;
}

bool MemberLedgerForm::Filter(const QVariant& pvData)
{
    if (pvData.isNull() || !pvData.isValid() || !database())
        return false;
    const SqlCondition condition =
        FindCriteria::condition(pvData, FindCriteria::FilterKind, database()->dialect(), QStringLiteral("gd_filter"));
    if (!condition.isValid()) {
        fail(QStringLiteral("LoadData"), condition.error);
        return false;
    }
    m_filterCondition = condition.text;
    m_filterValues = condition.values;
    LoadData(RecordHelper::Last);
    return false;
}

bool MemberLedgerForm::FileDelete()
{
    Database* db = database();
    if (!db)
        return false;
    if (m_currentId == 0) {
        refuse(QStringLiteral("没有可删除的记录!"));
        return false;
    }
    bool readOk = true;
    const bool audited = storedAudited(&readOk);
    if (!readOk) {
        fail(QStringLiteral("DeleteData"), db->Errors().Description());
        return false;
    }
    if (audited) {
        refuse(QStringLiteral("单据已审核，不能删除！"));
        return false;
    }
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:"), DialogService::YesNo + DialogService::Question,
                              QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;

    QString error;
    TransactionGuard transaction(*db);
    bool deleted = transaction.active() && deleteLines(&error);
    if (deleted && !transaction.commit()) {
        deleted = false;
        error = db->Errors().Description();
    }
    if (!deleted) {
        transaction.rollback();
        fail(QStringLiteral("DeleteData"), error.isEmpty() ? db->Errors().Description() : error);
        return false;
    }
    LoadData(RecordHelper::Next);
    return true;
}

bool MemberLedgerForm::Check(CheckParameters*)
{
    return audit(false);
}

bool MemberLedgerForm::UnCheck(CheckParameters*)
{
    return audit(true);
}

bool MemberLedgerForm::audit(bool undo)
{
    Database* db = database();
    if (!db || m_currentId == 0)
        return false;
    if (!MemberData::memberUsable(*db, m_memberId)) {
        DialogService::MsgBox(undo ? QStringLiteral("当前会员已失效，不能反审核操作！")
                                   : QStringLiteral("当前会员已失效，不能审核操作！"),
                              DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    if (!undo && !canCheck())
        return false;

    QString error;
    TransactionGuard transaction(*db);
    bool done = transaction.active() && checkLines(undo, &error);
    if (done && !transaction.commit()) {
        done = false;
        error = db->Errors().Description();
    }
    if (!done) {
        transaction.rollback();
        if (!error.isEmpty())
            emit ErrMessage(error, 8, masterFormsTitle());
        return false;
    }
    setAuditedShown(!undo);
    // The auditor's name is read back from the rows.
    FindData(QStringLiteral("i_ID = :gd_checked"), {{QStringLiteral("gd_checked"), m_currentId}}, true);
    return true;
}

bool MemberLedgerForm::DoPrint(bool)
{
    const QString folder = m_system ? m_system->AppInfo()->AppPath() + QStringLiteral("/selfPrint") : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    m_printName = folder + QLatin1Char('/') + QString::number(m_progId) + QStringLiteral(".txt");
    return false;
}

bool MemberLedgerForm::DoSetStatus(const QString& psStatusName, bool)
{
    if (psStatusName.compare(QStringLiteral("change"), Qt::CaseInsensitive) == 0)
        return FindData(QStringLiteral("i_ID = :gd_changed"), {{QStringLiteral("gd_changed"), m_currentId}}, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit Message(QStringLiteral("数据正在切换状态"));
    SetEditable(false);
    const bool done = LoadData(RecordHelper::Last);
    emit Message(QString());
    QApplication::restoreOverrideCursor();
    return done;
}

bool MemberLedgerForm::CheckStatus(const QString&)
{
    return !m_labSucceed->isHidden();
}

QString MemberLedgerForm::Attributes(const QString& psName)
{
    return psName == QLatin1String("98") ? QStringLiteral("check") : QString();
}

QString MemberLedgerForm::layoutFile() const
{
    return GetLayoutFileName(m_formName + QString::number(m_progId), m_system);
}

void MemberLedgerForm::DoGetFormStatus()
{
    RestoreCardGridWidths(layoutFile(), this);
}

void MemberLedgerForm::DoSaveFormStatus()
{
    SaveCardGridWidths(layoutFile(), this);
}

QWidgetList MemberLedgerForm::Controls()
{
    return FormControls(this);
}

void MemberLedgerForm::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS)
        return;
    applyBackColor(this, RHS);
    takeParameter(RHS);
}

void MemberLedgerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_laidOut)
        ScaleControlLayout(this);
}
