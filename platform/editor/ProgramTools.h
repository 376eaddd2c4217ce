#pragma once

#include <QList>
#include <QObject>
#include <QString>

class SystemObject;
class ToolMenu;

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

    // Creates the tool of the menu code, Init with the program and the document, Action, Clear.
    // False with lastError() when the code is unknown, the tool cannot be created, or Action fails
    // with a reason in the tool's error holder; False with an empty lastError() when the tool
    // refused without one (it has told the user itself).
    bool run(const QString& menuCode, int documentId);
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
