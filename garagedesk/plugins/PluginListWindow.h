#pragma once

#include "DialogService.h"
#include "PluginScan.h"
#include "SystemObject.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Button2;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class XmlHelper;

// What the plug-in manager and the text-message channel manager share: the list of the classes
// the scan finds in the plugin folder (one row per class and interface), each row's load text
// taken from the configuration file's lists by friendly name, the check box that switches the
// selected row, and the save that rewrites those lists whole from the rows.
//
// Because a save rewrites the lists whole, it is refused when the scan stopped early: the rows
// of the files after the one that could not be read would be dropped from the file.
class PluginListWindow : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColText, ColStyleName, ColLoad, ColFileName, ColClassName, ColStyle, ColInterface, ColumnCount };

    using Prompt = std::function<void(const QString& text, int mode)>;

    // The main window's status prompt by default; tests record it instead.
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

    QTreeWidget* list() const { return lvPlugin; }
    bool scanComplete() const { return m_scan.complete; }

    // A row counts as loaded for "加载" and for "true" in any letter case.
    static bool isLoaded(const QString& loadText);
    QString description(QTreeWidgetItem* row) const;

    void ShowPluginDetails(QTreeWidgetItem* row);
    void Chk_Click();
    void CmdConfig_Click();
    void CmdOK_Click();

    void done(int result) override;

protected:
    // One configuration list the window reads its load texts from and rewrites on save.
    struct ConfigList
    {
        QString listName;       // "plugins" under /configuration/system
        QString entryName;      // "plugin"
        QString interfaceName;  // the rows that are written into it
    };

    PluginListWindow(SystemObject* system, const QString& objectName, const QString& title, const QString& checkText,
                     QWidget* parent);

    // Runs the opening steps; the subclass calls it at the end of its constructor.
    void Form_Load();

    virtual QStringList interfaceNames() const = 0;
    virtual QList<ConfigList> configLists() const = 0;
    // The scan's step for one class: adds its row (or nothing) with appendRow.
    virtual void addRow(const PluginMatch& match) = 0;
    virtual void configure(QTreeWidgetItem* row) = 0;
    // The load text a switched-on row of that interface takes, and the one it is saved with.
    virtual QString switchedOnText(const QString& interfaceName) const;
    virtual QString savedLoadText(QTreeWidgetItem* row) const;

    QTreeWidgetItem* appendRow(const QString& text, const QString& description);
    void prompt(const QString& text);
    // After a configure: a failure is logged as a warning, the object's own notice as a notice;
    // only a clean run reports the row as configured.
    void reportConfigured(const QString& rowText, const QString& failure, const QString& notice);
    SystemObject* system() const { return m_system; }
    QTreeWidgetItem* selectedRow() const;

private:
    void buildControls(const QString& checkText);
    void setUpColumns();
    void LoadPluginList();
    void readLoadTexts();
    bool rewriteList(XmlHelper& xml, const ConfigList& list);
    void refuseSave(const QString& text, int icon = DialogService::Exclamation);

    QPointer<SystemObject> m_system;
    Prompt m_prompt;
    PluginScan::Outcome m_scan;
    bool m_columnsSized = false;

protected:
    QTreeWidget* lvPlugin = nullptr;
    QGroupBox* fView = nullptr;
    QCheckBox* Chk = nullptr;
    QLabel* lbl = nullptr;
    QPlainTextEdit* TxtDescription = nullptr;
    Button2* CmdConfig = nullptr;
    Button2* CmdOK = nullptr;
    Button2* CmdCancel = nullptr;

    void showEvent(QShowEvent* event) override;
};
