#pragma once

#include "Scrambler.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class ASpinnerBox;
class Button2;
class CheckBox_XP;
class QLabel;
class QLineEdit;
class SecurityObject;
class SystemObject;
class XPCombo;

// The sign-in window: operator, password and work date. The start-up shows it modally once the
// account set is open and afterwards asks the SecurityObject whether somebody signed in. Leaving
// the window any way but through an accepted sign-in signs the user out.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    frmLogin(SystemObject* system, SecurityObject* security, QWidget* parent = nullptr);
    ~frmLogin() override;

    Q_INVOKABLE void CheckLogin();
    Q_INVOKABLE void CancelLogin();

    // The remembered users after `user` signed in: moved to the front, the others kept in order,
    // at most `count` names.
    static QStringList RememberedUsers(const QStringList& stored, const QString& user, int count);
    // Leading and trailing space characters only: tabs and line breaks stay.
    static QString trimSpaces(const QString& text);
    // The hint shown when the language file has none: what the shipped language file says (every
    // account set gets its administrator's password when it is created).
    static QString defaultHint() { return QStringLiteral("提示：管理员密码在建立帐套时设定"); }
    // `user` changed the password to `password` while signed in to the set of `system`: where this
    // workstation remembers that user's password for the set, it now remembers the new one, so that
    // the next sign-in fills what signs in. Another user's remembered password is left alone.
    static void PasswordChanged(SystemObject* system, const QString& user, const QString& password);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void loadSteps();
    void Form_Activate();
    void Spinner_Change(int index, int value);
    void fillUserBox(int style);
    QString appName() const;
    QString systemSetting(const QString& key, const QString& section) const;
    QString text(const QString& key, const QString& defaultText) const;
    QStringList storedUsers(int count) const;
    // The section of the per-user values that holds what the window remembers for the account set
    // it signs in to: the user, the recent users, and the password when it is to be remembered.
    QString setSection() const;

    SystemObject* m_system = nullptr;
    SecurityObject* m_security = nullptr;
    Scrambler m_scrambler;

    QLabel* Image1 = nullptr;
    QList<QLabel*> lblProductName_B;
    QList<QWidget*> fra;
    XPCombo* CobUser = nullptr;
    QLineEdit* m_password = nullptr;  // Txt(2)
    QList<ASpinnerBox*> Spinner;
    CheckBox_XP* chkRemberme = nullptr;
    Button2* XPCmdOk = nullptr;
    Button2* XPCmdCancel = nullptr;
    QLabel* lblMess = nullptr;
};
