#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Button2;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class SystemObject;

// "系统选项": the installation's own settings in the configuration file (form resizing, keeping a
// form's state, registering forms before they run, the language, the upgrade namespace) and, on
// the second tab, the short date and time formats the program shows. The machine's locale is
// shown, never changed: the formats are settings of this installation, applied at once to the
// open windows.
class frmParameter : public QDialog
{
    Q_OBJECT

public:
    explicit frmParameter(SystemObject* system, QWidget* parent = nullptr);
    ~frmParameter() override;

    // Keeps both, loads the settings and shows the window modally; returns when it closes.
    void Ux_Init(int ProgID, const QString& Caption);

    // The main window's status prompt by default; tests record it instead.
    using Prompt = std::function<void(const QString& text)>;
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

    Q_INVOKABLE void CmdSave_Click();
    Q_INVOKABLE void cmdSetNy_Click();
    Q_INVOKABLE void CmdSetTime_Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    QWidget* buildCommonTab();
    QWidget* buildRegionTab();
    QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);
    Button2* makeButton(QWidget* parent, const QString& name, const QString& caption);

    void Form_Load();
    void loadSettings();
    void loadLanguages(const QString& current);
    void showDateFormat();
    void showTimeFormat();
    // Writes one format into the configuration file and the running program; false (and the
    // reason shown) when the file could not be written.
    bool storeFormat(const QString& key, const QString& path, const QString& format);
    void announceFormatChange();
    void prompt(const QString& text);
    QString configFile() const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    QString m_caption;
    QStringList m_languageFiles;
    Prompt m_prompt;

    QTabWidget* XTab = nullptr;
    QList<QCheckBox*> Chk;
    QList<QLabel*> lbl;
    QComboBox* Cmb = nullptr;
    QLineEdit* txt = nullptr;
    Button2* CmdSave = nullptr;
    Button2* CmdClose = nullptr;
    QLineEdit* txtregion = nullptr;
    QComboBox* cobDate = nullptr;
    Button2* cmdSetNy = nullptr;
    QLabel* lblExam = nullptr;
    QComboBox* cobTime = nullptr;
    Button2* CmdSetTime = nullptr;
    QLabel* lblTime = nullptr;
};
