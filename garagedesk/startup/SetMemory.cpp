#include "SetMemory.h"

#include "AccountSet.h"
#include "AccountSetChoice.h"
#include "AppInfo.h"
#include "Database.h"
#include "Logging.h"
#include "Registry.h"
#include "SystemObject.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString MainSection = QStringLiteral("main");
const QString ChosenSet = QStringLiteral("ZT");
// The code of the set that what the builds without set keys kept under main was given to.
const QString GivenToSet = QStringLiteral("RememberedFor");

QString memoryApp(const SystemObject& system)
{
    return UserSettings::applicationName(&system);
}

QString setSubsection(const QString& key)
{
    return MainSection + u'\\' + key;
}

// The values the sign-in window keeps for a set: last user, recent users, flag and password.
QStringList signInValues(const QString& app, const QString& section)
{
    static const QRegularExpression signIn(QStringLiteral("^(LogonUser\\d*|remerber|remerberString)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return UserSettings::Keys(app, section).filter(signIn);
}

QStringList recentListFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mod")}, QDir::Files);
}

// A set's sign-in values go as one: a user beside another user's password would be offered.
void carrySignInValues(const QString& app, const QString& from, const QString& to, const QStringList& names)
{
    if (names.isEmpty())
        return;
    if (signInValues(app, to).isEmpty()) {
        Registry::moveValues(UserSettings::keyPath(app, from), UserSettings::keyPath(app, to), names);
        return;
    }
    for (const QString& name : names)
        UserSettings::DeleteSetting(app, from, name);
}

void carryRecentFiles(const QString& from, const QString& to, const QStringList& names)
{
    if (names.isEmpty() || !QDir().mkpath(to))
        return;
    for (const QString& name : names) {
        const QString source = QDir(from).filePath(name);
        const QString target = QDir(to).filePath(name);
        if (QFileInfo::exists(target))
            QFile::remove(source);
        else
            QFile::rename(source, target);
    }
}

void logDropped()
{
    Log(QStringLiteral("旧版本保存的登录信息和最近常用单据不属于本机能打开的任何帐套，已经删除"), LogLevelInformation);
}

void dropUnkeyed(const QString& app, const QString& mode)
{
    for (const QString& name : signInValues(app, MainSection))
        UserSettings::DeleteSetting(app, MainSection, name);
    for (const QString& name : recentListFiles(mode))
        QFile::remove(QDir(mode).filePath(name));
    UserSettings::DeleteSetting(app, MainSection, GivenToSet);
    logDropped();
}

} // namespace

QString SetMemory::section(const SystemObject& system)
{
    return setSubsection(system.AccountSet() ? system.AccountSet()->LocalKey() : QString());
}

QString SetMemory::modeFolder(const SystemObject& system)
{
    const QString temp = system.AppInfo() ? system.AppInfo()->TempPath() : QString();
    return QDir(temp).filePath(QStringLiteral("mode"));
}

QString SetMemory::recentFolder(const SystemObject& system)
{
    const QString set = system.AccountSet() ? system.AccountSet()->LocalKey() : QString();
    return QDir(modeFolder(system)).filePath(set);
}

void SetMemory::claimUnkeyed(const SystemObject& system, Database& db, const QString& attribute, int setCount)
{
    const QString app = memoryApp(system);
    const QString mode = modeFolder(system);
    if (signInValues(app, MainSection).isEmpty() && recentListFiles(mode).isEmpty()) {
        UserSettings::DeleteSetting(app, MainSection, GivenToSet);
        return;
    }
    // No set to look at (or no answer): the start ends before any set opens.
    if (setCount <= 0)
        return;
    AccountSet probe;
    probe.setDatabase(&db);
    probe.setAttribute(attribute);
    const auto found = [&](const QString& key) { return !key.isNull() && probe.Load(key); };
    if (const auto given = UserSettings::find(app, MainSection, GivenToSet)) {
        // Given at an earlier start, since which ZT names the sets opened after it.
        if (found(*given) && probe.SetCode() == *given)
            return;
    } else {
        const QString chosen = UserSettings::GetSetting(app, MainSection, ChosenSet);
        if ((!chosen.isEmpty() && found(chosen)) || (setCount == 1 && db.Errors().isEmpty()
                                                     && found(FirstAccountSetName(db, attribute)))) {
            UserSettings::SaveSetting(app, MainSection, GivenToSet, probe.SetCode());
            return;
        }
    }
    if (db.Errors().isEmpty())
        dropUnkeyed(app, mode);
}

void SetMemory::carryToSet(const SystemObject& system)
{
    const AccountSet* set = system.AccountSet();
    if (!set)
        return;
    const QString key = set->LocalKey();
    const QString place = set->PlaceKey();
    // A set whose identity cannot be read is kept under its place already.
    if (key == place)
        return;
    const QString app = memoryApp(system);
    const QString mode = modeFolder(system);
    const QString target = setSubsection(key);

    const QString placed = setSubsection(place);
    const QString placedFolder = QDir(mode).filePath(place);
    const bool givenHere = UserSettings::find(app, MainSection, GivenToSet) == set->SetCode();
    // No build that kept its memory by place or without a set ever opened a set made with its
    // identity: what those builds kept at its place, or for its code or name, was another set's,
    // made there or so named before it (most often the demonstration's, which a shop's own set
    // replaced).
    if (set->MadeWithIdentity()) {
        const QStringList placedFiles = recentListFiles(placedFolder);
        const bool placedValues = !UserSettings::Keys(app, placed).isEmpty();
        Registry::deleteKey(UserSettings::keyPath(app, placed));
        for (const QString& name : placedFiles)
            QFile::remove(QDir(placedFolder).filePath(name));
        QDir().rmdir(placedFolder);
        if (givenHere)
            dropUnkeyed(app, mode);
        else if (placedValues || !placedFiles.isEmpty())
            logDropped();
        return;
    }
    carrySignInValues(app, placed, target, UserSettings::Keys(app, placed));
    Registry::deleteKey(UserSettings::keyPath(app, placed));
    carryRecentFiles(placedFolder, QDir(mode).filePath(key), recentListFiles(placedFolder));
    QDir().rmdir(placedFolder);

    if (!givenHere)
        return;
    carrySignInValues(app, MainSection, target, signInValues(app, MainSection));
    carryRecentFiles(mode, QDir(mode).filePath(key), recentListFiles(mode));
    UserSettings::DeleteSetting(app, MainSection, GivenToSet);
    Log(QStringLiteral("旧版本保存的登录信息和最近常用单据已经归入帐套[%1]").arg(set->SetCode()), LogLevelInformation);
}
