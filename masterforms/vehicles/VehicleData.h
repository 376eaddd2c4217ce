#pragma once

#include <QString>
#include <QVariantMap>

class Database;

// The statements of the vehicle card and the vehicle list, and what they do alike to a stored
// vehicle.
namespace VehicleData {

// The vehicles as the card shows and finds them: every column with the owner's name and phone.
QString cardSelect();
// The list's row of a vehicle, in the order of its grid's columns from column 1; `where` follows.
QString listRowSelect();
// The car names of the list's tree in the order of their dictionary codes (a name the dictionary
// lacks comes too).
QString carNamesSelect();

// Whether another vehicle than `vehicleId` has the plate its clerk typed, compared by the key
// (VehiclePlate::typedKey). False with the database's text when the check could not run.
bool plateTaken(Database& db, qint64 vehicleId, const QString& typed, bool* taken, QString* error);

// An active customer by name or code, for an owner typed without a partner picker.
struct Owner
{
    qint64 id = 0;
    QString name;
    QString phone;
};
Owner activeCustomer(Database& db, const QString& nameOrCode);

// Deletes the vehicle and the reminders that the card program `cardProgram` keeps for it, in one
// transaction; false with the database's text when anything failed (nothing is deleted then).
bool deleteVehicle(Database& db, qint64 vehicleId, int cardProgram, QString& error);

} // namespace VehicleData
