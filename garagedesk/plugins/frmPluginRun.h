#pragma once

#include "PluginScan.h"
#include "SystemObject.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Button2;
class IExtPluginUI;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The add-on runner: every add-on (_IExtPluginUI) of the plugin folder, with its description and
// developer, configured or run on the user's word. An add-on the registry does not know is made
// straight from its file. Each add-on object lives for one listing, configuring or run only.
class frmPluginRun : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColText, ColAuthor, ColFileName, ColClassName, ColPath, ColName, ColReg, ColumnCount };

    using Prompt = std::function<void(const QString& text, int mode)>;

    explicit frmPluginRun(SystemObject* system, QWidget* parent = nullptr);

    // Opens the runner modally over owner for the menu item of program progId; returns when it closes.
    static void showFor(SystemObject* system, int progId, const QString& caption, QWidget* owner);

    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
    QTreeWidget* list() const { return LV; }

    void Ux_Init(int ProgID, const QString& Caption);
    void Cmd_Click(int Index);
    void LV_DblClick() { Cmd_Click(1); }
    void ShowDetails(QTreeWidgetItem* row);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void fillList();
    void addRow(const PluginMatch& match);
    void configure(QTreeWidgetItem* row);
    void run(QTreeWidgetItem* row);
    // Creates the row's add-on; *name is what a failure of the creation is reported under.
    IExtPluginUI* create(QTreeWidgetItem* row, std::unique_ptr<QObject>& holder, QString* name);
    QTreeWidgetItem* selectedRow() const;
    void prompt(const QString& text);

    QPointer<SystemObject> m_system;
    Prompt m_prompt;
    int m_progId = 0;
    QString m_caption;
    bool m_columnsSized = false;

    QTreeWidget* LV = nullptr;
    QLabel* lblDescription = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QLabel* lblAuthor = nullptr;
    QList<Button2*> Cmd;
};
