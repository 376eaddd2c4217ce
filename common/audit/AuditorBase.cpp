/*
 * Gives the derived auditors their common run: Init takes the system and its database, Check hands
 * the work to the class's runCheck, and frame turns a thrown failure into a reported False. Reads
 * throw while writes return false, so reads belong inside frame and the result of execute has to
 * be tested by the caller. The statement helpers use moDatabase, so they may run only between Init
 * and Clear.
 */
#include "AuditorBase.h"

#include "AppInfo.h"
#include "AuditLogger.h"
#include "CheckParameters.h"
#include "Database.h"
#include "DialogService.h"
#include "RecordHelper.h"
#include "SystemObject.h"
#include "ValueConverter.h"

#include <exception>
#include <stdexcept>
#include <utility>

AuditorBase::AuditorBase(const QString& description, const QString& table, const QString& key, QObject* parent)
    : QObject(parent), m_description(description), m_table(table), m_key(key)
{
}

AuditorBase::~AuditorBase() = default;

bool AuditorBase::Init(SystemObject* poSystem, CheckParameters* /*objCheckParameters*/, bool pbEnableLogger)
{
    AuditLogger::setEnabled(pbEnableLogger);
    moSystem = poSystem;
    moDatabase = poSystem ? poSystem->Database() : nullptr;
    m_ownParameters = std::make_unique<CheckParameters>();
    // Points at the object owned here until setCParameter puts a caller's object in its place,
    // which this class never deletes.
    moCheckParameters = m_ownParameters.get();
    moRecordHelper = std::make_unique<RecordHelper>(moDatabase);
    // The writer is shared by the thread: a later auditor's Init keeps the one already open and
    // changes only the enabled flag above.
    if (!AuditLogger::started())
        InitLogger(poSystem);
    return false;
}

bool AuditorBase::Clear()
{
    // Dropped before the object it may point to is destroyed.
    moCheckParameters = nullptr;
    m_ownParameters.reset();
    moDatabase = nullptr;
    moSystem = nullptr;
    moRecordHelper.reset();
    return false;
}

bool AuditorBase::IsCanCheck(int /*plProgID*/, int plID, int pemCheckAction)
{
    if (m_table.isEmpty())
        return true;
    // A state that can't be read is reported, and the document may not take the step.
    return frame([&] {
        // Table and key are this class's own; only the id comes from the caller, bound.
        const QString smark = scalarText(command(QStringLiteral("SELECT smark FROM %1 where %2=:id").arg(m_table, m_key))
                                             .bind(QStringLiteral(":id"), plID));
        // Action 0 needs smark "01", any other action "02": a document at "02" is refused for
        // action 0 and accepted for action 1. A missing row reads as an empty text and is refused
        // for both.
        if (pemCheckAction == 0)
            return smark == QLatin1String("01");
        return smark == QLatin1String("02");
    });
}

bool AuditorBase::Check(int plProgID, int plID, int pemCheckAction)
{
    // Cleared first, so that a reason left by an earlier Check is not told for this one.
    m_failureReason.clear();
    return runCheck(plProgID, plID, pemCheckAction);
}

CheckParameters* AuditorBase::cParameter()
{
    return moCheckParameters;
}

void AuditorBase::setCParameter(CheckParameters* RHS)
{
    moCheckParameters = RHS;
}

QString AuditorBase::userName() const
{
    const AppInfo* info = moSystem ? moSystem->AppInfo() : nullptr;
    return info ? info->UserName() : QString();
}

SqlCommand AuditorBase::command(const QString& sql) const
{
    return moDatabase->Command(sql, 1);
}

bool AuditorBase::execute(SqlCommand statement)
{
    statement.Execute();
    // Success is judged by the database's error text alone: an empty one means the write went
    // through.
    const QString error = moDatabase->Errors().Description();
    if (error.isEmpty())
        return true;
    ReportError(&moError, error, 8, QStringLiteral("错误："));
    return false;
}

QVariant AuditorBase::scalar(SqlCommand query)
{
    const QVariant value = query.Scalar();
    // A failed read gives Null, which would read as "no row": the answer an auditor lets a
    // document through on.
    if (!moDatabase->Errors().isEmpty())
        throw std::runtime_error(moDatabase->Errors().Description().toStdString());
    return value;
}

QString AuditorBase::scalarText(SqlCommand query)
{
    return ValueConverter::ToText(scalar(std::move(query)));
}

qint64 AuditorBase::scalarId(SqlCommand query)
{
    return ValueConverter::ToId(scalar(std::move(query)));
}

bool AuditorBase::refuse(const QString& text)
{
    // Refused inside the audit's run: told once the run is rolled back.
    DialogService::tellAfterTransactions(text, DialogService::Information, QStringLiteral("操作提示"));
    return false;
}

bool AuditorBase::frame(const std::function<bool()>& body)
{
    try {
        return body();
    } catch (const std::exception& failure) {
        // Set before fail(), whose level 8 makes ReportError take the pending failure and clear
        // it. A thrown "no such table" is reported as "FHDJ::no such table". Only std::exception
        // and its subclasses are caught here.
        AuditLogger::setPendingError(QString::fromUtf8(failure.what()), m_description);
        return fail(QStringLiteral("FHDJ::") + QString::fromUtf8(failure.what()));
    }
}

bool AuditorBase::fail(const QString& message, int level)
{
    ReportError(&moError, message, level, QStringLiteral("审核"));
    return false;
}

QDateTime AuditorBase::now()
{
    return QDateTime::currentDateTime();
}

#include "moc_AuditorBase.cpp"
