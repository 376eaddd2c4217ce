#pragma once

// The audit action handed to ICheckUI::IsCanCheck and ICheckUI::Check. Only 0 audits: every other
// value, not just CheckActionCancel, cancels the audit.
enum CheckAction : int {
    CheckActionAudit = 0,
    CheckActionCancel = 1,
};

inline bool isAuditCancel(int pemCheckAction)
{
    return pemCheckAction != CheckActionAudit;
}
