#pragma once

#include <QString>

class IError;
class SystemObject;

// The logging of the auditor libraries, shared by every auditor object of a library on the
// user-interface thread: the last Init decides whether ReportError writes a log record or shows a
// message box.
namespace AuditLogger {

// Whether ReportError logs (true) or shows a box (false); every auditor's Init sets it.
void setEnabled(bool enabled);
bool enabled();
// Whether InitLogger has run on this thread.
bool started();

// The failure caught last, held until ReportError hands it on: its description and source.
void setPendingError(const QString& description, const QString& source = QString());
void clearPendingError();

} // namespace AuditLogger

// Opens the auditors' own log writer on the program's configuration file, once per thread.
void InitLogger(SystemObject* poSystem);

// Records a failure: at levels 4, 8 and 16 into the holder with the pending failure (a null holder
// is replaced by a new clsError), which is then cleared; then either one log record (source
// "DataAccess") or a message box: level 2 "提示:" with an information icon, 4 "错误:" with an
// exclamation mark, 8 "错误:" with a critical icon, no box at any other level. The title argument
// is not shown.
void ReportError(IError* holder, const QString& message, int level, const QString& title);
