#pragma once

#include "EditorBase.h"
#include "EditorFind.h"

#include <QHash>

class IReportUI;
class QAction;
class QToolBar;
class VSFlexGrid;

// What the report editors share: they host a report form (IReportUI) named by the program's class
// identifier, start it in the order reports rely on (design parameters, Init, the parameters that
// opened it, the saved form state, the first Refresh), answer the toolbar, and relay the report's
// events to the host. A report's Detaile names another program: when that is a report it reaches
// the host as detailerpt, otherwise as detaile.
class ReportEditor : public EditorBase
{
    Q_OBJECT

public:
    explicit ReportEditor(QWidget* parent = nullptr);
    ~ReportEditor() override;

    // Saves the report's state and releases it. Safe to call twice.
    Q_INVOKABLE void Clear() override;

    // Runs a toolbar command by key: "refresh", "find", "preview", "print", "printsetup", "close".
    // A command the user may not run is refused with a message; false then and when the report
    // did nothing.
    Q_INVOKABLE bool runCommand(const QString& key);

    // The program's tools (xt_objectstool) as a menu at x, y in twips of the report; the chosen
    // one runs on the program with no document. False when nothing ran.
    Q_INVOKABLE bool popupTools(int x, int y);

    IReportUI* report() const { return m_report; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(const QString& key) const { return m_actions.value(key); }
    QString caption() const { return m_caption; }
    // The report's form-status file: <program folder>/selfbb/rpt<program number>.txt.
    QString formStatusFile() const;

protected:
    // The shared start of the Ux_Init variants. True when the report is running; a failure is
    // reported as errmessage and leaves nothing behind.
    bool startReport(SystemObject* system, int progId, const QString& caption, ParameterCollection* parameters);

    void onFormDetaile(int progId, int recordId, ParameterCollection* parameters) override;
    // "popuptool" with "x,y" (twips of the report): the program's tools as a menu there. "find" and
    // "filter": the editor's find and filter dialogs over the report's grid.
    void onFormCommand(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel) override;

private:
    void buildToolBar();
    bool refuse(const QString& reason);
    bool print(bool preview);
    bool formStatusEnabled() const;
    void release(bool saveState);
    // The report's grid (oTable) when it is a list grid; null otherwise.
    VSFlexGrid* reportGrid() const;

    IReportUI* m_report = nullptr;
    EditorFind m_find;
    QToolBar* m_toolBar = nullptr;
    QHash<QString, QAction*> m_actions;
    QString m_caption;
};
