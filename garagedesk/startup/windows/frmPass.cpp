/*
 * Lets the signed-in user replace the password, opening the two new-password boxes once the old
 * one checks out or when none is set. The constructor builds the controls first and loads their
 * texts second, because the built-in captions serve as defaults. Each edit of the old password
 * checks it again through m_security, and so does saving, before anything is changed. A successful
 * save also updates the password remembered for the sign-in window. Saving and closing both end in
 * done(), which logs the exit.
 */
#include "frmPass.h"

#include "Button2.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "SecurityObject.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "frmLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

frmPass::frmPass(SystemObject* system, SecurityObject* security, QWidget* parent)
    : QDialog(parent), m_system(system), m_security(security)
{
    setObjectName(QStringLiteral("frmPass"));
    setWindowTitle(QStringLiteral("修改密码"));
    buildControls();
    Form_Load();
}

void frmPass::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        lbl.append(l);
    }
    lbl[1]->setText(QStringLiteral("修改密码"));
    lbl[0]->setText(QStringLiteral("密码是信息安全的重要保证，建议经常更改密码!"));
    lbl[0]->setWordWrap(true);
    outer->addWidget(lbl[1]);
    outer->addWidget(lbl[0]);

    auto* form = new QFormLayout;
    // The pointers are taken by reference, so one call creates a box with its caption and stores
    // both in the member fields. `secret` masks the input and removes the context menu.
    auto row = [&](QLineEdit*& box, const char* boxName, QLabel*& caption, const char* captionName,
                   const QString& captionText, bool secret) {
        box = new QLineEdit(this);
        box->setObjectName(QLatin1String(boxName));
        if (secret) {
            box->setEchoMode(QLineEdit::Password);
            box->setContextMenuPolicy(Qt::NoContextMenu);
        }
        caption = new QLabel(captionText, this);
        caption->setObjectName(QLatin1String(captionName));
        form->addRow(caption, box);
    };
    row(USER, "USER", LblUser, "LblUser", QStringLiteral("用户名："), false);
    row(Oldpassword, "Oldpassword", LblOldPass, "LblOldPass", QStringLiteral("旧密码："), true);
    row(newpassword, "newpassword", LblNewPass, "LblNewPass", QStringLiteral("新密码："), true);
    row(newpasswordagain, "newpasswordagain", lblConfirm, "lblConfirm", QStringLiteral("确认："), true);
    row(hint, "hint", LblHint, "LblHint", QStringLiteral("提示："), false);
    outer->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = new Button2(this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setCaption(QStringLiteral("保存(&S)"));
    CmdClose = new Button2(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    CmdClose->setCaption(QStringLiteral("关闭(&X)"));
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdClose);
    outer->addLayout(buttons);

    connect(CmdOK, &Button2::Click, this, [this] { CmdOK_Click(); });
    connect(CmdClose, &Button2::Click, this, [this] { reject(); });
    connect(Oldpassword, &QLineEdit::textChanged, this, [this] { Oldpassword_Change(); });
}

QString frmPass::text(const QString& key, const QString& defaultText) const
{
    return m_system ? m_system->GetText(key, defaultText) : defaultText;
}

// Both values are used only for the action log; the window title stays as it is. If the window
// closes without this call, the exit entry is 退出[] with number 0.
void frmPass::Ux_Init(int ProgID, const QString& Caption)
{
    m_progId = ProgID;
    m_caption = Caption;
}

void frmPass::Form_Load()
{
    hint->clear();
    hint->setEnabled(false);
    USER->setText(m_security ? m_security->UserName() : QString());
    USER->setEnabled(false);
    // Nothing has been typed yet, so no textChanged signal has set the state of the new-password
    // boxes; this call does.
    Oldpassword_Change();

    setWindowTitle(text(QStringLiteral("/frmpass/caption"), windowTitle()));
    lbl[0]->setText(text(QStringLiteral("/frmpass/hint"), lbl[0]->text()));
    lbl[1]->setText(text(QStringLiteral("/frmpass/title"), lbl[1]->text()));
    LblUser->setText(text(QStringLiteral("/frmpass/username"), LblUser->text()));
    LblOldPass->setText(text(QStringLiteral("/frmpass/oldpassword"), LblOldPass->text()));
    LblHint->setText(text(QStringLiteral("/frmpass/question"), LblHint->text()));
    LblNewPass->setText(text(QStringLiteral("/frmpass/newpassword"), LblNewPass->text()));
    lblConfirm->setText(text(QStringLiteral("/frmpass/confirm"), lblConfirm->text()));
    CmdOK->setCaption(text(QStringLiteral("/frmpass/cmdok"), CmdOK->Caption()));
    CmdClose->setCaption(text(QStringLiteral("/frmpass/cmdclose"), CmdClose->Caption()));
}

void frmPass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

void frmPass::setBoxEnabled(QLineEdit* box, bool on)
{
    box->setEnabled(on);
    QPalette p = box->palette();
    // The colours come from the dialog's palette, not the box's own, which earlier calls have
    // overwritten. setColor without a group fills all colour groups, so a disabled box really
    // shows the window colour.
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Active, QPalette::Base)
                                  : palette().color(QPalette::Active, QPalette::Window));
    box->setPalette(p);
}

// Without a security object nothing matches, which also keeps CmdOK_Click from using a null
// m_security further down. For an account that has no password, only an empty old-password box
// matches.
bool frmPass::oldPasswordMatches()
{
    if (!m_security)
        return false;
    if (!m_security->HasPassword())
        return Oldpassword->text().isEmpty();
    return m_security->VerifyPassword(Oldpassword->text());
}

void frmPass::Oldpassword_Change()
{
    // With no old password to prove, its box is locked and the new ones open at once. The locked
    // box stays empty, which is what oldPasswordMatches() expects in this case.
    if (m_security && !m_security->HasPassword()) {
        setBoxEnabled(Oldpassword, false);
        setBoxEnabled(newpassword, true);
        setBoxEnabled(newpasswordagain, true);
        return;
    }
    const bool matches = oldPasswordMatches();
    setBoxEnabled(newpassword, matches);
    setBoxEnabled(newpasswordagain, matches);
}

void frmPass::CmdOK_Click()
{
    const QString title = QStringLiteral("提示：");
    if (!oldPasswordMatches()) {
        DialogService::MsgBox(QStringLiteral("请先输入原先的旧密码后继续.."), DialogService::Information, title);
        Oldpassword->setFocus();
        return;
    }
    // An empty new password is allowed, but only after an explicit Yes. If just one box is empty,
    // this question is skipped and the comparison below rejects the input.
    if (newpassword->text().isEmpty() && newpasswordagain->text().isEmpty()) {
        if (DialogService::MsgBox(QStringLiteral("新密码为空，是否继续？"), DialogService::YesNo | DialogService::Exclamation,
                                  title) != DialogService::Yes)
            return;
    }
    if (!m_security->LoginValid()) {
        StartupHooks::Log(m_security->LastError() ? m_security->LastError()->Description() : QString(), LogLevelNotice);
        return;
    }
    if (newpassword->text() != newpasswordagain->text()) {
        DialogService::MsgBox(QStringLiteral("密码两次输入不一致，请重输！"), DialogService::Information, title);
        newpassword->setFocus();
        return;
    }
    if (m_security->ChangePassword(Oldpassword->text(), newpassword->text())) {
        // Done only after the change has succeeded; otherwise the sign-in window could fill in a
        // password that the account does not have.
        frmLogin::PasswordChanged(m_system, m_security->UserName(), newpassword->text());
        StartupHooks::Log(QStringLiteral("祝贺你，修改密码成功！"), LogLevelNotice);
        StartupHooks::LogAction(QStringLiteral("修改当用户密码"), m_progId);
        accept();
    } else {
        StartupHooks::Log(m_security->LastError() ? m_security->LastError()->Description() : QString(), LogLevelError);
    }
}

void frmPass::done(int result)
{
    // accept() and reject() both arrive here. The flag keeps a repeated call from logging the exit
    // twice.
    if (!m_unloaded) {
        m_unloaded = true;
        StartupHooks::LogAction(QStringLiteral("退出[") + m_caption + u']', m_progId);
    }
    QDialog::done(result);
}

#include "moc_frmPass.cpp"
