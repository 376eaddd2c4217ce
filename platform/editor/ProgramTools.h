#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidgetList>

class SystemObject;
class ToolMenu;
class QWidget;
class jqTxt_S;

// The tools a program offers (xt_objectstool, in toolorder): listed into a tools menu and run on
// one document. A tool's SendMessage is relayed through toolMessage while it runs.
class ProgramTools : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QString menuCode;
        QString menuName;
        QString classId;
    };

    // Keys of the program's tools in a menu are this prefix followed by the menu code, so they
    // cannot be taken for the keys of a form's own items.
    static constexpr char keyPrefix[] = "xt_objectstool:";

    ProgramTools(SystemObject* system, int progId, QObject* parent = nullptr);

    // False with lastError() when the table cannot be read.
    bool load();
    const QList<Entry>& entries() const { return m_entries; }
    // Appends the tools to the menu, after a separator when the menu already holds items.
    void addTo(ToolMenu& menu) const;
    // The menu code a menu key stands for; empty when the key is not one of these tools.
    static QString menuCodeOfKey(const QString& key);

    // Creates the tool of the menu code, Init with the program and the document, hands it the
    // grids among the form's controls (IDesignUI::Controls) in its parameters, then the text of
    // each of its boxes captioned with 手机 under that caption, Action, Clear.
    // False with lastError() when the code is unknown, the tool cannot be created, or it fails
    // with a reason in its error holder; False with an empty lastError() when it did not succeed
    // without one (it has told the user itself, or has nothing to report: the send tools answer
    // False after every send).
    bool run(const QString& menuCode, int documentId, QWidget* form = nullptr);

    // The grids among the form's controls, in their order: the list grids and the line grids.
    static QWidgetList gridsOf(QWidget* form);
    // The text boxes among the form's controls whose caption holds 手机 (a phone number).
    static QList<jqTxt_S*> phoneBoxesOf(QWidget* form);
    QString lastError() const { return m_error; }

signals:
    void toolMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

private slots:
    void relayMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

private:
    bool fail(const QString& text);

    SystemObject* m_system = nullptr;
    int m_progId = 0;
    QList<Entry> m_entries;
    QString m_error;
};
