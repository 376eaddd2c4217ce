#pragma once

#include <QDialog>
#include <QList>

class Button2;
class QLabel;
class QLineEdit;
class SecurityObject;
class SystemObject;

// The signed-in user changes the password. The security object never hands a password out, so
// the old password typed here is checked by the security object itself.
class frmPass : public QDialog
{
    Q_OBJECT
public:
    frmPass(SystemObject* system, SecurityObject* security, QWidget* parent = nullptr);

    void Ux_Init(int ProgID, const QString& Caption);

    Q_INVOKABLE void CmdOK_Click();
    void Oldpassword_Change();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    bool oldPasswordMatches();
    void setBoxEnabled(QLineEdit* box, bool on);
    QString text(const QString& key, const QString& defaultText) const;

    SystemObject* m_system = nullptr;
    SecurityObject* m_security = nullptr;
    int m_progId = 0;
    QString m_caption;
    bool m_unloaded = false;

    QList<QLabel*> lbl;
    QLineEdit* USER = nullptr;
    QLineEdit* Oldpassword = nullptr;
    QLineEdit* newpassword = nullptr;
    QLineEdit* newpasswordagain = nullptr;
    QLineEdit* hint = nullptr;
    QLabel* LblUser = nullptr;
    QLabel* LblOldPass = nullptr;
    QLabel* LblNewPass = nullptr;
    QLabel* lblConfirm = nullptr;
    QLabel* LblHint = nullptr;
    Button2* CmdOK = nullptr;
    Button2* CmdClose = nullptr;
};
