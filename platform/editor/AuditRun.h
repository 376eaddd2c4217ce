#pragma once

#include <QString>

class SystemObject;

// One run of the auditors that xt_objectsWorkCzID registers for a program, on one document, in
// lNumber order. The whole run is one transaction on the account set's connection: an auditor
// that refuses (or cannot be created) rolls back what the auditors before it wrote, so a document
// is never left half audited. Failures are shown through the dialog service.
class AuditRun
{
public:
    explicit AuditRun(SystemObject* system) : m_system(system) {}

    // action: CheckAction (0 audits, any other value cancels the audit). True when every auditor
    // passed and the transaction was committed. A program with no registered auditor fails the
    // run unless formChangedState says that the form's own Check already changed the document.
    bool run(int progId, int documentId, int action, bool formChangedState = false);
    // The text of the last failure; empty after a successful run.
    QString lastError() const { return m_error; }

private:
    bool stop(const QString& text);

    SystemObject* m_system = nullptr;
    QString m_error;
};
