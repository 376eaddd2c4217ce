#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <deque>

#include "VoucherLine.h"

class Database;
class SystemObject;

// The lines of a voucher, counted from 1.
class VoucherLines
{
public:
    int Count() const { return int(m_lines.size()); }
    VoucherLine& Item(int index);  // 1..Count; out of range throws std::out_of_range
    const VoucherLine& Item(int index) const;

private:
    friend class Voucher;
    std::deque<VoucherLine> m_lines{1};  // a new voucher holds one empty line
};

// The header values that callers set by name (Voucher::Fields): "progID" (the program that
// keeps the rows as its documents).
class VoucherFields
{
public:
    QVariant Item(const QString& name) const;
    // False for a name the voucher does not know.
    bool setItem(const QString& name, const QVariant& value);

private:
    friend class Voucher;
    qint32 m_progId = 0;
};

// Writes ledger vouchers into gl_accvouch, one row per line, and audits, un-audits and deletes
// single rows by i_id. Every member works inside the caller's open transaction when there is
// one (the rows are then visible to the caller's next queries and go with its rollback) and in
// one transaction of its own otherwise: a voucher lands with all its lines or not at all. Row
// ids come from the xt_ids counter and never repeat, whatever other connections write.
//
// Auditing a row (ibook 1, the auditor in cbook) posts it into the balances of gl_accass (per
// period, account and customer: me = debit minus credit, carried into the later periods);
// un-auditing takes it out again. An audited row can be neither changed nor deleted. A line
// that names a document to write off (WriteOffProgID, WriteOffID) marks that document's rows on
// the same account as partly (iflagperson 1) or fully (2) written off while it is audited.
//
// Several workstations post onto the same balance rows. The first audit or un-audit of a posting
// (the rows of one source document, or of one voucher) takes the balance rows of all of its rows at
// once, in one order (BalanceRows), so that two postings on one customer wait for each other
// instead of deadlocking, whatever order their callers go through the rows in.
//
// The members that take a SystemObject use its Database, and its signed-in user where no Maker
// or Checker is set.
class Voucher
{
public:
    qint32 Period = 0;             // YYYYMM
    QDate VoucherDate;
    QString Maker;
    QString Checker;
    qint64 ino_id = 0;             // voucher number; 0: the program's next (NextNumber)

    VoucherLines& Lines() { return m_lines; }
    const VoucherLines& Lines() const { return m_lines; }
    VoucherFields& Fields() { return m_fields; }
    // Appends a line; it is then Lines().Item(Lines().Count()).
    VoucherLine& NewLine();

    // Inserts every line as a new row and gives each line its new i_id (an id a line held
    // before is not used: Update rewrites rows).
    bool Add(Database& db, const QString& userName = {});
    // Rewrites the rows whose ids the lines hold and adds the lines that hold none. Refused for
    // an audited row.
    bool Update(Database& db, const QString& userName = {});
    // One row by its id. Delete is refused for an audited row; Check of an audited and UnCheck
    // of an unaudited row change nothing and succeed. A missing row is refused.
    bool Delete(Database& db, qint64 id);
    bool Check(Database& db, qint64 id, const QString& auditor);
    // Refused, with the reason in lastError(), for a row that an audited row of another document
    // (another ioutprogid or another iouti_id) writes off on the same account, whether the row
    // itself is audited or not: its caller deletes the rows it un-audits. A row whose iflagperson
    // is 0 is not looked at. flag: 1 for a prepayment row in a receivables reversal; accepted, no
    // different effect.
    bool UnCheck(Database& db, qint64 id, int flag = 0);

    // The same through the SystemObject of the run.
    bool Add(SystemObject* system, Voucher* = nullptr, bool* ok = nullptr);
    bool Update(SystemObject* system, Voucher* = nullptr, bool* ok = nullptr);
    bool Delete(SystemObject* system, qint64 id, bool* ok = nullptr);
    bool Check(SystemObject* system, qint64 id, int = 0, int = 0);
    bool UnCheck(SystemObject* system, qint64 id, int = 0, int flag = 0);

    // The next voucher number of a program: one more than the largest its rows hold. Taken
    // under a lock that lasts until the caller's transaction ends, so two workstations saving at
    // the same moment never share a number: call it inside the transaction that writes the rows.
    // The numbers follow one another without a gap, so on the server the next voucher of the
    // program waits for a workstation stopped inside its save (until the server ends its session),
    // and past the wait is told so (DatabaseError::numberingWaitText). An empty text and the
    // number, or the reason it failed.
    static QString NextNumber(Database& db, qint32 progId, qint64& number);

    // A customer's account in the balances of a period.
    struct Balance
    {
        QString ccode;
        qint64 customer = 0;
        qint32 period = 0;
    };
    // Takes the balance rows inside the caller's transaction as an audit takes them before it
    // posts: in one order for every workstation, held until the transaction ends (on the server).
    // A caller that reads a balance to decide what it posts takes it first, together with those its
    // posting changes, so that no posting elsewhere lands between its read and its posting. A
    // missing row of a period is made (its opening brought forward) when makeMissing is set, as a
    // caller that posts into that period anyway wants: a first posting in flight elsewhere that
    // makes it is then waited for too. Such a caller adds its vouchers before it takes the rows:
    // every posting takes its voucher number and line ids, whose counters stay held until its
    // transaction ends, before any balance row. An empty text, else the reason.
    static QString LockBalances(Database& db, const QList<Balance>& balances, bool makeMissing);

    // Why the last member failed; empty after a success.
    QString lastError() const { return m_error; }

private:
    bool write(Database& db, const QString& userName, bool adding);
    bool setAudited(Database& db, qint64 id, bool audited, const QString& auditor);
    bool fail(const QString& error);

    VoucherLines m_lines;
    VoucherFields m_fields;
    QString m_error;
};
