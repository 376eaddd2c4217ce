/*
 * Writes memberships together with the ledger lines that belong to them. Saving and cancelling
 * each open a transaction, hold the member's row where one exists, and carry one error text
 * through their steps: a step runs only while that text is empty, so the first failure stops the
 * rest and leads to the rollback. Ledger lines are built by memberLine, added, and audited by
 * check only when their amounts are final. Balances and states are read from the database on each
 * call; the object itself keeps just the system, the program number and the two account codes.
 */
#include "MemberBook.h"

#include "AppInfo.h"
#include "Database.h"
#include "DatabaseError.h"
#include "ModuleInfo.h"
#include "PasswordHash.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TransactionGuard.h"
#include "Voucher.h"
#include "clsKjType.h"

namespace {

// An unset date is stored as 1900-01-01 instead of null. The enrolment dialog shows that day and
// anything earlier as an empty box, so both ends must keep the same marker.
QDate storedDateOf(const QDate& date)
{
    return date.isValid() ? date : QDate(1900, 1, 1);
}

QString memberDbError(Database& db, const QString& fallback)
{
    return db.Errors().isEmpty() ? fallback : db.Errors().Description();
}

} // namespace

MemberBook::MemberBook(SystemObject* system, int progId, const clsKjType& accounts)
    : m_system(system), m_progId(progId), m_cardAccount(accounts.i会卡金额()), m_pointsAccount(accounts.i会卡积分())
{
}

Database& MemberBook::db() const
{
    return *m_system->Database();
}

int MemberBook::period() const
{
    return m_system->ModuleInfo(QStringLiteral("system"), 0).CurrentPeriod();
}

// The rows are chosen by customer, not by member. SQL's sum over no rows is null, which a caller
// can tell from a balance of 0; a failed query has to be looked for in Errors().
QVariant MemberBook::balance(qint64 partnerId, const QString& account) const
{
    return db().Command(QStringLiteral("select sum(me) from gl_accass where ccode=:code and icus_id=:partner and iperiod=:period"))
        .bind(QStringLiteral("code"), account)
        .bind(QStringLiteral("partner"), partnerId)
        .bind(QStringLiteral("period"), period())
        .Scalar();
}

// Unlike the balance, this looks at the voucher lines of all periods and only at those naming this
// member. The credits are summed, so a write-off line of 0 alone does not count, while one of 120
// does.
bool MemberBook::hasCredit(qint64 partnerId, qint64 memberId, const QString& account) const
{
    const QVariant credit =
        db().Command(QStringLiteral("select sum(mc) from gl_accvouch where ccode=:code and icus_id=:partner and iperson_id=:member"))
            .bind(QStringLiteral("code"), account)
            .bind(QStringLiteral("partner"), partnerId)
            .bind(QStringLiteral("member"), memberId)
            .Scalar();
    return Money::fromVariant(credit) > Money();
}

Voucher MemberBook::memberLine(const MemberEntry& entry, const QString& account, Money debit, Money credit,
                              const QString& digest) const
{
    Voucher voucher;
    voucher.Period = period();
    voucher.VoucherDate = m_system->AppInfo()->LoginDate();
    voucher.Maker = m_system->AppInfo()->UserName();
    voucher.Checker = voucher.Maker;
    VoucherLine& line = voucher.Lines().Item(voucher.Lines().Count());
    line.ccode = account;
    line.md = debit;
    line.mc = credit;
    line.iperson_id = entry.memberId;
    line.icus_id = entry.partnerId;
    line.iouti_id = entry.partnerId;
    line.cdigest = digest;
    line.ioutprogid = m_progId;
    return voucher;
}

// The audit finds the line by its i_id, which the line takes when it is added, so Add must have
// succeeded before this is called.
QString MemberBook::check(Voucher& voucher)
{
    return voucher.Check(db(), voucher.Lines().Item(1).i_id, voucher.Checker) ? QString() : voucher.lastError();
}

// Ids are appended, so save can gather both accounts in one list. This must run before the new
// line of the account is added, or that line would be found and taken out with the old ones.
QString MemberBook::openingLines(qint64 partnerId, qint64 memberId, const QString& account, QList<qint64>* ids)
{
    Recordset rs = db().Command(QStringLiteral("select i_id from gl_accvouch where ioutprogid=:prog and iouti_id=:partner"
                                               " and iperson_id=:member and ccode=:code order by i_id"))
                       .bind(QStringLiteral("prog"), m_progId)
                       .bind(QStringLiteral("partner"), partnerId)
                       .bind(QStringLiteral("member"), memberId)
                       .bind(QStringLiteral("code"), account)
                       .Recordset();
    if (!rs.isValid())
        return memberDbError(db(), QStringLiteral("不能读取会员分录"));
    for (; !rs.Eof(); rs.MoveNext())
        ids->append(rs.Fields(0).toLongLong());
    return QString();
}

QString MemberBook::takeOut(const QList<qint64>& ids)
{
    // Every line is un-audited before the first one is deleted: the audit is what put the amounts
    // into the balances, and deleting a row first would leave its amount behind. An empty list
    // succeeds without doing anything.
    Voucher voucher;
    for (qint64 id : ids) {
        if (!voucher.UnCheck(db(), id))
            return voucher.lastError();
    }
    for (qint64 id : ids) {
        if (db().Command(QStringLiteral("delete from gl_accvouch where i_id=:id")).bind(QStringLiteral("id"), id).Execute() < 0)
            return QStringLiteral("数据库操作错误，原因：") + db().Errors().Description();
    }
    return QString();
}

QString MemberBook::writeMember(MemberEntry& entry)
{
    // Noted before NewID fills entry.memberId, because the choice of statement and the extra
    // bindings below still depend on it.
    const bool adding = entry.memberId == 0;
    if (adding) {
        RecordHelper helper(&db());
        const QString error = helper.NewID(QStringLiteral("pdmHy"), QStringLiteral("会员ID"), entry.memberId);
        if (!error.isEmpty())
            return error;
    }
    // An edit keeps what only the card change, the upgrade and the enrolment set: the customer,
    // level, card, password, validity and serial number.
    const QString sql = adding
        ? QStringLiteral("insert into pdmhy(会员ID,往来ID,会员编号,会员名称,会员密码,有效期,会员级别ID,会员卡号,会员卡SN号,"
                         "会员卡类型,入会时间,会员积分,会卡金额,备注,InActive,发卡时间,截止时间,信用额度,手机号码) values "
                         "(:id,:partner,:number,:name,:password,:valid,:level,:card,:serial,:type,:joined,:points,:value,"
                         ":remark,1,:issued,:closing,:credit,:phone)")
        : QStringLiteral("update pdmhy set 会员编号=:number,会员名称=:name,会员卡类型=:type,入会时间=:joined,会员积分=:points,"
                         "会卡金额=:value,备注=:remark,发卡时间=:issued,截止时间=:closing,信用额度=:credit,手机号码=:phone "
                         "where 会员ID=:id");
    SqlCommand command = db().Command(sql);
    command.bind(QStringLiteral("id"), entry.memberId)
        .bind(QStringLiteral("number"), entry.number.trimmed())
        .bind(QStringLiteral("name"), entry.name.trimmed())
        .bind(QStringLiteral("type"), entry.cardType)
        .bind(QStringLiteral("joined"), storedDateOf(entry.joined))
        .bind(QStringLiteral("points"), entry.openingPoints)
        .bind(QStringLiteral("value"), entry.openingValue)
        .bind(QStringLiteral("remark"), entry.remark.trimmed())
        .bind(QStringLiteral("issued"), storedDateOf(entry.issued))
        .bind(QStringLiteral("closing"), storedDateOf(entry.closing))
        .bind(QStringLiteral("credit"), entry.credit)
        .bind(QStringLiteral("phone"), entry.phone.trimmed());
    if (adding) {
        // The trimmed text is hashed, and passwordMatches trims what is typed in the same way;
        // dropping either trim would make a password with outer blanks fail to match.
        const QString password = entry.password.trimmed();
        command.bind(QStringLiteral("partner"), entry.partnerId)
            .bind(QStringLiteral("password"), password.isEmpty() ? QString(QLatin1String("")) : PasswordHash::make(password))
            .bind(QStringLiteral("valid"), storedDateOf(entry.valid))
            .bind(QStringLiteral("level"), entry.levelId)
            .bind(QStringLiteral("card"), entry.card.trimmed())
            .bind(QStringLiteral("serial"), entry.serial);
    }
    // Exactly one row has to be written. An update that finds none means the member is gone, and
    // the error stops save before it posts a ledger line.
    if (command.Execute() != 1)
        return memberDbError(db(), QStringLiteral("会员资料已不存在"));
    return QString();
}

// An existing member's row is held first: a cancellation or a member audit at another
// workstation has then ended, and whether an opening line may still be replaced is tested as they
// left the card. The new opening lines are added before the old ones are taken out of the
// balances, so that this posting, as every other one, takes its numbers and ids before any
// balance row.
QString MemberBook::save(MemberEntry& entry, const QList<ValueLock::Unique>& unique, qsizetype* taken)
{
    // Kept because writeMember puts a new id into the entry. After a rollback that id names no
    // row, so the entry goes back to 0 and a second attempt inserts again.
    const qint64 givenId = entry.memberId;
    TransactionGuard transaction(db());
    if (!transaction.active())
        return db().Errors().Description();
    QString error = uniqueValuesFree(givenId, unique, taken);
    if (error.isEmpty() && givenId != 0)
        error = holdMember(entry);
    if (error.isEmpty())
        error = writeMember(entry);
    // The list is built only now because holdMember may have closed an opening. With an old
    // opening of 100 changed to 150, the line of 150 is added, the line of 100 is un-audited and
    // deleted, and then the 150 is audited, which moves the balance by 50.
    struct Opening { bool open; const QString& account; Money amount; QString digest; };
    const Opening openings[] = {{entry.valueOpen, m_cardAccount, entry.openingValue, QStringLiteral("初始储值")},
                                {entry.pointsOpen, m_pointsAccount, entry.openingPoints, QStringLiteral("初始积分")}};
    QList<qint64> replaced;
    std::vector<Voucher> added;
    for (const Opening& opening : openings) {
        if (!error.isEmpty() || !opening.open)
            continue;
        // A new member has no lines to replace. For an existing one the old lines are gathered
        // even if the new amount is 0, so setting an opening to 0 removes it.
        if (givenId != 0)
            error = openingLines(entry.partnerId, entry.memberId, opening.account, &replaced);
        // An opening of 0 posts nothing.
        if (error.isEmpty() && !opening.amount.isZero()) {
            added.push_back(memberLine(entry, opening.account, opening.amount, Money(), opening.digest));
            if (!added.back().Add(db(), added.back().Maker))
                error = added.back().lastError();
        }
    }
    if (error.isEmpty())
        error = takeOut(replaced);
    for (Voucher& voucher : added) {
        if (error.isEmpty())
            error = check(voucher);
    }
    if (error.isEmpty() && !transaction.commit())
        error = db().Errors().Description();
    if (!error.isEmpty()) {
        transaction.rollback();
        entry.memberId = givenId;
    }
    db().ReleaseConnection();
    return error;
}

QString MemberBook::uniqueValuesFree(qint64 memberId, const QList<ValueLock::Unique>& unique, qsizetype* taken)
{
    // This stays -1 when no other member holds one of the values. *taken is set only for a real
    // duplicate, which lets the dialog tell it from a database error although both answer a text.
    qsizetype first = -1;
    if (!ValueLock::lockUnique(db(), unique, memberId, &first))
        return db().Errors().Description();
    if (first < 0)
        return QString();
    if (taken)
        *taken = first;
    return DatabaseError::valueTakenText(unique.at(first).what, unique.at(first).value);
}

QString MemberBook::holdMember(MemberEntry& entry)
{
    const QVariant held = db().Command(QStringLiteral("select 会员ID from pdmhy where 会员ID=:id") + db().dialect().forUpdate())
                              .bind(QStringLiteral("id"), entry.memberId)
                              .Scalar();
    if (held.isNull())
        return memberDbError(db(), QStringLiteral("会员资料已不存在"));
    // A credit posted since the dialog was opened (the cancellation's write-off among them) keeps
    // the opening line, as it would have kept the box locked.
    entry.valueOpen = entry.valueOpen && !hasCredit(entry.partnerId, entry.memberId, m_cardAccount);
    entry.pointsOpen = entry.pointsOpen && !hasCredit(entry.partnerId, entry.memberId, m_pointsAccount);
    // hasCredit answers only yes or no, so a failed read inside it shows up only in Errors() and
    // is turned into a refusal here.
    return db().Errors().isEmpty() ? QString() : db().Errors().Description();
}

bool MemberBook::passwordMatches(qint64 memberId, const QString& typed) const
{
    const QString stored = db().Command(QStringLiteral("select 会员密码 from pdmhy where 会员ID=:id"))
                               .bind(QStringLiteral("id"), memberId)
                               .Scalar()
                               .toString();
    if (stored.isEmpty())
        return typed.trimmed().isEmpty();
    return PasswordHash::verify(typed.trimmed(), stored);
}

QString MemberBook::changeCard(qint64 memberId, const QString& card, const QString& password)
{
    // Card number and password are replaced together: a blank password does not keep the old one.
    // A single statement does both, so no transaction guard is opened.
    const QString trimmed = password.trimmed();
    const qint64 changed = db().Command(QStringLiteral("update pdmhy set 会员卡号=:card,会员密码=:password where 会员ID=:id"))
                               .bind(QStringLiteral("card"), card.trimmed())
                               .bind(QStringLiteral("password"), trimmed.isEmpty() ? QString(QLatin1String("")) : PasswordHash::make(trimmed))
                               .bind(QStringLiteral("id"), memberId)
                               .Execute();
    db().ReleaseConnection();
    return changed == 1 ? QString() : memberDbError(db(), QStringLiteral("会员资料已不存在"));
}

// Only the level changes. The opening points and value of the new level are not posted, unlike at
// enrolment, where choosing a level fills the opening boxes.
QString MemberBook::upgrade(qint64 memberId, qint64 levelId)
{
    const qint64 changed = db().Command(QStringLiteral("update pdmhy set 会员级别ID=:level where 会员ID=:id"))
                               .bind(QStringLiteral("level"), levelId)
                               .bind(QStringLiteral("id"), memberId)
                               .Execute();
    db().ReleaseConnection();
    return changed == 1 ? QString() : memberDbError(db(), QStringLiteral("会员资料已不存在"));
}

QString MemberBook::cancel(qint64 memberId, bool* alreadyGone)
{
    *alreadyGone = false;
    TransactionGuard transaction(db());
    if (!transaction.active())
        return db().Errors().Description();
    // The row is held first, so the state and the balances read next are those this write ends.
    Recordset rs = db().Command(QStringLiteral("select inactive,往来ID from pdmhy where 会员ID=:id") + db().dialect().forUpdate())
                       .bind(QStringLiteral("id"), memberId)
                       .Recordset();
    if (!rs.isValid())
        return db().Errors().Description();
    // The column reads against its name: enrolment writes 1 for a valid membership and the update
    // below writes 0 for a cancelled one. A missing row is answered like a cancelled one, and
    // nothing has been written at this point.
    if (rs.IsEmpty() || rs.Fields(0).toLongLong() == 0) {
        *alreadyGone = true;
        return QString();
    }
    MemberEntry member;
    member.memberId = memberId;
    member.partnerId = rs.Fields(1).toLongLong();
    // The write-off lines take their numbers and ids before the balances are held, as every
    // posting does, and their amounts once they are: a posting onto the card still in flight
    // elsewhere is committed first and written off with the rest, and one that comes later waits
    // until the card is cancelled. Lines of 0 and of negative balances are posted too: the card's
    // history shows the write-off.
    Voucher value = memberLine(member, m_cardAccount, Money(), Money(), QStringLiteral("会员退会"));
    Voucher points = memberLine(member, m_pointsAccount, Money(), Money(), QStringLiteral("会员退会"));
    QString error;
    for (Voucher* voucher : {&value, &points}) {
        if (error.isEmpty() && !voucher->Add(db(), voucher->Maker))
            error = voucher->lastError();
    }
    if (error.isEmpty())
        error = Voucher::LockBalances(db(), {{m_cardAccount, member.partnerId, period()}, {m_pointsAccount, member.partnerId, period()}},
                                      true);
    // The amounts are filled in once the balances are locked. With a card balance of 120 and 300
    // points the credits become 120 and 300, and auditing them brings both balances to 0; a
    // balance of -20 becomes a credit of -20 and ends at 0 as well.
    for (Voucher* voucher : {&value, &points}) {
        if (error.isEmpty())
            voucher->Lines().Item(1).mc = Money::fromVariant(balance(member.partnerId, voucher->Lines().Item(1).ccode));
        // The balance query has no error answer of its own; without this test a failed read would
        // pass as a balance.
        if (error.isEmpty() && !db().Errors().isEmpty())
            error = db().Errors().Description();
    }
    // Update stores the amounts on the rows that were added with 0 above, and only then are they
    // audited; the other order would audit lines of 0.
    for (Voucher* voucher : {&value, &points}) {
        if (error.isEmpty() && !voucher->Update(db(), voucher->Maker))
            error = voucher->lastError();
        if (error.isEmpty())
            error = check(*voucher);
    }
    // The state changes last, while the row is still held. A failure here or in the commit takes
    // both write-off lines back and leaves the membership valid.
    if (error.isEmpty()
        && db().Command(QStringLiteral("update pdmhy set inactive=0,退会时间=:day where 会员ID=:id"))
                   .bind(QStringLiteral("day"), m_system->AppInfo()->LoginDate())
                   .bind(QStringLiteral("id"), memberId)
                   .Execute()
               != 1)
        error = memberDbError(db(), QStringLiteral("会员资料已不存在"));
    if (error.isEmpty() && !transaction.commit())
        error = db().Errors().Description();
    if (!error.isEmpty())
        transaction.rollback();
    db().ReleaseConnection();
    return error;
}
