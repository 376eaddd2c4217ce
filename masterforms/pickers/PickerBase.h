#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "IDesignUI.h"
#include "IPickerUI.h"
#include "UserRights.h"

class ParameterCollection;
class PickerParameters;
class SystemObject;

// What every picker window of the master data answers alike: the system and program it was made
// ready for, the caller's parameters, the choice as Value and Text, the form-state and design
// members that pickers leave empty, and the three events. A picker adds its window, its statement
// and its record; it overrides Init, Clear or setText only to do more than keep the value.
class PickerBase : public QWidget, public IPickerUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI IDesignUI)

public:
    ~PickerBase() override;

    // IPickerUI
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) override;
    void Clear() override;
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override;
    void setParameters(PickerParameters* RHS) override;
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override { m_text = RHS; }
    QObject* Objects() override { return nullptr; }

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

protected:
    PickerBase(const QString& name, const QString& title, QWidget* parent);

    // A parameter's value as trimmed text; empty when the caller did not set it.
    QString parameterText(const QString& name) const;
    SystemObject* system() const;
    int progId() const { return m_progId; }
    void showError(const QString& text, const QString& title = QStringLiteral("错误：")) const;
    // The clerk's rights on the card a picker offers to add or change; none, with the database's
    // words shown, where they could not be read, so that the clerk knows why its buttons are gone.
    UserRights cardRights(int cardProgram) const;

    QPointer<SystemObject> m_system;
    int m_progId = 0;
    QPointer<PickerParameters> m_parameters;  // may be the caller's: forgotten when it goes
    QVariant m_value;
    QString m_text;
};
