/*
 * Decides at start-up which account set to open and leaves it loaded on gSystem. The matching
 * sysdatabase rows are counted first: none ends the start-up, one is taken directly, more bring up
 * the chooser. The branches put a key into the shared AccountSet, and its Name() afterwards tells
 * whether there is a set to remember and load.
 */
#include "AccountSetChoice.h"

#include "AccountSet.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "Database.h"
#include "DialogService.h"
#include "Logging.h"
#include "SetMemory.h"
#include "UserSettings.h"
#include "SystemObject.h"
#include "bMain.h"
#include "frmZT.h"

namespace {

// Shared by both queries so that they count and pick from the same rows. A NULL zt_attrib is
// turned into '' and so matches an empty attribute. The caller has to bind :attrib.
QString attributeFilter(Database& db)
{
    return QStringLiteral(" FROM sysdatabase WHERE ") + db.dialect().coalesce(QStringLiteral("zt_attrib"), QStringLiteral("''"))
           + QStringLiteral(" = :attrib");
}

QString emptySetText()
{
    return gSystem->GetText(QStringLiteral("/main/emptyzt"),
                            QStringLiteral("当前帐套为空，请先在服务器上创建帐套后再试"));
}

} // namespace

int CountAccountSets(Database& db, const QString& attribute)
{
    const QVariant count = db.Command(QStringLiteral("SELECT COUNT(*)") + attributeFilter(db))
                               .bind(QStringLiteral(":attrib"), attribute)
                               .Scalar();
    const QString error = db.Errors().Description();
    // A failed query is returned as 0, so ChooseAccountSet handles it like an installation without
    // sets.
    if (!error.isEmpty()) {
        Log(error, LogLevelError);
        return 0;
    }
    return count.toInt();
}

QString FirstAccountSetName(Database& db, const QString& attribute)
{
    const QVariant name = db.Command(QStringLiteral("SELECT zt_name") + attributeFilter(db)
                                     + QStringLiteral(" ORDER BY zt_code") + db.dialect().limit(1))
                              .bind(QStringLiteral(":attrib"), attribute)
                              .Scalar();
    // No value becomes an empty string, which ChooseAccountSet passes on as the key.
    return name.isNull() ? QString() : name.toString();
}

bool ChooseAccountSet(QString* shown)
{
    AccountSet* set = gSystem->AccountSet();
    Database& db = *gSystem->Database();
    const QVariant attribute = gSystem->AppSettings()->Item(QStringLiteral("attrib"));
    set->setAttribute(attribute.isNull() ? QString() : attribute.toString());

    const int count = CountAccountSets(db, set->Attribute());
    // ZT still names the set an older build opened last; the choice below replaces it.
    SetMemory::claimUnkeyed(*gSystem, db, set->Attribute(), count);
    if (count == 0) {
        set->setCode(QString());
        Log(emptySetText(), LogLevelWarning,
            gSystem->GetText(QStringLiteral("/main/prompt"), gSystem->AppInfo()->AppTitle()));
    } else if (count == 1) {
        set->setCode(FirstAccountSetName(db, set->Attribute()));
    } else {
        // The remembered key has to be in the set before the chooser opens. An empty Name() after
        // the dialog counts as cancelled.
        set->setCode(UserSettings::GetSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"), QStringLiteral("ZT")));
        frmZT chooser;
        DialogService::showModal(&chooser);
        if (set->Name().isEmpty()) {
            const QString cancelled = QStringLiteral("已经取消选择帐套，退出程序");
            Log(cancelled, LogLevelInformation);
            if (shown)
                *shown = cancelled;
            return false;
        }
    }

    // Control from all three branches meets here. A count of 0 has put in an empty key, and so has
    // a single row whose zt_name is NULL.
    if (set->Name().isEmpty()) {
        const QVariant caption = gSystem->AppSettings()->Item(QStringLiteral("application.caption"));
        Log(emptySetText(), LogLevelWarning, gSystem->GetText(QStringLiteral("/main/prompt"), caption.toString()));
        if (shown)
            *shown = emptySetText();
        return false;
    }
    // The name saved here is the key read back for the chooser at a later start with several sets.
    UserSettings::SaveSetting(UserSettings::applicationName(gSystem), QStringLiteral("main"), QStringLiteral("ZT"),
                              set->Name());
    set->Load(set->Name());
    return true;
}
