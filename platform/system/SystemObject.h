#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "LanguageTexts.h"
#include "ModuleInfo.h"
#include "Setting.h"
#include "SystemSettings.h"
#include "UserRights.h"

class AccountSet;
class AppInfo;
class AppSettings;
class Database;
class ErrorInfo;
class MessageTexts;
class PickerService;
class ThemeManager;

// The object of the signed-in run that every component receives in its Init: the Database, the
// account set, application information and settings, language texts, system settings, the
// user's rights, the accounting period, the theme, the pickers and document numbers.
class SystemObject : public QObject
{
    Q_OBJECT

public:
    // Answers typed text in a box that has no picker of its own: id and shownText come in as the
    // box's current value and text and go out as what the box is to keep.
    using LookupHandler = std::function<bool(const QString& text, const QString& text2, const QString& text3,
                                             const QString& current, QVariant& id, QString& shownText)>;
    // Shows the pop-up list of a box or cell; result receives the chosen entry.
    using PopupHandler = std::function<bool(const QString& text, const QVariant& a, const QVariant& b,
                                            const QVariant& c, int mode, QVariant& result)>;

    explicit SystemObject(QObject* parent = nullptr);
    ~SystemObject() override;

    // Keeps the Database, reads the configuration file and the language texts of the program
    // folder. False (reason in LastError) when there is no database or the file cannot be read.
    Q_INVOKABLE bool Init(::Database* db, const QString& configFile, const QString& programFolder,
                          bool* ok = nullptr);
    // Drops the pickers and the Database at the end of the run.
    Q_INVOKABLE void Close(int mode = 0);

    ::Database* Database() const { return m_db; }
    ::AppInfo* AppInfo() const { return m_appInfo; }
    ::AppSettings* AppSettings() const { return m_appSettings; }
    ::AccountSet* AccountSet() const { return m_accountSet; }
    ThemeManager* Theme() const { return m_theme; }
    ErrorInfo* LastError() const { return m_lastError; }
    QString programFolder() const { return m_programFolder; }
    // Why the configured language file could not be read at Init (empty when it was, or when none
    // is configured); the program runs on with the default texts, so the start-up reports it.
    QString languageError() const { return m_languageError; }

    ::Setting Setting(const QString& key, const QString& section) const;
    ::Setting SettingValue(int unused, const QString& key, const QString& section) const;
    // For holding a SystemSettings::Snapshot over a run of reads that belong together.
    const SystemSettings& systemSettings() const { return m_settings; }
    Q_INVOKABLE QString GetText(const QString& key, const QString& defaultText = QString()) const;
    ::ModuleInfo ModuleInfo(const QString& moduleCode, int unused = 0) const;
    // The signed-in user's rights (AppInfo::UserID) on the program; none before sign-in.
    ::UserRights Rights(int progId) const;
    // As Rights, but false with the database's words in `error` where the rights could not be
    // read (the server restarted under the workstation, the file unreadable): a read that failed
    // is no refusal of a right, and the clerk is told what it is.
    bool readRights(int progId, ::UserRights* rights, QString* error) const;
    // The signed-in user's numbered texts.
    ::MessageTexts* MessageTexts();
    // The picker service of a lookup name (names compare without case); never null.
    PickerService* Picker(const QString& name);

    // See DocumentNumbers. False with the reason in LastError.
    bool NextDocumentNumber(int progId, const QDate& date, QString& number, bool preview);
    bool ReleaseDocumentNumber(int progId, const QDate& date, const QString& number);

    // Writes the action log row of the signed-in user (or of nobody before sign-in).
    bool LogAction(const QString& message, int progId, const QString& title = QString());

    bool LookupText(const QString& text, const QString& text2, const QString& text3, const QString& current,
                    QVariant& id, QString& shownText);
    bool ShowPopup(const QString& text, const QVariant& a, const QVariant& b, const QVariant& c, int mode,
                   QVariant& result);
    void setLookupHandler(LookupHandler handler) { m_lookup = std::move(handler); }
    void setPopupHandler(PopupHandler handler) { m_popup = std::move(handler); }

signals:
    // A lookup name's picker service was made, on its first use: the editors started before it
    // hear its requests to open a card as well.
    void pickerAdded(PickerService* picker);

private:
    bool fail(const QString& description);
    int signedInUserId() const;

    ::Database* m_db = nullptr;
    QString m_programFolder;
    ::AppInfo* m_appInfo = nullptr;
    ::AppSettings* m_appSettings = nullptr;
    ::AccountSet* m_accountSet = nullptr;
    ThemeManager* m_theme = nullptr;
    ErrorInfo* m_lastError = nullptr;
    ::MessageTexts* m_messageTexts = nullptr;
    int m_messageTextsUser = -1;
    SystemSettings m_settings;
    LanguageTexts m_texts;
    QString m_languageError;
    QHash<QString, PickerService*> m_pickers;  // keyed by the lower-cased name
    LookupHandler m_lookup;
    PopupHandler m_popup;
};
