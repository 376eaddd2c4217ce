#pragma once

#include "EditorBase.h"
#include "EditorFind.h"

#include <QHash>
#include <QStringList>
#include <QPointer>

class CheckParameters;
class IFormUI;
class IPropUI;
class QAction;
class QSplitter;
class QToolBar;

// The editor of document programs: entry forms (program type 100) and lists (type 105). It creates
// the form named by the program's class identifier, drives it through IFormUI from its toolbar and
// from the form's Command event, runs the program's auditors and tools, and keeps a property panel
// beside the form when the program's options name one ("prop=<class id>").
class oedit : public EditorBase
{
    Q_OBJECT

public:
    static constexpr int ListProgramType = 105;

    explicit oedit(QWidget* parent = nullptr);
    ~oedit() override;

    // ID: the document to show (0 or empty for none); OpenMode: OpenMode.h. True when the form is
    // running; a failure is reported as errmessage and leaves nothing behind.
    Q_INVOKABLE bool Ux_Init(SystemObject* pcSystem, int ProgID, const QVariant& ID, int OpenMode,
                             ParameterCollection* cParameters);
    Q_INVOKABLE void Clear() override;

    // Runs a toolbar command by its key ("new", "edit", "save", "cancel", "delete", "first",
    // "previous", "next", "last", "check", "uncheck", "find", "filter", "refresh", "print",
    // "preview", "tools", "close"), and "findnext", which has no button. Find and filter show the
    // editor's own dialogs and hand the form the criteria of both (EditorFind); cancelling them
    // calls nothing. A command the user may not run is refused with a message that says why; the
    // result is false then and when the form did nothing.
    Q_INVOKABLE bool runCommand(const QString& key);
    // Settles unsaved changes (queryClose) and asks the host to close. False when the user chose
    // to stay or the save failed.
    Q_INVOKABLE bool closeForm();
    bool isModified() override;
    // With unsaved changes, asks "单据已经修改，是否保存？": 是 saves (a failed save stays), 否 leaves
    // them, 取消 stays. Every way of closing a page asks through here.
    bool queryClose() override;
    // Runs the tool of the program registered under the menu code on the current document.
    Q_INVOKABLE bool runTool(const QString& menuCode);
    // Pops up the tools menu (the form's own items, then the program's tools) at (x, y) twips in
    // the form's coordinates and runs the choice.
    Q_INVOKABLE bool popupTools(int x, int y);

    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(const QString& key) const { return m_actions.value(key); }
    QWidget* propertyPanel() const { return m_panel; }
    bool isEditing() const { return m_editing; }
    bool isList() const { return program().ProgType() == ListProgramType; }

protected:
    void onFormMessage(const QString& text) override;
    void onFormUnLoad(bool* pbReturn) override;
    void onFormCommand(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel) override;
    void onFormProperty(const QString& name, const QVariant& value, bool autoUpdate) override;
    void onFormVsMouseDown(int button, int shift, float x, float y, QWidget* grid) override;

private:
    void buildToolBar();
    void updateActions();
    // The reason the user may not run the command; empty when allowed.
    QString refusal(const QString& key, int progId) const;
    bool refuse(const QString& reason);
    // Puts the words of what failed on the status line, until the form says something of its own
    // or the next command succeeds.
    void showFailure(const QString& text);
    void succeeded();
    bool audit(bool cancelAudit, int progId);
    bool print(bool preview);
    // The form's DoPrint, and in *failure the words of the first failure the data layer raised
    // meanwhile (empty: none).
    bool writePrintData(bool preview, QString* failure);
    // Lets the user edit the colour scheme of a list program ("Render" from the list's grid menu).
    bool designColorScheme(int listProgId, QObject* grid);
    bool startPanel();
    void showPanelFor(int documentId);
    bool formStatusEnabled() const;
    void release();

    IFormUI* m_formUi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QHash<QString, QAction*> m_actions;
    EditorFind m_find;
    QPointer<QWidget> m_panel;
    IPropUI* m_panelUi = nullptr;
    int m_panelId = 0;
    bool m_editing = false;
    QStringList m_listCommands;  // the entry commands a list form answers itself
    bool m_statusRestored = false;
    // The status line tells of a refusal or a failure of the editor's own (a print, an audit run).
    bool m_failureShown = false;
};
