/*
 * Ties the parts of a run to one Database: Init hands it to the settings and the account set, and
 * Close takes it back. The signed-in user is not stored here but parsed from AppInfo whenever
 * rights, texts or the action log need it. Pickers and message texts are made or loaded on first
 * request and kept until Close, the texts being reloaded when the user changes.
 */
#include "SystemObject.h"

#include <QDir>

#include "AccountSet.h"
#include "ActionLog.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "Database.h"
#include "DocumentNumbers.h"
#include "ErrorInfo.h"
#include "MessageTexts.h"
#include "PickerService.h"
#include "ThemeManager.h"
#include "UserAccounts.h"

SystemObject::SystemObject(QObject* parent)
    : QObject(parent),
      m_appInfo(new ::AppInfo(this)),
      m_appSettings(new ::AppSettings(this)),
      m_accountSet(new ::AccountSet(this)),
      m_theme(new ThemeManager(this)),
      m_lastError(new ErrorInfo(this)),
      m_messageTexts(new ::MessageTexts(this))
{
}

SystemObject::~SystemObject()
{
    // The child objects still exist here, since QObject deletes them after this body, so Close can
    // still call them.
    Close();
}

bool SystemObject::fail(const QString& description)
{
    // Returning false lets a caller record the reason and leave in one statement.
    m_lastError->set(description);
    return false;
}

bool SystemObject::Init(::Database* db, const QString& configFile, const QString& programFolder, bool* ok)
{
    m_lastError->Clear();
    // Every way out passes through here, so ok and the return value agree.
    auto finish = [&](bool result) {
        if (ok)
            *ok = result;
        return result;
    };
    if (!db)
        return finish(fail(QStringLiteral("没有数据库对象，系统不能初始化")));
    QString error;
    // Comes before the assignments below, so an unreadable file leaves the previous Database and
    // program folder in place. The language setting used further down also depends on it.
    if (!m_appSettings->load(configFile, &error))
        return finish(fail(error));

    m_db = db;
    m_programFolder = programFolder;
    m_settings.setDatabase(db);
    m_accountSet->setDatabase(db);
    m_appInfo->setAppPath(programFolder);
    m_appInfo->setConfigFileName(configFile);
    // A missing language file is no reason to stop: every text then shows its default.
    m_languageError.clear();
    m_texts.load(QDir(programFolder).filePath(QStringLiteral("Language")),
                 m_appSettings->node({QStringLiteral("language")}).toString(), &m_languageError);
    return finish(true);
}

void SystemObject::Close(int mode)
{
    Q_UNUSED(mode)
    qDeleteAll(m_pickers);
    // The services have just been deleted. Their pointers must go too, or Picker would hand them
    // out and a second Close, such as the destructor's, would delete them again.
    m_pickers.clear();
    m_messageTexts->clear();
    // With nobody signed in the user number is 0, so -1 makes the next MessageTexts call load even
    // then.
    m_messageTextsUser = -1;
    m_texts.clear();
    m_settings.setDatabase(nullptr);
    m_accountSet->setDatabase(nullptr);
    m_db = nullptr;
}

::Setting SystemObject::Setting(const QString& key, const QString& section) const
{
    return m_settings.read(key, section);
}

::Setting SystemObject::SettingValue(int unused, const QString& key, const QString& section) const
{
    Q_UNUSED(unused)
    return m_settings.read(key, section);
}

QString SystemObject::GetText(const QString& key, const QString& defaultText) const
{
    return m_texts.text(key, defaultText);
}

::ModuleInfo SystemObject::ModuleInfo(const QString& moduleCode, int unused) const
{
    Q_UNUSED(unused)
    return m_settings.module(moduleCode);
}

int SystemObject::signedInUserId() const
{
    // Empty or non-numeric text gives 0, which stands for nobody.
    bool ok = false;
    const int id = m_appInfo->UserID().trimmed().toInt(&ok);
    return ok ? id : 0;
}

::UserRights SystemObject::Rights(int progId) const
{
    ::UserRights rights;
    QString error;
    // The error text is dropped here: after a failed read the rights are simply empty.
    readRights(progId, &rights, &error);
    return rights;
}

// The rights are emptied first, so a failed read never leaves the caller with those of an earlier
// call.
bool SystemObject::readRights(int progId, ::UserRights* rights, QString* error) const
{
    *rights = ::UserRights(progId, {});
    const int user = signedInUserId();
    // Having no Database or no user is not a failed read: the answer is true, with no rights.
    if (!m_db || user <= 0)
        return true;
    const QSet<int> granted = UserAccounts::rights(*m_db, user, progId);
    // An empty set is also a proper answer, so failure is judged by the database's error list.
    if (!m_db->Errors().isEmpty()) {
        *error = m_db->Errors().Description();
        return false;
    }
    *rights = ::UserRights(progId, granted);
    return true;
}

::MessageTexts* SystemObject::MessageTexts()
{
    const int user = signedInUserId();
    // Loads once per user; later calls for the same user return the texts already held.
    if (m_db && user != m_messageTextsUser) {
        m_messageTexts->load(*m_db, user);
        m_messageTextsUser = user;
    }
    return m_messageTexts;
}

PickerService* SystemObject::Picker(const QString& name)
{
    // " Item " and "item" share one service, which keeps the spelling of the first request.
    const QString key = name.trimmed().toLower();
    if (PickerService* existing = m_pickers.value(key))
        return existing;
    auto* service = new PickerService(this, name.trimmed(), this);
    // Stored before the signal, so a slot that asks for the same name gets this service and does
    // not make a second one.
    m_pickers.insert(key, service);
    emit pickerAdded(service);
    return service;
}

bool SystemObject::NextDocumentNumber(int progId, const QDate& date, QString& number, bool preview)
{
    DocumentNumbers numbers(m_db);
    if (!numbers.next(progId, date, number, preview))
        return fail(numbers.lastError());
    // Removes the reason of an earlier failure, which would otherwise still show after this
    // success.
    m_lastError->Clear();
    return true;
}

bool SystemObject::ReleaseDocumentNumber(int progId, const QDate& date, const QString& number)
{
    DocumentNumbers numbers(m_db);
    if (!numbers.release(progId, date, number))
        return fail(numbers.lastError());
    m_lastError->Clear();
    return true;
}

bool SystemObject::LogAction(const QString& message, int progId, const QString& title)
{
    // Returns a plain false here; LastError is set only when the write itself fails.
    if (!m_db)
        return false;
    QString error;
    if (!ActionLog::write(*m_db, progId, title, message, signedInUserId(), m_appInfo->UserName(), &error))
        return fail(error);
    return true;
}

bool SystemObject::LookupText(const QString& text, const QString& text2, const QString& text3,
                              const QString& current, QVariant& id, QString& shownText)
{
    if (m_lookup)
        return m_lookup(text, text2, text3, current, id, shownText);
    // Without a look-up of its own what was typed stands. (current is the box's text, but a grid
    // cell's text from before the edit: answering it would undo the typing.)
    id = text;
    shownText = text;
    return true;
}

bool SystemObject::ShowPopup(const QString& text, const QVariant& a, const QVariant& b, const QVariant& c, int mode,
                             QVariant& result)
{
    if (m_popup)
        return m_popup(text, a, b, c, mode, result);
    // Without a handler nothing is chosen, and result stays as the caller passed it.
    return false;
}

#include "moc_AppInfo.cpp"

#include "moc_SystemObject.cpp"
