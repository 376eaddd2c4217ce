#pragma once

#include <QString>

class Database;

// What the vehicle card and the vehicle list do alike to a stored vehicle.
namespace VehicleData {

// The program number of the vehicle card: the reminders it writes are keyed by it.
inline constexpr int CardProgram = 200021;

// True in `inUse` when a repair order, quotation or settlement names the vehicle. Document
// tables that this account set does not have yet hold no document. False with `error` when a
// check could not run.
bool vehicleInUse(Database& db, qint64 vehicleId, bool& inUse, QString& error);

// Deletes the vehicle and the reminders that the card program `cardProgram` keeps for it, in one
// transaction; false with the database's text when anything failed (nothing is deleted then).
bool deleteVehicle(Database& db, qint64 vehicleId, int cardProgram, QString& error);

} // namespace VehicleData
