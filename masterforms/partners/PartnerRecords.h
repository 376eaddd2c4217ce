#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;
class SqlCommand;
class SystemObject;

// What the partner card and the partner list share about partners: the data rights (which
// salespersons' or buyers' partners the user sees), the test whether a partner is in use, and
// the delete of a partner with everything that belongs to it.
namespace PartnerRecords {

// Partner kinds, the 属性 of a contact type.
enum Kind { Other = 0, Supplier = 1, Customer = 2, OutsideShop = 4 };

// The list's row of a partner, in the order of its grid's columns from column 1 (the id in
// column 10), and the tables it comes from (pdmwldw as A, pdmdq as B, pdmlxlx as C).
QString listRowSelect();
QString listRowTables();

// The partner as the card shows and finds it: with its contact type, salesperson and the columns
// the find dialog offers.
QString cardSelect();

// Which of `keys` (VehiclePlate::typedKey of the plates a partner's clerk typed) a stored vehicle
// has that is not among `shown` (the vehicles of the card's grid, which the card compares by their
// cells, and those it removes): another partner's, or one the partner was given elsewhere since its
// card read its vehicles. A few statements for any number of plates; false with the database's
// words in `error`.
bool platesTaken(Database& db, const QStringList& keys, const QSet<qint64>& shown, QSet<QString>* taken,
                 QString* error);

// The highest partner code of the contact type, or of the kind when no type is given; empty when
// there is none yet.
QString highestCode(Database& db, qint64 type, int kind);

// Deletes the vehicles the user removed from the partner's grid, with their reminders, inside
// the caller's transaction; false with the database's text in its errors.
bool deleteVehicles(Database& db, qint64 partnerId, const QList<qint64>& vehicles);

// A new vehicle row of the partner's grid, keyed plate, make, model, colour, frame, engine and
// mileage; false with the database's text in its errors. A stored vehicle takes only what its
// clerk changed (PartnerVehicles).
bool insertVehicle(Database& db, qint64 partnerId, qint64 vehicleId, const QVariantMap& values);

// The partner card that a list of this kind opens when its options name none.
int defaultCardProgram(int kind);

// The employee ids of a comma-separated list of the user's numbered texts; anything that is no
// whole number above 0 is dropped, so the list never carries text into a statement.
QList<qint64> idList(const QString& text);

// The card's restriction: the salespersons of text 2012 when "isxsyglkh" is 1, and the buyers of
// text 2016 when "iscgyglgys" is 1, whatever the kind. Empty: no restriction.
QList<qint64> cardRestriction(SystemObject& system);

// The list's restriction for its kind: the user's salespersons (customers) or buyers (other
// kinds) when the matching setting is 1, every salesperson or buyer when the user has none listed
// or the setting is off while the other one is on. Empty: no restriction.
QList<qint64> listRestriction(SystemObject& system, int kind);

// " IN (:prefix0, :prefix1, …)" over the ids, their values added to `values`.
QString inList(const QList<qint64>& ids, const QString& prefix, QVariantMap& values);
void bindAll(SqlCommand& command, const QVariantMap& values);

// Whether a table of another part of the system exists yet; a table that does not exist holds
// no row that could use a partner.
bool tableExists(Database& db, const QString& table);

// The statements of a partner's delete, in order, each with the text its success reports and
// whether a failure is reported as the price step's.
struct DeleteStep
{
    QString sql;
    bool pricesStep = false;
};
QList<DeleteStep> deleteSteps(Database& db);

// Deletes the partner, its prices, salesperson links, contacts, vehicles and the vehicles'
// reminders in one transaction. `done` gets the message of each step that succeeded, to be told
// once it is committed; on failure the transaction is rolled back and `error` holds the message
// that names the failed step and the statement's error. True only after the commit.
bool deletePartner(Database& db, qint64 partnerId, QStringList* done, QString* error);

}  // namespace PartnerRecords
