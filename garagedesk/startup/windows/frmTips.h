#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class Button2;
class CheckBox_XP;
class QLabel;
class QTextEdit;
class SystemObject;
class dLinkLabel;

// One usage tip at a time from Tips.txt in the program folder. The tip on screen when the window
// closes is the one it opens with next time.
class frmTips : public QDialog
{
    Q_OBJECT
public:
    explicit frmTips(SystemObject* system, QWidget* parent = nullptr);

    // Fills the tip list from the file; a missing file gives no tips.
    void LoadTips(const QString& Path);
    void btn_Click(int index);

    int tipIndex() const { return m_tipIndex; }
    const QStringList& tips() const { return m_tips; }

    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void showTip();
    QString appName() const;

    SystemObject* m_system = nullptr;
    QStringList m_tips;
    qint32 m_tipIndex = 1;
    bool m_unloaded = false;

    QTextEdit* txtTips = nullptr;
    QLabel* lblCount = nullptr;
    CheckBox_XP* chkNoTip = nullptr;
    QList<Button2*> btn;
    dLinkLabel* dLinkLabel3 = nullptr;
    dLinkLabel* dLinkLabel4 = nullptr;
};
