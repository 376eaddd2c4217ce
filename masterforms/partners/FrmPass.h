#pragma once

#include <QDialog>
#include <QPointer>

class Database;
class QLineEdit;
class QPushButton;
class SystemObject;
class jqTxt_S;

// The modal window "修改密码" that sets the password kept for one business partner after checking
// the old one. The password is kept in pdmwldw.开票帐号 as a salted hash (PasswordHash), never as
// the text itself; an empty column means the partner has no password.
class FrmPass : public QDialog
{
    Q_OBJECT

public:
    explicit FrmPass(QWidget* parent = nullptr);
    ~FrmPass() override;

    // Loads the partner and shows the window modally; returns when it is closed.
    bool ux_Init(SystemObject* system, qint64 partnerId);

    // Whether `password` is the partner's password: an empty password for a partner without one,
    // else a match against the stored hash.
    static bool verifyPartnerPassword(Database& db, qint64 partnerId, const QString& password);

    jqTxt_S* codeBox() const { return m_txtCode; }
    jqTxt_S* nameBox() const { return m_txtName; }
    QLineEdit* oldBox() const { return m_txtOld; }
    QLineEdit* newBox() const { return m_txtNew; }
    QLineEdit* confirmBox() const { return m_txtConfirm; }
    QPushButton* saveButton() const { return m_cmdSave; }

    bool save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void loadPartner();
    void oldPasswordChanged();
    bool oldMatches() const;

    QPointer<SystemObject> m_system;
    qint64 m_partnerId = 0;
    QString m_storedHash;

    jqTxt_S* m_txtCode = nullptr;
    jqTxt_S* m_txtName = nullptr;
    QLineEdit* m_txtOld = nullptr;
    QLineEdit* m_txtNew = nullptr;
    QLineEdit* m_txtConfirm = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
