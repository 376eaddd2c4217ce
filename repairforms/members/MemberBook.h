#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "Money.h"
#include "ValueLock.h"
#include "Voucher.h"

class Database;
class SystemObject;
class clsKjType;

// A membership as the enrolment dialog writes it. Dates that are not set stand for "none".
struct MemberEntry
{
    qint64 memberId = 0;  // 0: a new member, given its id by the save
    qint64 partnerId = 0;
    qint64 levelId = 0;
    QString number;
    QString name;
    QString card;
    QString phone;
    QString remark;
    QString password;  // as typed, for a new member only; kept as a salted hash
    qint64 serial = 0;
    qint64 cardType = 0;
    Money credit;
    QDate valid;
    QDate joined;
    QDate issued;
    QDate closing;
    Money openingValue;
    Money openingPoints;
    // Whether the opening value and points are still the enrolment's to change (no credit line on
    // the account yet); a locked one keeps its opening line.
    bool valueOpen = true;
    bool pointsOpen = true;
};

// The writes of the member dialogs: each one runs in one transaction of the shared connection, so
// a membership and its ledger lines land together or not at all. Every method answers an empty
// text on success, else the reason, with nothing left written.
//
// The member ledger lines are single-sided, audited gl_accvouch rows of the member list's
// program (ioutprogid), naming the customer in iouti_id and icus_id and the member in iperson_id:
// a debit for the opening value and points, credits writing them off at cancellation.
class MemberBook
{
public:
    MemberBook(SystemObject* system, int progId, const clsKjType& accounts);

    QString cardAccount() const { return m_cardAccount; }
    QString pointsAccount() const { return m_pointsAccount; }

    // Balances of the customer in the current period (null without a ledger row).
    QVariant balance(qint64 partnerId, const QString& account) const;
    // Whether a credit was ever posted on the member's card (then its opening line stays).
    bool hasCredit(qint64 partnerId, qint64 memberId, const QString& account) const;

    // Inserts a new member (with the id it takes) or updates the editable fields of one, and
    // replaces the opening lines of the accounts still open. The values no other member may hold
    // (`unique`) are locked first and asked again: one another workstation saved since answers the
    // words that name it, its index in *taken.
    QString save(MemberEntry& entry, const QList<ValueLock::Unique>& unique = {}, qsizetype* taken = nullptr);
    // The stored password matches the typed one; an empty stored one matches only empty text.
    bool passwordMatches(qint64 memberId, const QString& typed) const;
    QString changeCard(qint64 memberId, const QString& card, const QString& password);
    QString upgrade(qint64 memberId, qint64 levelId);
    // Writes the card balance and the points off with two credit lines of the balances read
    // inside the transaction, and marks the membership cancelled on the work date. *alreadyGone
    // (with an empty answer) when it was cancelled meanwhile.
    QString cancel(qint64 memberId, bool* alreadyGone);

private:
    Database& db() const;
    int period() const;
    // A member ledger line, not yet added.
    Voucher memberLine(const MemberEntry& entry, const QString& account, Money debit, Money credit,
                       const QString& digest) const;
    // Audits the added line.
    QString check(Voucher& voucher);
    // The ids of the member's lines on the account (the opening line among them).
    QString openingLines(qint64 partnerId, qint64 memberId, const QString& account, QList<qint64>* ids);
    // Un-audits and removes the lines.
    QString takeOut(const QList<qint64>& ids);
    // Holds an existing member's row for the save and closes the openings that a credit holds now.
    QString holdMember(MemberEntry& entry);
    QString uniqueValuesFree(qint64 memberId, const QList<ValueLock::Unique>& unique, qsizetype* taken);
    QString writeMember(MemberEntry& entry);

    SystemObject* m_system;
    int m_progId;
    QString m_cardAccount;
    QString m_pointsAccount;
};
