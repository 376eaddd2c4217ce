#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "ICheckUI.h"
#include "SqlCommand.h"
#include "clsError.h"

class CheckParameters;
class Database;
class RecordHelper;
class SystemObject;

// What every auditor of the repair and tool documents shares: the ICheckUI members, the fields
// Init fills, and the frame of the work each class does in its own FHDj. A class gives its
// description and, when it audits a document of its own table, that table and key (IsCanCheck
// then tests the document's smark); a hook that runs in another program's audit gives none and is always ready.
//
// The frame of an FHDj: run the work through frame(), which reports a thrown failure as
// "FHDJ::<description>" (level 8) and gives False; write with execute(), which reports the
// database's own description and gives False so that no later statement runs; read single values
// with scalar()/scalarText()/scalarId(), which throw when the read fails; refuse with refuse().
// Every value reaches SQL bound.
// The editor's audit run holds all auditors of one audit in one transaction, so a False leaves
// nothing of the run behind.
class AuditorBase : public QObject, public ICheckUI
{
    Q_OBJECT
    Q_INTERFACES(ICheckUI)
    // Why the last Check refused, when a component it called gave a reason (an un-audit that a
    // later document's write-off forbids); the audit run adds it to its failure box.
    Q_PROPERTY(QString failureReason READ failureReason)
    // The header row a document auditor audits (empty for a hook); the audit run locks it first
    // when the caller (a list) names none.
    Q_PROPERTY(QString headerTable READ headerTable)
    Q_PROPERTY(QString headerKey READ headerKey)

public:
    ~AuditorBase() override;

    bool Init(SystemObject* poSystem, CheckParameters* objCheckParameters, bool pbEnableLogger = false) override;
    bool Clear() override;
    bool IsCanCheck(int plProgID, int plID, int pemCheckAction) override;
    bool Check(int plProgID, int plID, int pemCheckAction) override;
    CheckParameters* cParameter() override;
    void setCParameter(CheckParameters* RHS) override;
    QString Author() override { return QStringLiteral("Quillonsoft"); }
    QString Version() override { return QStringLiteral("0.0.0.1"); }
    QString FriendlyName() override { return {}; }
    QString Description() override { return m_description; }
    IError* Error() override { return &moError; }

    QString failureReason() const { return m_failureReason; }
    QString headerTable() const { return m_table; }
    QString headerKey() const { return m_key; }

protected:
    // table and key empty: a hook, always ready to check.
    AuditorBase(const QString& description, const QString& table, const QString& key, QObject* parent);

    // Calls the class's FHDj in its shape (the document id first).
    virtual bool runCheck(int plProgID, int plID, int pemCheckAction) = 0;

    // The signed-in user's name, as the shapes that pass one read it.
    QString userName() const;
    Database* database() const { return moDatabase; }
    SystemObject* systemObject() const { return moSystem; }
    RecordHelper* recordHelper() const { return moRecordHelper.get(); }

    // A statement on the run's database, to bind and hand to execute(), scalarText() or rows().
    SqlCommand command(const QString& sql) const;
    // Runs a write; false, with the database's description reported at level 8 ("错误："), when it failed.
    bool execute(SqlCommand statement);
    // The first column of the first row, as the database gives it: Null when there is none. A read
    // that fails throws the database's description, for frame() to report: call these three
    // inside frame() only.
    QVariant scalar(SqlCommand query);
    // One value as text: Null or no row gives an empty text. Throws as scalar.
    QString scalarText(SqlCommand query);
    // One whole number (an id, a sign, a flag), exactly: Null or no row gives 0. Throws as scalar.
    qint64 scalarId(SqlCommand query);
    // An information box titled "操作提示" with the text; gives false.
    bool refuse(const QString& text);
    // Runs an FHDj body (or any other member's work that reads with scalarText/scalarId): a
    // thrown failure is reported as "FHDJ::" + its description (level 8) and gives false.
    bool frame(const std::function<bool()>& body);
    // Reports a failure the way a caught one is reported, under the given message; gives false.
    bool fail(const QString& message, int level = 8);
    void setFailureReason(const QString& reason) { m_failureReason = reason; }
    // The date and time an audit writes (the workstation's clock).
    static QDateTime now();

    SystemObject* moSystem = nullptr;
    Database* moDatabase = nullptr;
    std::unique_ptr<RecordHelper> moRecordHelper;
    clsError moError;

private:
    QString m_description;
    QString m_table;
    QString m_key;
    QString m_failureReason;
    std::unique_ptr<CheckParameters> m_ownParameters;
    CheckParameters* moCheckParameters = nullptr;
};
