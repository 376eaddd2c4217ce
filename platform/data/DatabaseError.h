#pragma once

#include <QString>

// The last failure of a Database. Every successful statement clears it, so callers test
// Description().isEmpty() after each step of their work.
class DatabaseError
{
public:
    // What the failed statement was part of, for the words the clerk reads: a change is said to be
    // lost only where one was being written (inside a transaction or at its start), and only to be
    // in doubt where the server went away while it committed.
    enum class Work { Reading, Writing, Committing };

    QString Description() const { return m_description; }
    QString sql() const { return m_sql; }
    int nativeCode() const { return m_nativeCode; }
    QString nativeText() const { return m_nativeText; }  // the driver's code as text (PostgreSQL: the SQLSTATE)
    bool isEmpty() const { return m_description.isEmpty(); }
    // Another user's work held what the statement needed past the wait: on the file database a
    // write of another user's, and Description() is then busyText(); on the server a row or table
    // another workstation holds, past the session's lock_timeout, and Description() is then
    // lockWaitText(). detail() keeps the driver's own words for the log.
    bool isBusy() const { return m_kind == Kind::Busy; }
    // The disk that holds the database has no room for the write (SQLite: SQLITE_FULL; PostgreSQL:
    // SQLSTATE 53100): Description() is then diskFullText(), and detail() keeps the driver's words.
    bool isDiskFull() const { return m_kind == Kind::DiskFull; }
    // The server went away (a restart, a failover, an administrator ending the session) or could
    // not be reached again: Description() is then connectionLostText(), and detail() keeps the
    // driver's words.
    bool isConnectionLost() const { return m_kind == Kind::ConnectionLost; }
    // The system refused to read or write the file database (SQLite: SQLITE_IOERR and its extended
    // codes): Description() is then ioErrorText(), and detail() keeps the driver's words.
    bool isIoError() const { return m_kind == Kind::IoError; }
    // The file database met what it took for a damaged file (SQLite: SQLITE_CORRUPT, SQLITE_NOTADB).
    // SQLite reports a read the system refused with EIO so too: a failing disk or a network share
    // gone reads as a damaged file. Description() is then unreadableText(), which names both, and
    // detail() keeps the driver's words.
    bool isUnreadable() const { return m_kind == Kind::Unreadable; }
    // The connection did not open: the server did not answer or refused it, or the file database
    // could not be opened. Description() is then cannotOpenText(), and detail() keeps the
    // driver's words and what of the configuration was tried.
    bool isCannotOpen() const { return m_kind == Kind::CannotOpen; }
    // The server cancelled the statement (PostgreSQL: SQLSTATE 57014): a statement_timeout the shop
    // set ran out, or an administrator cancelled it. The session stays; a transaction it was in is
    // undone whole. Description() is then cancelledText(), and detail() keeps the driver's words.
    bool isCancelled() const { return m_kind == Kind::Cancelled; }
    // A row was refused for a value that another row of its table holds in a column that must be
    // unique (PostgreSQL: SQLSTATE 23505; SQLite: SQLITE_CONSTRAINT_UNIQUE or _PRIMARYKEY): another
    // workstation saved the same code or name since the form checked it. Description() is then
    // duplicateText(), and detail() keeps the driver's words. A form that knows which value it was
    // names it (tellAsValueTaken).
    bool isDuplicate() const { return m_kind == Kind::Duplicate; }
    // Description() is words of our own for a trouble of the database itself, whichever statement
    // met it, rather than the driver's words about the statement.
    bool hasOwnWords() const { return m_kind != Kind::Driver; }
    QString detail() const { return m_detail.isEmpty() ? m_description : m_detail; }
    static QString busyText();
    static QString lockWaitText();
    // The numbers that follow one another without a gap: a document's number (per program and
    // day) and the ledger's voucher number (per program); and the keys of new rows (per table and
    // key column), which a save holds only where it takes them inside its own transaction (its
    // server let no key session in).
    enum class Numbering { Documents, Vouchers, Keys };
    // On the server a gapless number is held by the save that took it until that save ends, so the
    // next save of that kind waits for it: past the wait, what holds is another workstation's save
    // of that kind (one that stopped answering holds for about a minute), never the same document.
    static QString numberingWaitText(Numbering numbering);
    // The server's lock wait (isBusy()) met by the statement that takes a gapless number is told
    // as the numbering's: the words become numberingWaitText(), the driver's stay in detail(). Any
    // other error is left as it is.
    void tellAsNumberingWait(Numbering numbering);
    // A value a save checks against other rows (a plate, a code, a name) is locked by that save until
    // it ends (ValueLock), so the next save of the same value waits for it: past the wait, another
    // workstation is saving that very value (`what`, the clerk's name for it, and the value as
    // typed). The server's lock wait is told so; any other error is left as it is.
    static QString valueWaitText(const QString& what, const QString& value);
    void tellAsValueWait(const QString& what, const QString& value);
    static QString duplicateText();
    // A duplicate (isDuplicate()) of a value the form knows: the words name it.
    static QString valueTakenText(const QString& what, const QString& value);
    void tellAsValueTaken(const QString& what, const QString& value);
    // The server undid the work to break a deadlock or a serialization conflict with another
    // user's (SQLSTATE 40P01, 40001): Description() is then conflictText(), and detail() keeps the
    // driver's own words.
    static QString conflictText();
    static QString diskFullText();
    static QString connectionLostText(Work work);
    static QString ioErrorText(Work work);
    static QString unreadableText(Work work);
    static QString cancelledText(Work work);
    // server: a database on the server, else a database file; `name` is its database or file.
    static QString cannotOpenText(bool server, const QString& name);

    void clear();
    void set(const QString& description, const QString& sql = QString(), const QString& nativeText = QString());
    // `text`: busyText() or lockWaitText().
    void setBusy(const QString& text, const QString& detail, const QString& sql, const QString& nativeText);
    void setConflict(const QString& detail, const QString& sql, const QString& nativeText);
    void setDiskFull(const QString& detail, const QString& sql, const QString& nativeText);
    void setConnectionLost(Work work, const QString& detail, const QString& sql, const QString& nativeText);
    void setIoError(Work work, const QString& detail, const QString& sql, const QString& nativeText);
    void setUnreadable(Work work, const QString& detail, const QString& sql, const QString& nativeText);
    void setCancelled(Work work, const QString& detail, const QString& sql, const QString& nativeText);
    void setDuplicate(const QString& detail, const QString& sql, const QString& nativeText);
    // `reason`: why, in our own words, when it is known; the words then name it.
    void setCannotOpen(bool server, const QString& name, const QString& detail, const QString& nativeText,
                       const QString& reason = QString());
    // Adds what became of the work to the driver's words: to the description when it is the
    // driver's, to detail() when the description is words of our own.
    void addNote(const QString& note);

private:
    enum class Kind { Driver, Busy, Conflict, DiskFull, ConnectionLost, IoError, Unreadable, CannotOpen, Cancelled, Duplicate };
    void setOwnWords(Kind kind, const QString& text, const QString& detail, const QString& sql, const QString& nativeText);

    QString m_description;
    QString m_sql;
    int m_nativeCode = 0;
    QString m_nativeText;
    QString m_detail;
    Kind m_kind = Kind::Driver;
};
