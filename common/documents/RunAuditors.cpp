/*
 * Hands the audit to a temporary AuditRun and returns its answer.
 */
#include "RunAuditors.h"

#include "AuditRun.h"

bool RunAuditors(SystemObject* system, int progId, int documentId, int action)
{
    return AuditRun(system).run(progId, documentId, action);
}
