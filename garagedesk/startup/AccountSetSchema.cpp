#include "AccountSetSchema.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Logging.h"
#include "SchemaSteps.h"

bool AccountSetIsUpToDate(Database& db, const QString& setName, QString* shown)
{
    int applied = 0;
    // A database no step was ever applied to has no record of them at all.
    if (db.connection().tables().contains(QStringLiteral("xt_upgrade"), Qt::CaseInsensitive)) {
        ::Recordset rs = db.Command(QStringLiteral("SELECT version FROM xt_upgrade")).Recordset();
        if (!rs.isValid()) {
            // A lost connection or a busy file is told in its own words; a statement the database
            // refused is the driver's text, which goes to the log.
            const DatabaseError& trouble = db.Errors();
            if (trouble.hasOwnWords()) {
                *shown = trouble.Description();
            } else {
                Logging::Log(trouble.Description(), LogLevelError, QStringLiteral("Database"));
                *shown = QStringLiteral("读不出帐套[%1]的数据库升级记录，不能使用：请先运行 "
                                        "garagedesk-newaccount --config <配置文件> --upgrade 升级帐套，再启动程序")
                             .arg(setName);
            }
            return false;
        }
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            applied = qMax(applied, rs.Fields(0).toString().trimmed().toInt());
    }
    if (applied >= LastSchemaStep)
        return true;
    const auto step = [](int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); };
    *shown = QStringLiteral("帐套[%1]的数据库还没有升级到本程序的版本（数据库 %2，程序 %3），不能使用：请先运行 "
                            "garagedesk-newaccount --config <配置文件> --upgrade 升级帐套，再启动程序")
                 .arg(setName, step(applied), step(LastSchemaStep));
    return false;
}
