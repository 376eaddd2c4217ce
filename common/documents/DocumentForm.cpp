#include "DocumentForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include "AppInfo.h"
#include "CodeRoutines.h"
#include "Database.h"
#include "DialogService.h"
#include "DocumentPeriod.h"
#include "DocumentPrint.h"
#include "ErrorInfo.h"
#include "FormMessage.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "RowWriter.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TransactionGuard.h"
#include "UiHelper.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

namespace {

const QString GoneText = QStringLiteral("该单据已经不存在，请刷新单据");
const QString AloneText = QStringLiteral("记录：1/1");

CardForm::Model cardModel(const DocumentModel& document)
{
    CardForm::Model card;
    card.table = document.headerTable;
    card.keyColumn = document.keyColumn;
    card.select = document.select;
    card.countTable = document.countTable;
    card.formTitle = document.formTitle;
    card.libraryTitle = document.formTitle;
    card.layoutName = document.layoutName;
    card.noRecordToEdit = document.noDocumentToEdit;
    card.noRecordTitle = document.noDocumentTitle;
    card.lookupErrorText = QStringLiteral("输入有误，请重新输入！");
    card.versionColumn = document.versionColumn;
    card.changedText = QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？");
    card.goneText = GoneText;
    card.staleTitle = DocumentForm::operationTitle();
    return card;
}

QString lineOwner(const DocumentModel& document)
{
    return document.lineOwnerColumn.isEmpty() ? document.keyColumn : document.lineOwnerColumn;
}

QString placeholders(const QString& stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":%1%2").arg(stem).arg(i);
    return names.join(QLatin1Char(','));
}

} // namespace

DocumentForm::DocumentForm(const DocumentModel& model, QWidget* parent)
    : CardForm(cardModel(model), parent), m_document(model)
{
}

DocumentForm::~DocumentForm() = default;

void DocumentForm::setStateMarks(QLabel* audited, QLabel* voided)
{
    m_auditedMark = audited;
    m_voidMark = voided;
    showMarks(false, false);
}

void DocumentForm::showMarks(bool audited, bool voided)
{
    m_auditedShown = audited;
    m_voidShown = voided;
    if (m_auditedMark)
        m_auditedMark->setVisible(audited);
    if (m_voidMark)
        m_voidMark->setVisible(voided);
}

QDate DocumentForm::workDate() const
{
    const QDate login = system() ? system()->AppInfo()->LoginDate() : QDate();
    return login.isValid() ? login : QDate::currentDate();
}

QString DocumentForm::userName() const
{
    return system() ? system()->AppInfo()->UserName() : QString();
}

QDate DocumentForm::dateOf(const jqTxt_S* box)
{
    const QString text = trimmedText(box);
    return text.isEmpty() ? QDate() : ValueConverter::toDateTime(text).date();
}

// --- start and end ----------------------------------------------------------------------------

bool DocumentForm::Init(SystemObject* pcSystem, int plCzID, int plID)
{
    // The document asked for is loaded by the first Refresh; navigation then moves over the
    // program's documents (recordSet says which), so the card is not opened for one record.
    m_toLoad = plID;
    m_given = plID;
    m_changed = false;
    return CardForm::Init(pcSystem, plCzID, 0);
}

bool DocumentForm::initCard()
{
    QString error;
    if (!readDocumentProgram(*database(), progId(), m_document.sisters, &m_program, &error)) {
        DialogService::MsgBox(QStringLiteral("初始化错误,原因:") + error, DialogService::Exclamation,
                              QStringLiteral("提示:"));
        return false;
    }
    if (m_document.auditPeriodGate == AuditPeriodGate::PeriodAtStart)
        m_periodAtStart = settingPeriodOf(system());
    return initDocument();
}

bool DocumentForm::Clear()
{
    emit Message(QString());
    // A list that opened the form reloads once it is closed after a change.
    if (m_document.tellsOpenerOnClose && m_changed && system())
        emit SendMessage(m_opener, FormMessageDocument, QString::number(currentId()), DocumentActionRefresh);
    m_changed = false;
    return CardForm::Clear();
}

void DocumentForm::setDesignParameters(ParameterCollection* RHS)
{
    if (RHS && RHS->Exists(QStringLiteral("lProgID")))
        m_opener = ValueConverter::ToLong(RHS->value(QStringLiteral("lProgID")));
    CardForm::setDesignParameters(RHS);
}

void DocumentForm::addTitleRow(QHBoxLayout* row, const QString& caption)
{
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lbl_Caption"));
    m_titleLabel = title;
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    auto* record = new QLabel(QStringLiteral("记录：0/0"), this);
    record->setObjectName(QStringLiteral("lblRecord"));
    row->addWidget(record);
    setRecordLabel(record);
    m_recordLabel = record;
}

void DocumentForm::showMenuTitle()
{
    if (!m_titleLabel || !system())
        return;
    const QString menuName = ValueConverter::ToText(database()
                                                        ->Command(QStringLiteral("select menuname from xt_menu where progID=:p"))
                                                        .bind(QStringLiteral("p"), progId())
                                                        .Scalar());
    if (!menuName.isEmpty())
        m_titleLabel->setText(menuName);
}

SqlCondition DocumentForm::recordSet() const
{
    SqlCondition set;
    if (!m_document.ownHeader) {
        // Shown by its host's id, whichever program wrote the host; never navigated.
        set.text = QStringLiteral("1=1");
        return set;
    }
    set.text = m_document.programColumn + QStringLiteral("=:gd_prog");
    set.values.insert(QStringLiteral("gd_prog"), progId());
    if (m_document.periodWindowColumn.isEmpty())
        return set;
    if (m_given > 0) {
        set.text += QStringLiteral(" AND %1=:gd_given").arg(m_document.keyColumn);
        set.values.insert(QStringLiteral("gd_given"), m_given);
        return set;
    }
    const SystemObject* run = system();
    const qint32 period = settingPeriodOf(run);
    const qint32 months = run ? ValueConverter::ToLong(run->Setting(QStringLiteral("befmonth"), QStringLiteral("system")).Value()) : 0;
    set.text += QStringLiteral(" AND %1<=:gd_period AND %1>=:gd_oldest").arg(m_document.periodWindowColumn);
    set.values.insert(QStringLiteral("gd_period"), period);
    set.values.insert(QStringLiteral("gd_oldest"), PeriodBack(period, months));
    return set;
}

// --- showing ----------------------------------------------------------------------------------

bool DocumentForm::Refresh()
{
    if (!system() || state() != State::Viewing)
        return false;
    if (m_document.refreshShowsLast)
        return CardForm::Refresh();
    return showRecordOf(m_toLoad);
}

bool DocumentForm::RecordTop()
{
    return m_document.ownHeader && CardForm::RecordTop();
}

bool DocumentForm::RecordPrevious()
{
    return m_document.ownHeader && CardForm::RecordPrevious();
}

bool DocumentForm::RecordNext()
{
    return m_document.ownHeader && CardForm::RecordNext();
}

bool DocumentForm::RecordBottom()
{
    return m_document.ownHeader && CardForm::RecordBottom();
}

void DocumentForm::showRecord(const Recordset& rs)
{
    m_toLoad = currentId();
    const QString mark = ValueConverter::ToText(rs.Fields(m_document.markColumn)).trimmed();
    // Shown alone: a document without a header of its own is the only one there is, and some
    // families show each of theirs so.
    if (m_recordLabel && (!m_document.ownHeader || m_document.shownAlone))
        m_recordLabel->setText(AloneText);
    // The host's state is not the document's: a document without a header shows no marks.
    if (m_document.ownHeader) {
        if (mark == m_document.filledMark)
            showMarks(false, false);
        else if (mark == m_document.auditedMark)
            showMarks(true, false);
        else if (!m_document.voidMark.isEmpty() && mark == m_document.voidMark)
            showMarks(false, true);
    }
    // The day alone, as the print shows it too.
    for (int index : {m_document.dateBox, m_document.makeDateBox}) {
        if (jqTxt_S* date = box(index)) {
            if (ValueConverter::toDateTime(date->Text()).isValid())
                date->setText(RecordHelper::DateText(date->Text()));
        }
    }
    // An audit date before 1900-01-02 is no audit date.
    if (jqTxt_S* audited = box(m_document.auditDateBox)) {
        const QString stored = m_auditDateColumn.isEmpty() ? audited->Text()
                                                           : ValueConverter::ToText(rs.Fields(m_auditDateColumn));
        audited->setText(RecordHelper::DateText(stored));
    }
    showDocument(rs);
    // Read again while it is edited: what it names now is what the save compares with.
    if (state() == State::Editing)
        rememberNamedRows();
}

void DocumentForm::clearRecord()
{
    m_toLoad = 0;
    forgetGivenDocument();
    showMarks(false, false);
    clearDocument();
}

void DocumentForm::forgetGivenDocument()
{
    if (!m_document.givenDocumentKept)
        m_given = 0;
}

void DocumentForm::newStarted(bool copied)
{
    // A new document holds every master row it names but those its family takes from a source
    // (takenAsTheyStand); a copy's boxes may hold what was typed and never saved.
    m_shownBoxIds.clear();
    m_shownLineIds.clear();
    // A copy keeps the boxes without clearing the card: the document it was opened for is left all
    // the same.
    if (copied)
        forgetGivenDocument();
    // A new document is in no state yet, also one that starts as a copy of an audited one.
    showMarks(false, false);
    if (!m_document.ownHeader) {
        documentStarted();
        return;
    }
    QString number;
    // A preview: the number the document would get now; it is taken when the document is saved.
    system()->NextDocumentNumber(progId(), workDate(), number, true);
    if (jqTxt_S* numberBox = box(m_document.numberBox))
        numberBox->setText(number);
    const QString day = workDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (int index : {m_document.dateBox, m_document.makeDateBox}) {
        if (jqTxt_S* date = box(index))
            date->setText(day);
    }
    if (jqTxt_S* maker = box(m_document.makerBox))
        maker->setText(userName());
    documentStarted();
    jqTxt_S* first = number.isEmpty() ? box(m_document.numberBox) : box(m_document.firstInputBox);
    if (first)
        UiHelper::FocusNext(first);
}

void DocumentForm::setEditableMore(bool on)
{
    for (int index : std::as_const(m_document.lockedBoxes)) {
        if (jqTxt_S* locked = box(index))
            locked->setLocked(true);
    }
    documentEditable(on);
}

// --- state ------------------------------------------------------------------------------------

bool DocumentForm::currentState(qint64 id, DocumentState* state, QString* error)
{
    if (!readDocumentState(*database(), m_document, id, state, error))
        return false;
    if (m_voidShown && !m_document.voidMark.isEmpty())
        state->mark = m_document.voidMark;
    return true;
}

bool DocumentForm::canEdit()
{
    DocumentState state;
    QString error;
    if (!currentState(currentId(), &state, &error)) {
        fail(QStringLiteral("FileEdit"), error);
        return false;
    }
    const QString refusal = state.found ? documentRefusal(m_document, state, DocumentWork::Edit) : GoneText;
    if (refusal.isEmpty())
        return true;
    refuse(refusal, nullptr, operationTitle());
    return false;
}

bool DocumentForm::canRemoveLine(qint64)
{
    // A stored line goes only from a document that may still be changed.
    return currentId() <= 0 || canEdit();
}

bool DocumentForm::FileNew()
{
    // Documents that only come from elsewhere are never begun here.
    return m_document.insertable && CardForm::FileNew();
}

bool DocumentForm::FileEdit()
{
    if (system() && state() == State::Viewing && currentId() <= 0) {
        refuse(m_document.noDocumentToEdit, nullptr, m_document.noDocumentTitle);
        return false;
    }
    return CardForm::FileEdit();
}

bool DocumentForm::Check(CheckParameters*)
{
    return auditAllowed(DocumentWork::Check) && canAudit() && auditPeriodPasses();
}

bool DocumentForm::auditPeriodPasses()
{
    m_auditPeriod = 0;
    if (m_document.auditPeriodGate == AuditPeriodGate::None)
        return true;
    const int current = m_document.auditPeriodGate == AuditPeriodGate::PeriodAtStart ? m_periodAtStart
                                                                                     : settingPeriodOf(system());
    const jqTxt_S* date = box(m_document.dateBox);
    const bool passed = auditPeriodAllowed(system(), date ? date->Text() : QString(), current, &m_auditPeriod);
    database()->ReleaseConnection();
    return passed;
}

bool DocumentForm::UnCheck(CheckParameters*)
{
    return auditAllowed(DocumentWork::UnCheck);
}

bool DocumentForm::auditAllowed(DocumentWork work)
{
    if (!system() || currentId() <= 0 || !m_document.ownHeader)
        return false;
    DocumentState state;
    QString error;
    // A state that cannot be read allows nothing: the audit run would go on from a state nobody
    // read, and a cancel would add that the document is not audited, which nobody knows.
    if (!currentState(currentId(), &state, &error)) {
        DialogService::MsgBox(QStringLiteral("IsCheck::") + error, DialogService::OKOnly);
        return false;
    }
    const bool audited = state.mark == m_document.auditedMark;
    QString refusal = documentRefusal(m_document, state, work);
    if (refusal.isEmpty() && work == DocumentWork::Check && audited)
        refusal = QStringLiteral("该单据已经被审核，不能再次审核！请刷新单据");
    if (refusal.isEmpty() && work == DocumentWork::UnCheck && !audited)
        refusal = QStringLiteral("该单据已经被取消审核，不能再次取消！请刷新单据");
    if (refusal.isEmpty())
        return true;
    refuse(refusal, nullptr, operationTitle());
    return false;
}

bool DocumentForm::CheckStatus(const QString&)
{
    return m_document.ownHeader && m_auditedShown;
}

bool DocumentForm::DoSetStatus(const QString& psStatusName, bool pbStatus)
{
    if (!system())
        return false;
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) == 0)
        return showChangedDocument();
    // Any other state name moves on to the next document (the last one stays).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit Message(QStringLiteral("数据正在切换状态"));
    enterState(State::Viewing);
    // An audit run may have changed any document: the position is counted again.
    forgetPosition();
    if (m_document.ownHeader)
        showMarks(pbStatus, m_voidShown);
    const bool moved = m_document.refreshShowsLast ? RecordBottom() : RecordNext();
    emit Message(QString());
    QApplication::restoreOverrideCursor();
    return moved;
}

// The document whose state changed stays in front, read again as it now stands: a clerk reads
// the new state on the document that took it. Under a display choice of one state it may have left
// the set shown; the next document of the set is shown then.
bool DocumentForm::showChangedDocument()
{
    if (state() != State::Viewing)
        return false;
    return readAfterCommit([this] {
        if (!showsEveryState()) {
            // The set shown lost the document or gained it: its documents are counted again.
            forgetPosition();
            return RecordNext();
        }
        return currentId() > 0 ? showRecordOf(currentId()) : Refresh();
    });
}

int DocumentForm::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    if (hWnd != progId() || wMsg != FormMessageDocument)
        return 0;
    bool isId = false;
    const qint64 id = wParam.trimmed().toLongLong(&isId);
    // Only the document shown: a void of another document of the program says nothing about it.
    if (!isId || id <= 0 || id != currentId())
        return 0;
    const int action = ValueConverter::ToLong(lParam);
    if (action == DocumentActionChangedByTool)
        showMarks(m_auditedShown, true);
    else if (action == DocumentActionUnvoided)
        showMarks(m_auditedShown, false);
    return 0;
}

QString DocumentForm::Attributes(const QString& psName)
{
    if (psName == QLatin1String("97") && !m_document.findable)
        return QStringLiteral("nofind");
    // Without a header of its own there is nothing to audit.
    if (!m_document.ownHeader)
        return QString();
    // The header row the editor's audit run locks.
    if (psName == QLatin1String("headertable"))
        return m_document.headerTable;
    if (psName == QLatin1String("headerkey"))
        return m_document.keyColumn;
    if (psName == QLatin1String("98"))
        return QStringLiteral("check");
    return QString();
}

bool DocumentForm::Find(const QVariant& pvData)
{
    return m_document.findable && CardForm::Find(pvData);
}

bool DocumentForm::FindNext()
{
    return m_document.findable && CardForm::FindNext();
}

bool DocumentForm::Filter(const QVariant& pvData)
{
    return m_document.findable && CardForm::Filter(pvData);
}

// --- save -------------------------------------------------------------------------------------

bool DocumentForm::FileSave()
{
    const bool saved = CardForm::FileSave();
    if (!saved)
        return false;
    if (m_recordLabel && m_document.savedShownAlone && currentId() > 0)
        m_recordLabel->setText(AloneText);
    emit Message(m_document.savedText);
    return true;
}

void DocumentForm::saveFailed(const SaveFailure& failure)
{
    if (failure.kind == SaveFailure::Record || failure.kind == SaveFailure::Lines)
        emit ErrMessage(failure.text, LogLevelError, m_document.statementFailureTitle);
    else
        CardForm::saveFailed(failure);
}

bool DocumentForm::numberIsFree(qint64 id, const QString& number, bool* free)
{
    Database& db = *database();
    const qint64 others = ValueConverter::ToLong(
        db.Command(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> :id AND %3 = :prog AND %4 = :number")
                       .arg(m_document.headerTable, m_document.keyColumn, m_document.programColumn,
                            m_document.numberColumn))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("prog"), progId())
            .bind(QStringLiteral("number"), number)
            .Scalar());
    *free = others == 0;
    return db.Errors().isEmpty();
}

bool DocumentForm::recordLocked(qint64 id)
{
    // Read again under the header's lock: another user may have audited the document since, and
    // an audit that holds the lock now is seen once it has committed.
    DocumentState state;
    QString error;
    if (!currentState(id, &state, &error))
        return false;
    const QString refusal = state.found ? documentRefusal(m_document, state, DocumentWork::Edit) : GoneText;
    if (!refusal.isEmpty()) {
        refuseSave(refusal, nullptr, operationTitle());
        return false;
    }
    return true;
}

bool DocumentForm::parentIds(QList<qint64>* ids)
{
    if (const jqTxt_S* parent = box(m_document.parentBox)) {
        const qint64 id = ValueConverter::ToId(parent->Value());
        if (id > 0)
            ids->append(id);
    }
    return true;
}

// The parents are locked once the own header is (a stored document's claim), before anything is
// written: a parent whose audit was cancelled, or that was settled or deleted, since the form was
// filled is seen here, on another workstation as in another window.
bool DocumentForm::parentsAllow()
{
    if (m_document.parent.table.isEmpty())
        return true;
    QList<qint64> ids;
    bool allowed = true;
    QString error;
    if (!parentIds(&ids) || !lockParents(*database(), m_document.parent, ids, &allowed, &error))
        return false;
    if (!allowed)
        refuseSave(m_document.parent.refusal, nullptr, operationTitle());
    return allowed;
}

bool DocumentForm::writeRecord(qint64 id, bool isNew)
{
    if (!parentsAllow())
        return false;
    if (!m_document.numbered)
        return writeHeader(id, isNew, QString());
    jqTxt_S* numberBox = box(m_document.numberBox);
    QString number = trimmedText(numberBox);
    if (isNew) {
        // Taken inside the transaction, so that a save that fails gives the number back.
        if (!system()->NextDocumentNumber(progId(), workDate(), number, false)) {
            // A trouble of the database (another workstation's save holding the day's numbers
            // among them) is told by the save once it has rolled back, with nothing held.
            if (database()->Errors().hasOwnWords())
                return false;
            emit ErrMessage(system()->LastError()->Description(), LogLevelError, m_document.formTitle);
            refuseSave(QString());
            return false;
        }
        number = number.trimmed();
        if (numberBox)
            numberBox->setText(number);
    }
    if (number.isEmpty()) {
        refuseSave(m_document.emptyNumberText, numberBox, QStringLiteral("提示:"), DialogService::Exclamation);
        return false;
    }
    bool free = false;
    if (!numberIsFree(id, number, &free))
        return false;
    if (!free) {
        refuseSave(m_document.duplicateNumberText, nullptr, QStringLiteral("提示："));
        return false;
    }
    return writeHeader(id, isNew, number);
}

bool DocumentForm::writeHeader(qint64 id, bool isNew, const QString&)
{
    return writeDeclaredRecord(id, isNew);
}

bool DocumentForm::writeDocumentLines(qint64 id, QString* error)
{
    return writeDeclaredLines(id, false, error);
}

void DocumentForm::addKindValues(RowValues& values, bool isNew)
{
    if (!isNew || !m_document.ownHeader)
        return;
    values.set(m_document.programColumn, progId());
    if (!m_document.signColumn.isEmpty())
        values.set(m_document.signColumn, 0);
    if (!m_document.statusColumn.isEmpty())
        values.set(m_document.statusColumn, m_document.filledStatus);
    values.set(m_document.markColumn, m_document.filledMark);
}

bool DocumentForm::writeLines(qint64 id, bool, QString* error)
{
    const QList<qint64>& removed = removedLines();
    if (!removed.isEmpty()) {
        Database& db = *database();
        // Only lines of this document: an id from elsewhere deletes nothing.
        SqlCommand drop = db.Command(QStringLiteral("DELETE FROM %1 WHERE %2 = :doc AND %3 IN (%4)")
                                         .arg(m_document.lineTable, lineOwner(m_document), m_document.lineKeyColumn,
                                              placeholders(QStringLiteral("line"), int(removed.size()))));
        drop.bind(QStringLiteral("doc"), id);
        for (int i = 0; i < removed.size(); ++i)
            drop.bind(QStringLiteral("line%1").arg(i), removed.at(i));
        if (drop.Execute() < 0) {
            *error = db.Errors().Description();
            return false;
        }
    }
    return writeDocumentLines(id, error);
}

void DocumentForm::announceChange(Change change, qint64 id)
{
    m_changed = true;
    if (!m_document.announcesChanges)
        return;
    const int action = change == Change::Added     ? DocumentActionNew
                       : change == Change::Changed ? DocumentActionSaved
                                                   : DocumentActionDeleted;
    emit SendMessage(progId(), FormMessageDocument, QString::number(id), action);
}

// --- delete -----------------------------------------------------------------------------------

bool DocumentForm::deleteRefusal(qint64 id, QString* refusal, QString* error)
{
    refusal->clear();
    DocumentState state;
    if (!currentState(id, &state, error))
        return false;
    if (!state.found) {
        *refusal = GoneText;
        return true;
    }
    *refusal = documentRefusal(m_document, state, DocumentWork::Delete);
    if (!refusal->isEmpty())
        return true;
    Database& db = *database();
    for (const DocumentUseRule& rule : std::as_const(m_document.useRules)) {
        SqlCommand test = db.Command(rule.sql);
        test.bind(QStringLiteral("id"), id);
        if (rule.sql.contains(QLatin1String(":prog")))
            test.bind(QStringLiteral("prog"), progId());
        const QVariant used = test.Scalar();
        if (!db.Errors().isEmpty()) {
            *error = db.Errors().Description();
            return false;
        }
        if (ValueConverter::ToDouble(used) > 0) {
            *refusal = rule.refusal;
            return true;
        }
    }
    return true;
}

bool DocumentForm::lockHeader(qint64 id, QString* refusal, QString* error)
{
    qint64 version = 0;
    switch (records().LockRow(m_document.headerTable, m_document.keyColumn, id, QString(), &version)) {
    case RecordHelper::RowLock::Locked:
        return true;
    case RecordHelper::RowLock::Missing:
        *refusal = GoneText;
        return false;
    case RecordHelper::RowLock::Failed:
        break;
    }
    *error = records().lastError();
    return false;
}

bool DocumentForm::FileDelete()
{
    if (!system() || state() != State::Viewing)
        return false;
    const qint64 id = currentId();
    if (id <= 0) {
        DialogService::MsgBox(QStringLiteral("没有可删除的记录!"), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    const QString failed = QStringLiteral("删除时出错，请检查,原因:");
    QString refusal;
    QString error;
    if (!deleteRefusal(id, &refusal, &error)) {
        emit ErrMessage(failed + error, LogLevelError, m_document.formTitle);
        return false;
    }
    if (!refusal.isEmpty()) {
        refuse(refusal, nullptr, operationTitle());
        return false;
    }
    if (DialogService::MsgBox(m_document.deleteQuestion, DialogService::Question | DialogService::YesNo,
                              QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;

    Database& db = *database();
    QStringList done;
    bool released = true;
    QString statementError;  // a delete statement that failed says so in its own words
    {
        TransactionGuard transaction(db);
        // Asked again inside, under the header's lock: the document may have been audited or drawn
        // on during the question, and a save or dispatch that holds the lock now is seen once it
        // has committed.
        bool deleted = transaction.active() && lockHeader(id, &refusal, &error)
                       && deleteRefusal(id, &refusal, &error) && refusal.isEmpty();
        if (deleted) {
            released = !m_document.ownHeader || !m_document.numbered || m_numberBorrowed || releaseNumber(id);
            deleted = released && deleteRecord(id, &done, &statementError) && transaction.commit();
        }
        if (!deleted) {
            if (error.isEmpty() && statementError.isEmpty() && refusal.isEmpty() && released)
                error = db.Errors().Description();
            transaction.rollback();
            done.clear();
        }
    }
    db.ReleaseConnection();
    // Told once the transaction is over.
    if (!refusal.isEmpty()) {
        refuse(refusal, nullptr, operationTitle());
        return false;
    }
    if (!released) {
        const QString reason = system()->LastError()->Description();
        if (!m_document.releaseRefusal.isEmpty())
            DialogService::MsgBox(m_document.releaseRefusal + (reason.isEmpty() ? db.Errors().Description() : reason),
                                  m_document.releaseRefusalIcon, m_document.releaseRefusalTitle);
        return false;
    }
    if (done.isEmpty()) {
        emit ErrMessage(statementError.isEmpty() ? failed + error : statementError, LogLevelError, m_document.formTitle);
        return false;
    }
    for (const QString& text : std::as_const(done))
        emit ErrMessage(text, LogLevelInformation, QStringLiteral("提示:"));
    announceChange(Change::Deleted, id);
    if (!m_document.ownHeader) {
        // Nothing to move to: the form is left empty.
        showRecordOf(0);
        return true;
    }
    // The next document, the new last one when the last went. The delete is stored: a read of
    // that document which fails now is told as such.
    recordRemoved(id);
    readAfterCommit([this] { return RecordNext(); });
    return true;
}

bool DocumentForm::releaseNumber(qint64 id)
{
    const Recordset row = database()
                              ->Command(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = :id")
                                            .arg(m_document.numberColumn, m_document.numberDateColumn,
                                                 m_document.headerTable, m_document.keyColumn))
                              .bind(QStringLiteral("id"), id)
                              .Recordset();
    return row.isValid() && !row.Eof()
           && system()->ReleaseDocumentNumber(progId(), ValueConverter::toDateTime(row.Fields(1)).date(),
                                              ValueConverter::ToText(row.Fields(0)));
}

bool DocumentForm::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    Database& db = *database();
    // A document without a header of its own leaves its host's row standing.
    const qint64 rows = m_document.ownHeader ? db.Command(QStringLiteral("DELETE FROM %1 WHERE %2 = :id")
                                                              .arg(m_document.headerTable, m_document.keyColumn))
                                                   .bind(QStringLiteral("id"), id)
                                                   .Execute()
                                             : 0;
    // A document without lines has none to delete.
    const bool noLines = m_document.lineTable.isEmpty();
    const qint64 lines = rows < 0 ? -1 : noLines ? 0
                                  : db.Command(QStringLiteral("DELETE FROM %1 WHERE %2 = :id")
                                                   .arg(m_document.lineTable, lineOwner(m_document)))
                                        .bind(QStringLiteral("id"), id)
                                        .Execute();
    if (lines < 0) {
        *error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
        return false;
    }
    // The rows the delete reports: the header's, or the lines' of a document without one.
    *done << QStringLiteral("成功删除数据,单据ID号=%1 记录数=%2").arg(id).arg(m_document.ownHeader ? rows : lines);
    return true;
}

// --- print ------------------------------------------------------------------------------------

bool DocumentForm::DoPrint(bool)
{
    if (!system() || !m_document.printWriter)
        return false;
    QString path;
    QString error;
    if (!printFileName(&path, &error)) {
        emit ErrMessage(error, LogLevelError, m_document.formTitle);
        return false;
    }
    m_printName = path;
    // Preview and print write the same data; the editor takes the file by its name.
    m_document.printWriter(system(), int(currentId()), path);
    return false;
}

bool DocumentForm::printFileName(QString* path, QString* error) const
{
    return system() && documentPrintFile(system(), progId(), path, error, m_document.printFolder);
}

#include "moc_DocumentForm.cpp"
