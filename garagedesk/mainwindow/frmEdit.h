#pragma once

#include "SystemObject.h"
#include "CommandLine.h"
#include "EditorEventHost.h"
#include "IMessageUI.h"

#include <QPointer>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class ParameterCollection;
class QLabel;
class QStatusBar;

// A window of its own that hosts exactly one editor: programs whose options ask for it, and every
// record another editor asks to open. It stays above its owner (the main window; the modal window
// that is up when it opens, which it then holds off until it closes), builds its
// editor's parameters from the caller's and the program's options, and shows a status bar with a
// message, the work date, the user and the accounting period. It closes itself when its editor
// asks to be removed, and receives the main window's broadcasts through IMessageUI.
class frmEdit : public QWidget, public IMessageUI, public EditorEventHost
{
    Q_OBJECT
    Q_INTERFACES(IMessageUI)

public:
    frmEdit(SystemObject* system, QWidget* owner);
    ~frmEdit() override;

    // Shows the window with the program's editor. False when the window could not open it; the
    // window has then closed (the reason was shown or logged).
    bool Ux_Init(int ProgID, const QString& Caption, int ProgType, const QVariant& vID, ParameterCollection* Params,
                 int OpenMode);
    // An editor that does not start is only logged, not shown (the alert window at start-up, which
    // has nothing to show on most days).
    void setQuietStartFailure(bool quiet) { m_quietFailure = quiet; }
    // Normal state, in front of the other windows.
    void bringForward();
    // Before the window goes other than by its editor's own 关闭: with unsaved changes, the
    // window comes to the front and its editor asks. False when it has to stay.
    bool queryClose();
    // Closes the window whose changes its owner has settled already (the program is ending).
    void closeSettled();

    int ProgID() const { return m_progId; }
    QString Caption() const { return m_caption; }
    int ProgType() const { return m_progType; }
    QVariant vID() const { return m_vID; }
    int OpenMode() const { return m_openMode; }
    ParameterCollection* Params() const { return m_params; }
    bool EditorUnloaded() const { return m_editorUnloaded; }
    QWidget* moControl() const { return m_editor; }
    QString statusText(const QString& panelKey) const;

    // IMessageUI
    ParameterCollection* MessageParameters() override { return nullptr; }
    void setMessageParameters(ParameterCollection*) override {}
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    // EditorEventHost
    SystemObject* hostSystem() override { return m_system; }
    bool isMainHost() const override { return false; }
    QWidget* ownerWindow() override { return m_owner; }
    void showStatusText(QObject*, const QString& text) override { SetStatus(text, 0); }
    void editorUnload(QObject* sender, bool flag) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool CreateEditor(int ProgID, int ProgType);
    void SetStatus(const QString& Text, int Panel);
    void addProgramOptions();
    void releaseEditor();
    QRect ownerArea() const;
    void fitToOwner();
    void centreOnOwner();

    QPointer<SystemObject> m_system;
    // The window it opens over and takes its room from; its parent is a modal window instead
    // while one is up.
    QPointer<QWidget> m_owner;
    int m_progId = 0;
    QString m_caption;
    int m_progType = 0;
    QVariant m_vID;
    int m_openMode = 0;
    ParameterCollection* m_params = nullptr;
    CommandLine m_options;
    bool m_editorUnloaded = false;
    bool m_starting = false;
    bool m_quietFailure = false;
    bool m_settled = false;  // the editor has had its question; closing asks no more
    QList<QVariantList> m_startReports;  // the editor's errmessage events while it starts
    QWidget* picHolder = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPointer<QWidget> m_editor;
};
