/*
 * Runs the modal dialog that adds or edits one row of pdmlxlx. ux_Init stores the system and the
 * code scheme, empties the boxes, works out the parent code and the length of the segment to type,
 * and then waits in the modal loop. Saving joins parent and segment, checks them, checks the
 * unique values again under locks inside a transaction, writes, and emits ReturnData before
 * closing. Part of the state lives in the labels: m_lblParent holds the code prefix and the hidden
 * m_lblId the id, where 0 stands for a new type.
 */
#include "FrmLxlx.h"

#include "CodeScheme.h"
#include "ContactTypes.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "LogLevel.h"
#include "MasterFormsTitle.h"
#include "PartnerRecords.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString LxlxWindowTitle = QStringLiteral("联系类型");
const QString LxlxHint = QStringLiteral("提示：");

}  // namespace

FrmLxlx::FrmLxlx(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmLxlx"));
    setWindowTitle(LxlxWindowTitle);
    setModal(true);
    buildControls();
}

FrmLxlx::~FrmLxlx() = default;

void FrmLxlx::buildControls()
{
    setFixedSize(380, 250);
    m_lblTitle = new QLabel(QStringLiteral("联系类型设置"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setGeometry(12, 10, 110, 22);
    m_lblPattern = new QLabel(this);
    m_lblPattern->setObjectName(QStringLiteral("lblPattern"));
    m_lblPattern->setGeometry(125, 10, 240, 22);
    auto* parentCaption = new QLabel(QStringLiteral("上级编码"), this);
    parentCaption->setObjectName(QStringLiteral("Label1"));
    parentCaption->setGeometry(12, 40, 70, 22);
    m_lblParent = new QLabel(this);
    m_lblParent->setObjectName(QStringLiteral("lblParent"));
    m_lblParent->setGeometry(90, 40, 200, 22);
    m_txtCode = new jqTxt_S(this);
    m_txtCode->setObjectName(QStringLiteral("txtCode"));
    m_txtCode->setCaption(QStringLiteral("类型编码(Q)"));
    m_txtCode->setGeometry(12, 68, 350, 24);
    m_txtName = new jqTxt_S(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setCaption(QStringLiteral("类型名称"));
    m_txtName->setGeometry(12, 98, 350, 24);
    // Typed codes go through the system's lookup of typed text like every other box.
    connect(m_txtCode, &jqTxt_S::ValidateText, this,
            [this](int, QString text, QString text2, QString text3, QVariant* value, QString* shown) {
                // m_system is a QPointer: it is null until ux_Init has run and becomes null again
                // if the system object is destroyed.
                if (m_system)
                    m_system->LookupText(text, text2, text3, m_txtCode->Text(), *value, *shown);
            });
    connect(m_txtCode, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
        QVariant result;
        if (m_system)
            m_system->ShowPopup(c.toString(), v, a, b, 0, result);
    });

    auto* frame = new QGroupBox(QStringLiteral("基本类型"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(12, 130, 350, 60);
    // The radio buttons share the frame as their parent, which is what makes Qt treat them as one
    // exclusive group.
    m_optCustomer = new QRadioButton(QStringLiteral("客户类"), frame);
    m_optCustomer->setObjectName(QStringLiteral("optKind(2)"));
    m_optCustomer->setGeometry(10, 25, 70, 24);
    m_optSupplier = new QRadioButton(QStringLiteral("供应商"), frame);
    m_optSupplier->setObjectName(QStringLiteral("optKind(1)"));
    m_optSupplier->setGeometry(85, 25, 70, 24);
    m_optOutside = new QRadioButton(QStringLiteral("外协加工厂家"), frame);
    m_optOutside->setObjectName(QStringLiteral("optKind(4)"));
    m_optOutside->setGeometry(160, 25, 110, 24);
    m_optOther = new QRadioButton(QStringLiteral("其他"), frame);
    m_optOther->setObjectName(QStringLiteral("optKind(0)"));
    m_optOther->setGeometry(275, 25, 60, 24);

    // Never shown to the user; shownId() reads the id back from this text, so whatever is written
    // here decides between insert and update in save().
    m_lblId = new QLabel(QStringLiteral("0"), this);
    m_lblId->setObjectName(QStringLiteral("lblID"));
    m_lblId->setVisible(false);
    m_cmdSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(180, 205, 85, 28);
    m_cmdClose = new QPushButton(QStringLiteral("关闭(&Q)"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(275, 205, 85, 28);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives nullptr for a kind without a button, so callers have to test the result before using it.
QRadioButton* FrmLxlx::kindOption(int kind) const
{
    switch (kind) {
    case PartnerRecords::Customer: return m_optCustomer;
    case PartnerRecords::Supplier: return m_optSupplier;
    case PartnerRecords::OutsideShop: return m_optOutside;
    case PartnerRecords::Other: return m_optOther;
    default: return nullptr;
    }
}

int FrmLxlx::codeMaxLength() const
{
    return m_txtCode->Setup()->MaxLength();
}

// Takes the difference between the total code lengths of two neighbouring levels. With a total of
// 2 for level 1 and 5 for level 2, a parent on level 1 leaves 3 characters to type.
int FrmLxlx::segmentLength(const QString& parentCode) const
{
    const int level = CodeScheme::LevelOf(parentCode, m_scheme);
    return CodeScheme::LengthToLevel(level + 1, m_scheme) - CodeScheme::LengthToLevel(level, m_scheme);
}

qint64 FrmLxlx::shownId() const
{
    return m_lblId->text().toLongLong();
}

// The return value does not tell whether anything was saved: closing the window without saving
// also gives true. A caller learns of a save from ReturnData, so it has to be connected before
// this call.
bool FrmLxlx::ux_Init(SystemObject* system, int progId, const QString& code, int openType, int kind, qint64 id)
{
    Q_UNUSED(progId);
    m_system = system;
    m_openedCode = code.trimmed();
    m_openType = openType;
    m_kind = kind;
    m_scheme = system ? system->Setting(QStringLiteral("lxlxbm"), QStringLiteral("system")).Value() : QString();
    // Draws the scheme as groups of asterisks, one group for each level: part lengths 2 and 3 give
    // " ** ***".
    QString pattern;
    for (int length : CodeScheme::partLengths(m_scheme))
        pattern += QLatin1Char(' ') + QString(length, QLatin1Char('*'));
    m_lblPattern->setText(pattern);

    // Every call loads the window afresh.
    m_txtCode->setText(QString());
    m_txtCode->setValue(QVariant());
    m_txtName->setText(QString());
    m_txtName->setValue(QVariant());
    m_lblId->setText(QStringLiteral("0"));
    m_lblParent->clear();
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted while the choice of the previous call is cleared.
    for (QRadioButton* option : {m_optCustomer, m_optSupplier, m_optOutside, m_optOther}) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        option->setVisible(true);
    }
    // Other is not offered to the user, yet it can still be checked from code, and chosenKind()
    // falls back to it.
    m_optOther->setVisible(false);
    // A kind that has a button fixes the choice: the remaining buttons disappear and this one is
    // checked. For Other the three visible buttons are hidden as well and the checked one stays
    // hidden.
    if (QRadioButton* only = kindOption(kind)) {
        for (QRadioButton* option : {m_optCustomer, m_optSupplier, m_optOutside})
            option->setVisible(option == only);
        only->setChecked(true);
    }

    switch (openType) {
    case AddSibling:
        // The new type goes beside the opened one, so both share a parent: with two-character
        // parts, opening 0102 gives 01. Beside a first-level type the parent is empty.
        m_lblParent->setText(CodeScheme::ParentCode(m_openedCode, m_scheme));
        break;
    case AddChild:
        // Asked before the window appears. Partners are filed under leaves, and a type with a new
        // child would stop being one.
        if (typeInUse(m_openedCode))
            return false;
        m_lblParent->setText(m_openedCode);
        break;
    case EditType:
        showRecord(id);
        // Parent and id are set once more from the arguments, so they are filled even when
        // showRecord found no row or could not read it.
        m_lblParent->setText(CodeScheme::ParentCode(m_openedCode, m_scheme));
        m_lblId->setText(QString::number(id));
        break;
    default:
        break;
    }
    // The limit applies to the typed segment alone, because the parent's part of the code stands
    // in its own label. It has to follow the switch, which sets that label.
    if (openType == AddSibling || openType == AddChild || openType == EditType)
        m_txtCode->Setup()->setMaxLength(segmentLength(m_lblParent->text()));
    DialogService::showModal(this, parentWidget());
    return true;
}

void FrmLxlx::showEvent(QShowEvent* event)
{
    // The theme is applied here and not in the constructor, since m_system is known only after
    // ux_Init has stored it.
    QDialog::showEvent(event);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

// Without a system, or when the check itself fails, the answer is true, so ux_Init does not open
// the window on an unknown answer. The message appears just for a type that is really in use.
bool FrmLxlx::typeInUse(const QString& code)
{
    if (!m_system)
        return true;
    bool used = false;
    QString error;
    if (!ContactTypes::inUse(*m_system->Database(), code, &used, &error))
        return true;
    if (used)
        DialogService::MsgBox(QStringLiteral("不能在已经启用的联系类型下面新增下级!"), DialogService::Exclamation,
                              QStringLiteral("操作提示"));
    return used;
}

void FrmLxlx::showRecord(qint64 id)
{
    Database& db = *m_system->Database();
    Recordset rs = db.Command(QStringLiteral("SELECT * FROM pdmlxlx WHERE 联系类型ID=:id")).bind(QStringLiteral("id"), id).Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(QStringLiteral("更新屏幕时出错，原因：") + db.Errors().Description(), LogLevelError, LxlxWindowTitle);
        return;
    }
    if (!rs.IsEmpty()) {
        const QString code = ValueConverter::ToText(rs.Fields(QStringLiteral("编码")));
        const QString parent = CodeScheme::ParentCode(code, m_scheme);
        m_lblParent->setText(parent);
        m_lblId->setText(QString::number(ValueConverter::ToLong(rs.Fields(QStringLiteral("联系类型ID")))));
        // The box gets only the part after the parent's code: 0102 below 01 shows 02. save() puts
        // the two together again.
        m_txtCode->setText(code.mid(parent.size()));
        m_txtName->setText(ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型"))));
        // Checking the record's own kind clears the one ux_Init may have checked from its
        // argument. A stored value without a button leaves the choice as it was.
        if (QRadioButton* option = kindOption(ValueConverter::ToLong(rs.Fields(QStringLiteral("属性")))))
            option->setChecked(true);
    }
    db.ReleaseConnection();
}

// Other is the result whenever none of the three visible buttons is checked, so a user who picks
// nothing saves the type as Other.
int FrmLxlx::chosenKind() const
{
    if (m_optOutside->isChecked())
        return PartnerRecords::OutsideShop;
    if (m_optCustomer->isChecked())
        return PartnerRecords::Customer;
    if (m_optSupplier->isChecked())
        return PartnerRecords::Supplier;
    return PartnerRecords::Other;
}

// Tests code length and name before the database is asked, and stops at the first problem so the
// user sees one message at a time. It uses m_system without a test; save() has made sure of it.
bool FrmLxlx::canSave(const QString& fullCode)
{
    if (CodeScheme::IsValidCode(fullCode, m_scheme) <= 0) {
        emit ErrMessage(QStringLiteral("编码长度不对,请检查!"), LogLevelNotice, LxlxHint);
        return false;
    }
    const QString name = m_txtName->Text().trimmed();
    if (name.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("没有具体的联系类型,请录入!"), DialogService::Information, LxlxHint);
        return false;
    }
    Database& db = *m_system->Database();
    const qint64 id = shownId();
    const QList<ValueLock::Unique> unique = uniqueValues(fullCode);
    // The type's own id goes along so that an edited type does not collide with its own row; a new
    // type passes 0.
    if (unique.at(0).othersHolding(db, qMax<qint64>(id, 0)) > 0) {
        DialogService::MsgBox(id > 0 ? QStringLiteral("联系名称重复,请检查!") : QStringLiteral("类型名称重复,请检查!"),
                              DialogService::Information, LxlxHint);
        return false;
    }
    // Skipped when the name query failed, so that error is still there to be reported below
    // instead of a second query running after it.
    if (db.Errors().isEmpty() && unique.at(1).othersHolding(db, qMax<qint64>(id, 0)) > 0) {
        DialogService::MsgBox(QStringLiteral("编码重复,请检查!"), DialogService::Information, LxlxHint);
        m_txtCode->setFocus();
        return false;
    }
    if (!db.Errors().isEmpty()) {
        emit ErrMessage(QStringLiteral("Cansave中出错，原因：") + db.Errors().Description(), LogLevelError, LxlxWindowTitle);
        return false;
    }
    // Types below carry this code as their prefix, so only a leaf may change it. Turning 01 into
    // 03 would leave 0101 without a parent.
    if (id > 0) {
        Recordset rs = db.Command(QStringLiteral("select 编码,是否明细 from pdmlxlx where 联系类型ID=:id")).bind(QStringLiteral("id"), id).Recordset();
        if (rs.isValid() && !rs.IsEmpty() && ValueConverter::ToText(rs.Fields(0)) != fullCode
            && !ValueConverter::ToBoolean(rs.Fields(1))) {
            DialogService::MsgBox(QStringLiteral("不能修改非明细级编码,请检查!"), DialogService::OKOnly, masterFormsTitle());
            return false;
        }
    }
    return true;
}

// The order matters: canSave and uniqueValuesStillFree take the name at index 0 and the code at
// index 1, and the second picks the box to focus from that index.
QList<ValueLock::Unique> FrmLxlx::uniqueValues(const QString& fullCode) const
{
    const QString table = QStringLiteral("pdmlxlx");
    const QString key = QStringLiteral("联系类型ID");
    return {{QStringLiteral("类型名称"), table, key, QStringLiteral("联系类型"), m_txtName->Text().trimmed()},
            {QStringLiteral("类型编码"), table, key, QStringLiteral("编码"), fullCode}};
}

bool FrmLxlx::uniqueValuesStillFree(Database& db, const QString& fullCode, QString* taken, jqTxt_S** box)
{
    const QList<ValueLock::Unique> unique = uniqueValues(fullCode);
    // Stays at -1 when nobody else holds a value; otherwise it becomes the index of the first
    // value found taken.
    qsizetype i = -1;
    if (!ValueLock::lockUnique(db, unique, qMax<qint64>(shownId(), 0), &i))
        return false;
    if (i < 0)
        return true;
    *taken = DatabaseError::valueTakenText(unique.at(i).what, unique.at(i).value);
    *box = i == 0 ? m_txtName : m_txtCode;
    return false;
}

// Also callable without the button; it returns true only after the commit. On a refusal or an
// error the window stays open with what was typed.
bool FrmLxlx::save()
{
    if (!m_system)
        return false;
    const QString parent = m_lblParent->text().trimmed();
    const QString fullCode = parent + m_txtCode->Text().trimmed();
    if (!canSave(fullCode))
        return false;
    const QString name = m_txtName->Text().trimmed();
    const int kind = chosenKind();
    Database& db = *m_system->Database();
    qint64 id = shownId();
    // Settled before NewID fills `id`, after which a new type could no longer be told from an
    // edited one.
    const bool isNew = id <= 0;

    // One transaction: the new type exists before its parent stops being a leaf and before the
    // parent's partners move to it, so a failure leaves the tree as it was.
    TransactionGuard transaction(db);
    QString taken;
    jqTxt_S* takenBox = nullptr;
    bool ok = transaction.active() && uniqueValuesStillFree(db, fullCode, &taken, &takenBox);
    // Another workstation saved the name or the code since the check before the save: told once
    // the transaction is over, the window left as it is.
    if (!taken.isEmpty()) {
        // The rollback comes first because the message box waits for the user, and the locks would
        // be held for as long.
        transaction.rollback();
        DialogService::MsgBox(taken, DialogService::Information, LxlxHint);
        takenBox->setFocus();
        return false;
    }
    if (ok && isNew) {
        RecordHelper records(&db);
        // NewID answers with an error text, so an empty result means success and `id` now holds
        // the new number.
        ok = records.NewID(QStringLiteral("pdmlxlx"), QStringLiteral("联系类型ID"), id).isEmpty();
        // A new type starts as a leaf (是否明细 is 1), and its level is worked out from the full code.
        ok = ok && db.Command(QStringLiteral("insert into pdmlxlx (联系类型ID,联系类型,编码,是否明细,级次,属性)"
                                             " values(:id,:name,:code,1,:level,:kind)"))
                           .bind(QStringLiteral("id"), id)
                           .bind(QStringLiteral("name"), name)
                           .bind(QStringLiteral("code"), fullCode)
                           .bind(QStringLiteral("level"), CodeScheme::LevelOf(fullCode, m_scheme))
                           .bind(QStringLiteral("kind"), kind)
                           .Execute() >= 0;
        // True when adding below the opened type: opened 01, new 0101, parent 01. Beside 0101 the
        // parent 01 differs from the opened code, and it already has types below it, so nothing
        // about it changes.
        if (ok && !parent.isEmpty() && parent == m_openedCode) {
            ok = db.Command(QStringLiteral("update pdmlxlx set 是否明细=0 where 编码=:parent"))
                     .bind(QStringLiteral("parent"), parent)
                     .Execute() >= 0;
            // Partners belong on leaves, so those still filed under the parent move to its new
            // child. ux_Init turned away a type in use, which leaves partners filed since the
            // window opened.
            ok = ok && db.Command(QStringLiteral("update pdmwldw set 联系类型ID=:id where 联系类型ID in"
                                                 "(select 联系类型ID from pdmlxlx where 编码=:parent)"))
                               .bind(QStringLiteral("id"), id)
                               .bind(QStringLiteral("parent"), parent)
                               .Execute() >= 0;
        }
    } else if (ok) {
        // Level and leaf flag are not written: the parent prefix cannot be edited here, so the
        // type stays on its level.
        ok = db.Command(QStringLiteral("update pdmlxlx set 编码=:code,联系类型=:name,属性=:kind where 联系类型ID=:id"))
                 .bind(QStringLiteral("code"), fullCode)
                 .bind(QStringLiteral("name"), name)
                 .bind(QStringLiteral("kind"), kind)
                 .bind(QStringLiteral("id"), id)
                 .Execute() >= 0;
    }
    // commit() is reached only when every step succeeded. The error text is copied before the
    // rollback so that the message names the step that failed.
    if (!ok || !transaction.commit()) {
        const QString error = db.Errors().Description();
        transaction.rollback();
        emit ErrMessage(QStringLiteral("数据库操作错误，原因：") + error, LogLevelError, LxlxWindowTitle);
        return false;
    }
    m_txtCode->Setup()->setMaxLength(0);
    // From here on the window stands for a stored row, and shownId() returns its real id.
    m_lblId->setText(QString::number(id));
    // Emitted before accept(), so directly connected receivers run while ux_Init is still waiting
    // in the modal loop.
    emit ReturnData(id, parent, fullCode, name, m_openType);
    accept();
    return true;
}

#include "moc_FrmLxlx.cpp"
