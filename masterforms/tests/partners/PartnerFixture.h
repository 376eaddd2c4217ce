#pragma once

#include "AccountSetFixture.h"
#include "ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// An account set with the partner tables, the administrator signed in, and the tables of other
// parts of the system that the partner forms look into (vehicles, reminders, repair orders) made
// in their smallest form when the schema does not have them yet.
class PartnerFixture : public AccountSetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addType(qint64 id, const QString& name, const QString& code, int kind, bool leaf = true, bool system = false);
    void addPartner(qint64 id, qint64 type, const QString& code, const QString& name, bool disabled = false);
    void addVehicle(qint64 id, qint64 partner, const QString& plate);
    void addReminder(qint64 id, int program, qint64 vehicle);
    void addRepairOrder(qint64 id, qint64 customer, qint64 vehicle);
    void setSetting(const QString& key, const QString& value);
    void setMessageText(int number, const QString& text);
    qint64 count(const QString& sql);
    QVariant scalar(const QString& sql);

    ScriptedDialogs& dialogs() { return *m_dialogs; }
    // The last message box shown (a modal window shown after it does not count).
    ShownDialog lastBox() const;

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// What a form raised, in order.
struct RaisedEvents
{
    QStringList messages;
    QStringList errMessages;   // "text|level|title"
    QList<QVariantList> sent;  // hWnd, msg, wParam
};
