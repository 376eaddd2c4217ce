#pragma once

#include <QString>

#include <memory>
#include <vector>

class ICheckUI;
class QObject;
class SystemObject;

// One run of the auditors that xt_objectsWorkCzID registers for a program, on one document, in
// lNumber order. The whole run is one transaction on the account set's connection: an auditor
// that refuses (or cannot be created), or whose statement fails, rolls back what the auditors
// before it wrote, so a document is never left half audited. Inside the transaction the
// document's header row is locked first, then every auditor is asked whether the document may
// take the step (IsCanCheck), and only when all agree does the first one write (Check). Failures
// are shown through the dialog service.
class AuditRun
{
public:
    explicit AuditRun(SystemObject* system);
    ~AuditRun();

    // action: CheckAction (0 audits, any other value cancels the audit). True when every auditor
    // passed and the transaction was committed. A program with no registered auditor fails the
    // run unless formChangedState says that the form's own Check already changed the document.
    bool run(int progId, int documentId, int action, bool formChangedState = false);
    // The document's header row (its table and key column), locked first inside the run's
    // transaction (FOR UPDATE on the server), so that a save, a delete or another audit of the
    // document waits for the run to end, and the run for them. Without one the run locks the row
    // that the first auditor naming a table ("headerTable", "headerKey" properties) audits.
    void setHeader(const QString& table, const QString& keyColumn)
    {
        m_headerTable = table;
        m_headerKey = keyColumn;
    }
    // The text of the last failure; empty after a successful run.
    QString lastError() const { return m_error; }

private:
    struct Auditor;

    bool createAuditors(int progId, std::vector<Auditor>* auditors);
    bool lockHeader(const std::vector<Auditor>& auditors, int documentId);
    bool allMayCheck(const std::vector<Auditor>& auditors, int progId, int documentId, int action);
    bool stop(const QString& text);
    // A failed statement of the run: `reason` after the program-error words, unless the database
    // gave words of its own for it.
    bool stopOnDatabase(const QString& reason);

    SystemObject* m_system = nullptr;
    QString m_headerTable;
    QString m_headerKey;
    QString m_error;
};
