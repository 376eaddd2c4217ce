/*
 * Changes the password of one partner, which pdmwldw keeps as a hash in the column 开票帐号, and
 * checks such a password for other callers. ux_Init loads the partner and keeps the hash in
 * m_storedHash; oldMatches compares the typed old password with that copy, and its answer opens
 * the boxes for the new password and is asked again by save. An empty stored value stands for no
 * password, and then only an empty old password matches. The static check reads the row itself and
 * needs no dialog.
 */
#include "FrmPass.h"

#include "Database.h"
#include "DialogService.h"
#include "MasterFormsTitle.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString PassHint = QStringLiteral("提示：");

// Code and name come from the same read and are handed out only when the caller passes pointers
// for them; the plain password check does without them.
QString storedHashOf(Database& db, qint64 partnerId, QString* code = nullptr, QString* name = nullptr)
{
    Recordset rs = db.Command(QStringLiteral("select 公司编号,公司名称,开票帐号 from pdmwldw where 往来ID=:id"))
                       .bind(QStringLiteral("id"), partnerId)
                       .Recordset();
    if (!rs.isValid() || rs.IsEmpty())
        return QString();
    if (code)
        *code = ValueConverter::ToText(rs.Fields(0));
    if (name)
        *name = ValueConverter::ToText(rs.Fields(1));
    return ValueConverter::ToText(rs.Fields(2));
}

// Label and box are both owned by `parent` through Qt, so nothing here has to be deleted by hand.
QLineEdit* passwordBox(QWidget* parent, const QString& name, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(20, top, 70, 24);
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    // An asterisk for every character, whatever mask the style would choose.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    box->setGeometry(95, top, 200, 24);
    return box;
}

}  // namespace

FrmPass::FrmPass(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmPass"));
    setWindowTitle(QStringLiteral("修改密码"));
    setModal(true);
    buildControls();
}

FrmPass::~FrmPass() = default;

void FrmPass::buildControls()
{
    setFixedSize(320, 230);
    m_txtCode = new jqTxt_S(this);
    m_txtCode->setObjectName(QStringLiteral("txtCode"));
    m_txtCode->setCaption(QStringLiteral("会员编号"));
    m_txtCode->setGeometry(20, 12, 275, 24);
    m_txtName = new jqTxt_S(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setCaption(QStringLiteral("会员姓名"));
    m_txtName->setGeometry(20, 42, 275, 24);
    m_txtOld = passwordBox(this, QStringLiteral("OldPassWord"), QStringLiteral("  旧密码"), 80);
    m_txtNew = passwordBox(this, QStringLiteral("NewPassWord"), QStringLiteral("  新密码"), 110);
    m_txtConfirm = passwordBox(this, QStringLiteral("ConfirmPassWord"), QStringLiteral("确认密码"), 140);
    m_cmdSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(110, 185, 85, 28);
    m_cmdClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(210, 185, 85, 28);
    // Checking a password against its hash takes a noticeable moment, so the old password is
    // checked once the typing pauses or the box is left, not at every key.
    m_oldCheck = new QTimer(this);
    // Single shot, and start() on a running timer begins again, so the check runs 300 ms after the
    // last change and not once for each key.
    m_oldCheck->setSingleShot(true);
    m_oldCheck->setInterval(300);
    connect(m_oldCheck, &QTimer::timeout, this, [this] { oldPasswordChanged(); });
    // The boxes close at the first change and stay closed until the check has run, so an earlier
    // match does not keep them open for a different old password.
    connect(m_txtOld, &QLineEdit::textChanged, this, [this] {
        m_txtNew->setEnabled(false);
        m_txtConfirm->setEnabled(false);
        m_oldCheck->start();
    });
    // Leaving the box or pressing Enter runs a waiting check at once. The timer is stopped first
    // so the same text is not checked twice; with no timer running, the last result still holds.
    connect(m_txtOld, &QLineEdit::editingFinished, this, [this] {
        if (m_oldCheck->isActive()) {
            m_oldCheck->stop();
            oldPasswordChanged();
        }
    });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool FrmPass::ux_Init(SystemObject* system, qint64 partnerId)
{
    // System and partner id have to be stored before loadPartner, which reads both.
    m_system = system;
    m_partnerId = partnerId;
    m_txtCode->setEnabled(false);
    m_txtName->setEnabled(false);
    loadPartner();
    DialogService::showModal(this, parentWidget());
    return true;
}

void FrmPass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

// Puts the dialog back to its starting state for the current partner, so nothing typed for an
// earlier one remains.
void FrmPass::loadPartner()
{
    m_storedHash.clear();
    m_txtCode->setText(QString());
    m_txtName->setText(QString());
    if (m_system && m_system->Database()) {
        QString code;
        QString name;
        m_storedHash = storedHashOf(*m_system->Database(), m_partnerId, &code, &name);
        m_txtCode->setText(code);
        m_txtName->setText(name);
    }
    m_txtOld->clear();
    m_txtNew->clear();
    m_txtConfirm->clear();
    // Without a stored password there is no old one to type; the box stays empty and closed, and
    // that already counts as a match.
    m_txtOld->setEnabled(!m_storedHash.isEmpty());
    // Clearing the old password may have started the timer through textChanged. It is stopped and
    // the check made directly, so the new boxes are in the right state before the window shows.
    m_oldCheck->stop();
    oldPasswordChanged();
}

bool FrmPass::oldMatches() const
{
    if (m_storedHash.isEmpty())
        return m_txtOld->text().isEmpty();
    return PasswordHash::verify(m_txtOld->text(), m_storedHash);
}

// The new password can be typed only once the old one is known.
void FrmPass::oldPasswordChanged()
{
    const bool open = oldMatches();
    m_txtNew->setEnabled(open);
    m_txtConfirm->setEnabled(open);
}

bool FrmPass::save()
{
    if (!m_system || !m_system->Database())
        return false;
    // Asked again because the save button stays usable while a check is still waiting for its
    // timer.
    if (!oldMatches()) {
        DialogService::MsgBox(QStringLiteral("请先输入原先的旧密码后继续.."), DialogService::Information, PassHint);
        m_txtOld->setFocus();
        return false;
    }
    const QString password = m_txtNew->text();
    // The question comes only when both boxes are empty. If just one is, as with an empty new
    // password and abc as confirmation, the comparison below refuses it.
    if (password.isEmpty() && m_txtConfirm->text().isEmpty()) {
        if (DialogService::MsgBox(QStringLiteral("新密码为空，是否继续？"), DialogService::Exclamation | DialogService::YesNo,
                                  PassHint) != DialogService::Yes) {
            m_txtNew->setFocus();
            return false;
        }
    }
    if (password != m_txtConfirm->text()) {
        DialogService::MsgBox(QStringLiteral("密码两次输入不一致，请重输！"), DialogService::Information, PassHint);
        m_txtConfirm->setFocus();
        return false;
    }
    Database& db = *m_system->Database();
    // An empty password is stored as empty text and not as a hash, because oldMatches and
    // verifyPartnerPassword test for empty before they verify.
    const QString stored = password.isEmpty() ? QString() : PasswordHash::make(password);
    db.Command(QStringLiteral("update pdmwldw set 开票帐号=:stored where 往来ID=:id"))
        .bind(QStringLiteral("stored"), stored.isEmpty() ? QStringLiteral("") : stored)
        .bind(QStringLiteral("id"), m_partnerId)
        .Execute();
    // Success is judged by the error list; the result of Execute is not used.
    if (!db.Errors().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description(), DialogService::OKOnly, masterFormsTitle());
        return false;
    }
    // Keeps the copy equal to the database, so a further save on this dialog is checked against
    // the new password.
    m_storedHash = stored;
    DialogService::MsgBox(QStringLiteral("祝贺你，修改密码成功！"), DialogService::Information, PassHint);
    accept();
    return true;
}

// Follows the same rule as oldMatches but reads the hash afresh on each call, so a change made
// elsewhere counts immediately.
bool FrmPass::verifyPartnerPassword(Database& db, qint64 partnerId, const QString& password)
{
    const QString stored = storedHashOf(db, partnerId);
    if (stored.isEmpty())
        return password.isEmpty();
    return PasswordHash::verify(password, stored);
}

#include "moc_FrmPass.cpp"
