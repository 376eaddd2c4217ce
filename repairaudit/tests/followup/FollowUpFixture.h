#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "AccountSetFixture.h"
#include "AuditRun.h"
#include "CheckAction.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "IPickerUI.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

// A department picker that answers as the master data's does, by name: it keeps the parameters
// the dialog set, so a test sees which kind of department was asked for.
class DepartmentPicker : public QWidget, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    DepartmentPicker() { m_parameters = new PickerParameters(this); }

    static inline QPointer<DepartmentPicker> last;

    bool Init(SystemObject* pcSystem, int, const QString&) override
    {
        m_system = pcSystem;
        last = this;
        return true;
    }
    void Clear() override { m_system = nullptr; }
    bool Refresh() override { return true; }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override { return m_parameters; }
    void setParameters(PickerParameters* RHS) override { m_parameters = RHS; }
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override { m_text = RHS; }
    QObject* Objects() override { return nullptr; }
    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& code,
                  QString& name) override
    {
        take(psText);
        code = m_value.isValid() ? ValueConverter::ToText(m_value) : QString();
        name = m_text;
        return false;
    }

    // The department of that name, as a clerk's choice.
    void choose(const QString& name)
    {
        take(name);
        emit DoSelect();
    }
    QVariant parameter(const QString& name) const
    {
        return m_parameters->Exists(name) ? m_parameters->Item(name)->Value() : QVariant();
    }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    void take(const QString& name)
    {
        const QVariant id = m_system->Database()
                                ->Command(QStringLiteral("SELECT 部门ID FROM pdmbm WHERE 部门名称 = :name"))
                                .bind(QStringLiteral(":name"), name)
                                .Scalar();
        m_value = id.isNull() ? QVariant() : QVariant(ValueConverter::ToId(id));
        m_text = id.isNull() ? QString() : name;
    }

    QPointer<SystemObject> m_system;
    PickerParameters* m_parameters = nullptr;
    QVariant m_value;
    QString m_text;
};

// The follow-up programs on an account set of their own: departments and a warehouse, the
// settlement program's follow-up template, settlements with and without a follow-up, and the
// auditors of the settlement (a stand-in of the settlement's own auditor first, then the
// follow-up plan) and of the follow-up visit registered as the editor reads them.
class FollowUpFixture : public AccountSetFixture
{
protected:
    static constexpr int SettlementProgram = 500013;
    static constexpr int FollowUpProgram = 500032;

    void SetUp() override;

    Database& db() { return *system().Database(); }
    void execAll(std::initializer_list<const char*> statements);
    void exec(const QString& sql, const QVariantMap& values = {});
    QVariant scalar(const QString& sql, const QVariantMap& values = {});
    // The rows of a statement, each row's values as text joined by "|".
    QStringList rows(const QString& sql, const QVariantMap& values = {});

    // An audit (action 0) or its cancellation through the editor's audit run.
    bool audit(int program, qint64 id, int action = CheckActionAudit);

    // The plan dialog answered: the boxes filled as given (a null text leaves a box as it came)
    // and saved; the boxes as the clerk found them are kept in `found`.
    void answerPlan(const QString& date = QString(), const QString& department = QString(),
                    const QString& subject = QString());
    void cancelPlan();

    ScriptedDialogs dialogs;
    QStringList found;  // the date, department and subject the plan dialog came up with
    QVariant foundDepartmentId;
};
