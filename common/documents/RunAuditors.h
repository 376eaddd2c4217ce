#pragma once

class SystemObject;

// Runs the auditors registered for a program (xt_objectsWorkCzID) on one document; action is the
// CheckAction handed to every auditor (0 audits, any other value cancels the audit). This is the
// editor's audit run: all auditors in one transaction, so one that refuses leaves the document as
// it was, and a program without a registered auditor fails with a message rather than silently.
// Failures have been shown to the user when it returns false.
bool RunAuditors(SystemObject* system, int progId, int documentId, int action);
