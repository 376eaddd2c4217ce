#include "SchemaBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <memory>

#include "AccountSet.h"
#include "Database.h"
#include "DatabaseEncoding.h"
#include "PlateKeyIndex.h"
#include "ShopViews.h"
#include "SqlScript.h"
#include "TransactionGuard.h"
#include "UserAccounts.h"
#include "UserRights.h"
#include "VehiclePlate.h"

namespace {

const QString Root = QStringLiteral(":/schema");

// The step whose rows come from outside the set's database: the letterhead the system database
// registered the set with.
const QString LetterheadStep = QStringLiteral("082");
// The step whose row is made here, not by its file: a random identity of each set's own.
const QString IdentityStep = QStringLiteral("086");
// The step whose index is made here, not by its file: the plate's key on pdmcar, from the very
// expression the statements compare (Dialect::plateKey). Step 088 made it once, in place of step
// 087's, while the vehicles could not be read; it does nothing now, so that a set of step 087 is
// not given an index this step drops again.
const QString PlateIndexStep = QStringLiteral("089");

// The key under which an upgrade keeps another of the same database waiting ("gd_upgrd").
constexpr qint64 UpgradeLock = 0x67645f7570677264;

QStringList sqlFiles(const QString& folder)
{
    return QDir(Root + QLatin1Char('/') + folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

int previousPeriod(int period)
{
    return period % 100 == 1 ? period - 89 : period - 1;
}

} // namespace

SchemaBuilder::SchemaBuilder(Database& db)
    : m_db(db)
{
}

bool SchemaBuilder::fail(const QString& description)
{
    m_error = description;
    return false;
}

bool SchemaBuilder::failOn(const QString& text, const QString& where)
{
    return failOn(m_db, text, where);
}

bool SchemaBuilder::failOn(const Database& db, const QString& text, const QString& where)
{
    const DatabaseError& trouble = db.Errors();
    if (trouble.isEmpty())
        return fail(text);
    // The driver's words about a statement say nothing the administrator can act on; they go to
    // the detail, for the log, behind words of our own.
    m_detail = trouble.detail();
    const QString words = trouble.hasOwnWords() ? trouble.Description() : QStringLiteral("数据库执行语句时出错");
    return fail(where.isEmpty() ? words : QStringLiteral("%1：%2").arg(where, words));
}

QList<SchemaBuilder::Step> SchemaBuilder::steps() const
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)_(.+)\\.sql$"));
    QMap<int, Step> byNumber;
    for (const QString& folder : {m_db.driver(), QStringLiteral("rows")}) {
        for (const QString& file : sqlFiles(folder)) {
            const QRegularExpressionMatch m = pattern.match(file);
            if (!m.hasMatch())
                continue;
            Step& step = byNumber[m.captured(1).toInt()];
            step.number = m.captured(1).toInt();
            if (step.version.isEmpty()) {
                step.version = m.captured(1);
                step.name = m.captured(2);
            }
            step.files << Root + QLatin1Char('/') + folder + QLatin1Char('/') + file;
        }
    }
    return byNumber.values();
}

bool SchemaBuilder::hasSchema() const
{
    const QStringList tables = m_db.connection().tables();
    return tables.contains(QStringLiteral("xt_upgrade"), Qt::CaseInsensitive);
}

bool SchemaBuilder::holdsSetInItself()
{
    return m_db.connection().tables().contains(QStringLiteral("sysdatabase"), Qt::CaseInsensitive)
           && m_db.Command(QStringLiteral("SELECT COUNT(*) FROM sysdatabase WHERE %1 = ''")
                               .arg(m_db.dialect().coalesce(QStringLiteral("zt_database"), QStringLiteral("''"))))
                      .Scalar()
                      .toInt()
                  > 0;
}

QSet<QString> SchemaBuilder::appliedVersions()
{
    QSet<QString> versions;
    if (!hasSchema())
        return versions;
    ::Recordset rs = m_db.Command(QStringLiteral("SELECT version FROM xt_upgrade")).Recordset();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
        versions.insert(rs.Fields(0).toString().trimmed());
    return versions;
}

bool SchemaBuilder::failNaming(const QString& text, const QString& where)
{
    // A connection lost or a lock waited out is that, whatever the statement was for.
    const DatabaseError& trouble = m_db.Errors();
    if (trouble.hasOwnWords())
        return failOn(QString(), where);
    m_detail = trouble.detail();
    return fail(QStringLiteral("%1：%2").arg(where, text));
}

bool SchemaBuilder::runFile(const QString& resource, ShopViews* shopViews)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取数据库脚本 %1").arg(resource));
    const QString where = QFileInfo(resource).fileName();
    const QStringList statements = SqlScript::split(QString::fromUtf8(file.readAll()));
    for (const QString& statement : statements) {
        if (shopViews && !shopViews->setAsideFor(statement))
            return failNaming(shopViews->error(), where);
        if (m_db.Command(statement).Execute() < 0)
            return failOn(QString(), where);
    }
    return true;
}

bool SchemaBuilder::applyPending(const std::optional<Letterhead>& registered)
{
    const QList<Step> all = steps();
    if (all.isEmpty())
        return fail(QStringLiteral("没有适用于 %1 的数据库脚本").arg(m_db.driver()));
    const QSet<QString> applied = appliedVersions();
    const bool newSet = !hasSchema();
    QHash<qint64, QString> programsBefore;
    if (!newSet && !readPrograms(&programsBefore))
        return false;
    for (const Step& step : all) {
        if (applied.contains(step.version))
            continue;
        ShopViews shopViews(m_db);
        for (const QString& file : step.files) {
            if (!runFile(file, &shopViews))
                return false;
        }
        if (!shopViews.restore())
            return failNaming(shopViews.error(), QFileInfo(step.files.constFirst()).fileName());
        if (step.version == LetterheadStep && !fillEmptyLetterhead(registered))
            return false;
        if (step.version == IdentityStep && !AccountSet::GiveIdentity(m_db, newSet))
            return failOn(QString(), QFileInfo(step.files.constFirst()).fileName());
        if (step.version == PlateIndexStep && !PlateKeyIndex::replaceEarlier(m_db)) {
            if (!m_db.Errors().isBusy())
                return failOn(QString(), QFileInfo(step.files.constFirst()).fileName());
            m_detail = m_db.Errors().detail();
            return fail(PlateKeyIndex::inUseText());
        }
        if (m_db.Command(QStringLiteral("INSERT INTO xt_upgrade (version, upgradename, upgradedate)"
                                        " VALUES (:version, :name, %1)")
                             .arg(m_db.dialect().serverNow()))
                .bind(QStringLiteral(":version"), step.version)
                .bind(QStringLiteral(":name"), step.name)
                .Execute()
            < 0)
            return failOn();
        ++m_applied;
    }
    return grantBroughtPrograms(programsBefore);
}

bool SchemaBuilder::readPrograms(QHash<qint64, QString>* programs)
{
    ::Recordset rs = m_db.Command(QStringLiteral("SELECT ProgID, progClsID FROM xt_objects")).Recordset();
    if (!rs.isValid())
        return failOn();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        programs->insert(rs.Fields(0).toLongLong(), rs.Fields(1).toString().trimmed());
    return true;
}

// The programs the steps just applied brought: a number new to the set, or one a step gave to
// another program (its class changed). Every administrator gets every right on each, unless the
// steps set rights on it themselves (a program moved to a new number takes its users' rows along).
// Programs the set had before keep the rights the shop gave, a row it deleted on purpose included.
bool SchemaBuilder::grantBroughtPrograms(const QHash<qint64, QString>& before)
{
    QHash<qint64, QString> after;
    if (!readPrograms(&after))
        return false;
    const Dialect& d = m_db.dialect();
    const QString grant = QStringLiteral("INSERT INTO su_rights (id, progID, rights) SELECT u.id, %1, %2"
                                         " FROM su_user u WHERE u.isadmin <> 0")
                              .arg(d.toInteger(QStringLiteral(":prog")), d.toText(QStringLiteral(":rights")));
    const QString rights = UserRights::format(UserRights::all());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was != before.cend() && was.value() == it.value())
            continue;
        const QVariant holders = m_db.Command(QStringLiteral("SELECT COUNT(*) FROM su_rights WHERE progID = :prog"))
                                     .bind(QStringLiteral(":prog"), it.key())
                                     .Scalar();
        if (!m_db.Errors().isEmpty())
            return failOn();
        if (holders.toLongLong() > 0)
            continue;
        if (m_db.Command(grant).bind(QStringLiteral(":prog"), it.key()).bind(QStringLiteral(":rights"), rights).Execute() < 0)
            return failOn();
    }
    return true;
}

// Sets made before the tool wrote the letterhead print without the shop's name, which only the
// registry knew. A letterhead with anything in it is the shop's own and stays; so does an empty
// one where the registry has nothing either.
bool SchemaBuilder::fillEmptyLetterhead(const std::optional<Letterhead>& registered)
{
    Letterhead from;
    if (registered) {
        from = *registered;
    } else {
        ::Recordset rs = m_db.Command(QStringLiteral("SELECT zt_company, zt_address, zt_phone FROM sysdatabase WHERE %1 = ''")
                                          .arg(m_db.dialect().coalesce(QStringLiteral("zt_database"), QStringLiteral("''"))))
                             .Recordset();
        if (!rs.isValid())
            return failOn();
        if (!rs.Eof())
            from = {rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString()};
    }
    if (from.isEmpty())
        return true;
    Letterhead current;
    QString error;
    if (!Letterhead::read(m_db, &current, &error))
        return failOn(error);
    if (!current.isEmpty())
        return true;
    return Letterhead::write(m_db, from, &error) || failOn(error);
}

// The server's lock is the upgrade's alone; the file database's write lock is also every save's.
bool SchemaBuilder::failWaitedOut(bool server)
{
    m_detail = m_db.Errors().detail();
    return fail(server ? QStringLiteral("另一个升级正在进行，请等它结束后再试")
                       : QStringLiteral("另一个升级正在进行或其他用户正在保存数据，数据库暂时不能写入：请等它结束后再试"));
}

// Two upgrades of one database at once would each find the same steps pending, and the second fail
// on what the first made. The second waits for the first to end before it reads which steps are
// applied, and then finds them done: on the server for a lock of the upgrade's own, taken first in
// the transaction; on the file database for the write lock, which the transaction takes as it begins.
// Each wait is the connection's own (the session's lock_timeout, the file's busy timeout).
bool SchemaBuilder::upgrade(const std::optional<Letterhead>& registered)
{
    m_error.clear();
    m_detail.clear();
    m_warning.clear();
    m_warningDetail.clear();
    m_applied = 0;
    if (!refuseUnfitEncoding(DatabaseEncoding::Use::Upgrade))
        return false;
    TransactionGuard transaction(m_db);
    if (!transaction.active())
        return m_db.Errors().isBusy() ? failWaitedOut(false) : failOn();
    const QString lock = m_db.dialect().lockWork(QStringLiteral(":key"));
    if (!lock.isEmpty()) {
        m_db.Command(lock).bind(QStringLiteral(":key"), UpgradeLock).Scalar();
        if (!m_db.Errors().isEmpty())
            return m_db.Errors().isBusy() ? failWaitedOut(true) : failOn();
    }
    if (!applyPending(registered))
        return false;
    if (!transaction.commit())
        return failOn();
    if (m_applied > 0)
        gatherStatistics();
    return true;
}

bool SchemaBuilder::applyDemo()
{
    for (const QString& file : sqlFiles(QStringLiteral("demo"))) {
        if (!runFile(Root + QStringLiteral("/demo/") + file))
            return false;
    }
    return true;
}

bool SchemaBuilder::refuseTakenPlace(const AccountSetOptions& options)
{
    if (options.databaseName.isEmpty() && holdsSetInItself())
        return fail(QStringLiteral("系统数据库中已经有一个帐套，新帐套须使用自己的数据库"));
    if (m_db.Command(QStringLiteral("SELECT COUNT(*) FROM sysdatabase WHERE zt_code = :code"))
            .bind(QStringLiteral(":code"), options.code)
            .Scalar()
            .toInt()
        > 0)
        return fail(QStringLiteral("帐套编号[%1]已经存在").arg(options.code));
    return true;
}

bool SchemaBuilder::registerSet(const AccountSetOptions& options, const Letterhead& letterhead)
{
    if (m_db.Command(QStringLiteral("INSERT INTO sysdatabase (zt_code, zt_name, zt_attrib, zt_database, zt_company,"
                                    " zt_address, zt_phone, zt_createdate)"
                                    " VALUES (:code, :name, :attrib, :database, :company, :address, :phone, %1)")
                         .arg(m_db.dialect().serverNow()))
            .bind(QStringLiteral(":code"), options.code)
            .bind(QStringLiteral(":name"), options.name)
            .bind(QStringLiteral(":attrib"), options.attribute)
            .bind(QStringLiteral(":database"), options.databaseName)
            .bind(QStringLiteral(":company"), letterhead.company)
            .bind(QStringLiteral(":address"), letterhead.address)
            .bind(QStringLiteral(":phone"), letterhead.phone)
            .Execute()
        < 0)
        return failOn();
    return true;
}

// The tables, rows, period and administrator of a set in this database, in one transaction.
bool SchemaBuilder::fillAccountSet(const AccountSetOptions& options, bool registerHere)
{
    TransactionGuard transaction(m_db);
    if (!transaction.active())
        return failOn();
    if (!applyPending())
        return false;
    if (registerHere && !refuseTakenPlace(options))
        return false;
    QString error;
    if (!Letterhead::write(m_db, {options.companyName, options.address, options.phone}, &error))
        return failOn(error);

    const QDate start = options.startDate.isValid() ? options.startDate : QDate::currentDate();
    const int period = start.year() * 100 + start.month();
    const QList<QPair<QString, int>> periods{{QStringLiteral("period"), period},
                                             {QStringLiteral("jzperiod"), previousPeriod(period)}};
    for (const auto& [key, value] : periods) {
        if (m_db.Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :value"
                                        " WHERE system_code = 'system' AND item_code = :key"))
                .bind(QStringLiteral(":value"), QString::number(value))
                .bind(QStringLiteral(":key"), key)
                .Execute()
            < 0)
            return failOn();
    }

    const int admin = UserAccounts::createUser(m_db, options.adminName, options.adminPassword, true,
                                               options.adminFullName, &error);
    if (admin <= 0 || !UserAccounts::grantAllPrograms(m_db, admin, &error))
        return failOn(error);
    // The demonstration heads the documents with its own shop where the options name none; the
    // registry lists the letterhead the set prints.
    if (options.demo && !applyDemo())
        return false;
    if (registerHere) {
        Letterhead printed;
        if (!Letterhead::read(m_db, &printed, &error))
            return failOn(error);
        if (!registerSet(options, printed))
            return false;
    }
    if (!transaction.commit())
        return failOn();
    gatherStatistics();
    return true;
}

bool SchemaBuilder::createSeparate(const AccountSetOptions& options)
{
    static const QRegularExpression plainName(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    if (!plainName.match(options.databaseName).hasMatch())
        return fail(QStringLiteral("帐套数据库名[%1]只能由小写字母、数字和下划线组成，并以字母开头")
                        .arg(options.databaseName));

    // The system database lists the sets; it is given the schema when it has none yet.
    if (!upgrade())
        return false;
    if (m_db.Command(QStringLiteral("SELECT COUNT(*) FROM sysdatabase WHERE zt_code = :code"))
            .bind(QStringLiteral(":code"), options.code)
            .Scalar()
            .toInt()
        > 0)
        return fail(QStringLiteral("帐套编号[%1]已经存在").arg(options.code));

    ConnectionSettings target = m_db.settings();
    if (target.isSqlite()) {
        target.file = QFileInfo(target.file).absoluteDir().filePath(options.databaseName + QStringLiteral(".db"));
        if (QFileInfo::exists(target.file))
            return fail(QStringLiteral("帐套数据库[%1]已经存在").arg(target.file));
        target.createIfMissing = true;
    } else {
        // The name passed the check above, so it is a plain identifier.
        if (m_db.Command(QStringLiteral("CREATE DATABASE ") + options.databaseName).Execute() < 0)
            return failOn();
        target.database = options.databaseName;
    }
    auto setDb = std::make_unique<Database>();
    if (!setDb->openWith(target))
        return failOn(*setDb);
    SchemaBuilder setBuilder(*setDb);
    if (!setBuilder.fillAccountSet(options, false)) {
        m_detail = setBuilder.lastDetail();
        return fail(setBuilder.lastError());
    }
    m_warning = setBuilder.lastWarning();
    m_warningDetail = setBuilder.lastWarningDetail();
    Letterhead printed;
    QString error;
    if (!Letterhead::read(*setDb, &printed, &error))
        return failOn(error);
    setDb->Close();
    return registerSet(options, printed);
}

bool SchemaBuilder::create(const AccountSetOptions& options)
{
    m_error.clear();
    m_detail.clear();
    m_warning.clear();
    m_warningDetail.clear();
    if (options.code.trimmed().isEmpty())
        return fail(QStringLiteral("帐套编号不能为空"));
    if (options.adminName.trimmed().isEmpty())
        return fail(QStringLiteral("管理员用户名不能为空"));
    if (options.adminPassword.isEmpty())
        return fail(QStringLiteral("管理员密码不能为空"));
    if (!m_db.isOpen())
        return fail(QStringLiteral("数据库没有连接"));
    if (!refuseUnfitEncoding(DatabaseEncoding::Use::Create)
        || (!options.databaseName.isEmpty() && !refuseUnfitEncoding(DatabaseEncoding::Use::Create, options.databaseName)))
        return false;
    if (!options.databaseName.isEmpty())
        return createSeparate(options);
    return fillAccountSet(options, true);
}

bool SchemaBuilder::isServer() const
{
    return m_db.driver() == QLatin1String("pgsql");
}

bool SchemaBuilder::refuseUnfitEncoding(DatabaseEncoding::Use use, const QString& newDatabase)
{
    if (!isServer())
        return true;
    const std::optional<QString> encoding =
        DatabaseEncoding::of(m_db, newDatabase.isEmpty() ? QString() : DatabaseEncoding::NewDatabaseTemplate);
    if (!encoding)
        return failOn();
    if (DatabaseEncoding::holdsSets(*encoding))
        return true;
    return fail(newDatabase.isEmpty()
                    ? DatabaseEncoding::refusalText(m_db.Properties(QStringLiteral("database")).toString(), *encoding, use)
                    : DatabaseEncoding::newDatabaseRefusalText(newDatabase, *encoding));
}

// The server plans a statement by the statistics of its tables, and has none for an index an
// upgrade just made on an expression (the plate's key) until the tables are analysed: the shop's
// automatic analysis waits for a tenth of a table's rows to change, and never comes to a small
// table, so the first plates typed after an update read every vehicle. So every upgrade that
// applied a step, and every new set, is analysed at once: after the commit, so that no lock of the
// upgrade is held meanwhile (an analysis lets reads and writes go on), a second or two for 1.5
// million vehicles. Only the set's own schema, its tables named as the server quotes them: the
// server's shared catalogues are its administrator's, refused to anyone else with a warning each.
// A failure leaves the upgrade done (what it committed stands, and an upgrade run again would find
// nothing to do): it is told beside it, for the log, and the statistics come as they came before.
void SchemaBuilder::gatherStatistics()
{
    if (!isServer())
        return;
    const QVariant tables = m_db.Command(QStringLiteral("SELECT string_agg(format('%I', relname), ', ') FROM pg_class"
                                                        " WHERE relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"
                                                        " AND relkind IN ('r', 'm', 'p')"))
                                .Scalar();
    if (m_db.Errors().isEmpty() && !tables.toString().isEmpty())
        m_db.Command(QStringLiteral("ANALYZE ") + tables.toString()).Execute();
    if (!m_db.Errors().isEmpty()) {
        m_warning = QStringLiteral("服务器没能更新数据库的统计信息（ANALYZE），查询可能较慢，直到服务器自行更新");
        m_warningDetail = m_db.Errors().detail();
    }
}

bool SchemaBuilder::createAccountSet(Database& db, const AccountSetOptions& options, QString* error, QString* detail)
{
    SchemaBuilder builder(db);
    const bool ok = builder.create(options);
    if (error)
        *error = builder.lastError();
    if (detail)
        *detail = builder.lastDetail();
    return ok;
}
