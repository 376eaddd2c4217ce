#pragma once

#include <QString>
#include <QVariant>

class Database;
class ParameterCollection;
class QWidget;

// What the member forms share about members and the library.
namespace MemberData {

// The card of a usable member (inactive = 1).
struct Card
{
    bool found = false;
    qint64 memberId = 0;   // 会员ID
    qint64 partnerId = 0;  // 往来ID
    QString cardNumber;    // 会员卡号
    QString memberName;    // 会员名称
};

// The usable card with that number; `found` false when there is none (or on failure, with the
// database's reason in `error`).
Card cardByNumber(Database& db, const QString& cardNumber, QString* error = nullptr);
// The usable card of a partner.
Card cardOfPartner(Database& db, qint64 partnerId, QString* error = nullptr);
// Inside the caller's transaction: holds the member's row until the transaction ends (on the
// server) and tells in *usable whether the card is usable: false for a cancelled card and for no
// card at all. False, with the reason in *error, when the row could not be read.
bool lockMember(Database& db, qint64 memberId, bool* usable, QString* error);

// The numeric value of an option of the program's xt_objects row, written back as text (an
// option with an empty or non-numeric value gives "0"); empty when the program has no such option.
QString numericProgramOption(Database& db, int progId, const QString& option, QString* error = nullptr);


} // namespace MemberData
