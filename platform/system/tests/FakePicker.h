/*
 * Stands in for a real picker widget so that tests can drive the picker interface without a
 * database or user input. Calls such as Init, Clear, Refresh and setText are logged in calls,
 * while choose(), cancel() and askForCard() emit the signals a user's actions would cause. Value,
 * text and the record's object name describe the current choice and change together in Validate()
 * and choose().
 */
#pragma once

#include <QStringList>
#include <QWidget>

#include "IPickerUI.h"
#include "ParameterCollection.h"
#include "PickerParameters.h"

// A picker that knows two vehicles and records what the service asked of it.
class FakePicker : public QWidget, public IPickerUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI)

public:
    explicit FakePicker(QWidget* parent = nullptr) : QWidget(parent) { m_record.setObjectName(QStringLiteral("none")); }

    bool Init(SystemObject*, int plProgID, const QString&) override
    {
        calls << QStringLiteral("Init %1").arg(plProgID);
        return true;
    }
    void Clear() override { calls << QStringLiteral("Clear"); }
    bool Refresh() override
    {
        calls << QStringLiteral("Refresh");
        return true;
    }
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return {}; }
    PickerParameters* Parameters() override { return &m_parameters; }
    void setParameters(PickerParameters*) override {}
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& v) override { m_value = v; }
    QString Text() override { return m_text; }
    // Only logs the text; Text() keeps returning the last choice.
    void setText(const QString& t) override { calls << QStringLiteral("Text ") + t; }
    QObject* Objects() override { return &m_record; }
    bool Validate(const QString&, const QString&, const QString&, const QString& psText, QString& code,
                  QString& name) override
    {
        // Only this plate is found, giving code "7" and the plate as name. Another text gives "0"
        // and an empty name, and drops the earlier choice.
        const bool found = psText == QStringLiteral("浙A12345");
        m_value = found ? 7 : 0;
        m_text = found ? psText : QString();
        m_record.setObjectName(found ? QStringLiteral("car7") : QStringLiteral("none"));
        code = m_value.toString();
        name = m_text;
        return false;
    }

    // What a user's double click on the first row does.
    void choose()
    {
        // The choice is stored before the signal, so a directly connected slot already reads the
        // new value.
        m_value = 7;
        m_text = QStringLiteral("浙A12345");
        m_record.setObjectName(QStringLiteral("car7"));
        emit DoSelect();
    }
    void cancel() { emit DoCancel(); }
    // The parameters are passed as a pointer to a member, so they live only as long as this
    // picker.
    void askForCard() { emit EditForm(200021, 7, &m_cardParameters, 2); }

    QStringList calls;

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    PickerParameters m_parameters;
    ParameterCollection m_cardParameters;
    QVariant m_value;
    QString m_text;
    QObject m_record;
};
