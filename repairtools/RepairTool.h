#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "IToolUI.h"

class Database;
class ErrorInfo;
class SystemObject;
class TransactionGuard;

// What every tool of this library shares: it keeps the system object, the offering list's program
// number and the selected document from Init on, keeps no parameters, and tells nothing about
// itself (Author, Version, FriendlyName, Description are empty).
class RepairTool : public QObject, public IToolUI
{
    Q_OBJECT
    Q_INTERFACES(IToolUI)

public:
    explicit RepairTool(QObject* parent = nullptr);

    ToolParameters* Parameters() override { return nullptr; }
    void setParameters(ToolParameters*) override {}
    bool Init(SystemObject* pcSystem, int plCzID, int plAutoID) override;
    bool Clear() override;
    QString Author() override { return {}; }
    QString Version() override { return {}; }
    QString FriendlyName() override { return {}; }
    QString Description() override { return {}; }
    IError* Error() override { return nullptr; }

protected:
    SystemObject* system() const;
    Database* database() const;
    int progId() const { return m_progId; }
    int documentId() const { return m_documentId; }
    // What Clear answers once the system object is let go.
    virtual bool clearResult() const { return true; }

private:
    QPointer<SystemObject> m_system;
    int m_progId = 0;
    int m_documentId = 0;
};

// The tools that change a repair order: they own an error holder for what failed unexpectedly,
// and tell the open forms of the change through SendMessage.
class OrderTool : public RepairTool
{
    Q_OBJECT

public:
    explicit OrderTool(QObject* parent = nullptr);
    ~OrderTool() override;

    IError* Error() override;

signals:
    void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);

protected:
    bool clearResult() const override { return false; }
    // Records an unexpected failure (no database to work on, a statement that failed outside the
    // tool's own tests) in the holder, where the editor reads why the tool did not do its work.
    bool failUnexpectedly(const QString& description);
    // Commits the tool's change when its statement ran; otherwise, or when the commit fails, rolls
    // back and shows the database's reason (error icon, "提示："). True when the change is stored.
    static bool commitOrShow(TransactionGuard& transaction, Database& db, bool statementRan);

private:
    ErrorInfo* m_error = nullptr;
};
