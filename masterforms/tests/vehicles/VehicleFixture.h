#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

#include "AccountSetFixture.h"

// An account set with the administrator signed in and helpers that write the rows the vehicle
// forms read.
class VehicleFixture : public AccountSetFixture
{
protected:
    void SetUp() override;

    // A partner under contact type `typeId` (1 customers, 2 suppliers of the standard rows).
    void addPartner(int id, const QString& code, const QString& name, const QString& phone = QString(),
                    int typeId = 1, bool disabled = false);
    // A customer type under 客户 (01), which then holds no partners of its own.
    void addCustomerSubType(int id, const QString& name, const QString& code);
    void addDictionaryEntry(int id, const QString& kind, const QString& code, const QString& name);
    void addVehicle(int id, const QString& plate, int ownerId, const QString& make = QStringLiteral("大众"),
                    const QString& frame = QString());
    // A reminder of `program` for a record, with one open due date.
    void addReminder(int id, int program, int recordId, const QString& item, const QDate& due, int cycle,
                     int warningDays);
    // A document table that names vehicles by 车牌ID, as the repair documents do.
    void addDocumentTable(const QString& table);

    // On the server: `remove`, a delete its clerk says yes to, while another workstation's
    // transaction holds the repair orders' table against every reader and this connection's
    // statements are cancelled by the server after a short wait, as a statement_timeout the shop set
    // cancels them: the delete's question about the orders that name a vehicle waits and is
    // cancelled. Checks that the delete failed after its one question and that the driver's words
    // went to the log, once; the orders are free again afterwards.
    void deleteWhileTheQuestionIsCancelled(const std::function<bool()>& remove);

    QVariant scalar(const QString& sql, const QVariantMap& values = {});
    int count(const QString& sql, const QVariantMap& values = {}) { return scalar(sql, values).toInt(); }
};
