#pragma once

#include <QString>
#include <QStringList>

#include "FieldWriteBack.h"
#include "ValueLock.h"

class Database;
class RecordHelper;

// The vehicle, its owner (a customer) and the owner's member card as the repair documents read
// and write them. Every read gives false with the database's reason when it failed; a row that is
// not there is no failure (the record stays empty, id 0).
namespace QxVehicle {

struct Vehicle
{
    qint64 id = 0;
    QString plate;
    QString engine;
    QString frame;
    QString name;   // 车名
    QString model;  // 车型
};

struct Contact
{
    QString person;
    QString phone;
};

struct Member
{
    qint64 id = 0;
    QString number;
};

// What a member card brings: the card, its owner with the contact and the owner's first vehicle.
struct Card
{
    Member member;
    qint64 ownerId = 0;
    QString ownerName;
    Contact contact;
    Vehicle vehicle;
};

// The owner's active member card (LoadHy).
bool memberOf(Database& db, qint64 ownerId, Member* member, QString* error);
// The owner of a vehicle; 0 when there is none.
bool ownerOf(Database& db, qint64 vehicleId, qint64* ownerId, QString* error);
// The owner's first vehicle, in the order of their ids.
bool firstVehicleOf(Database& db, qint64 ownerId, Vehicle* vehicle, QString* error);
bool contactOf(Database& db, qint64 ownerId, Contact* contact, QString* error);
// The active card that a typed text names by its serial number, card number or member number,
// with its owner (no contact, no vehicle); member id 0 when none does.
bool cardOfOwner(Database& db, const QString& typed, Card* card, QString* error);
// The active card that a typed text names, with its owner and the owner's first vehicle; a card
// with member id 0 when none does.
bool cardOf(Database& db, const QString& typed, Card* card, QString* error);

// The lock a save that adds a customer takes on its name (ValueLock), the one every partner card
// takes on a name typed there: two saves of one name, an order's or a card's, follow each other. A
// plate's is ValueLock::plate, the cards' too.
ValueLock::Value ownerNameLock(const QString& name);
// Whether a vehicle is stored whose plate has the typed plate's key, or a partner of that name (any
// kind: a name is the partner's alone), whether a picker offers it or not.
bool plateStored(Database& db, const QString& typedPlate, bool* stored, QString* error);
bool ownerStored(Database& db, const QString& name, bool* stored, QString* error);

// A new customer named as typed: its key from RecordHelper, the first detail contact type of
// customers (the first type of customers when there is none) and the next code of that type's
// series (PartnerCode). False with the reason.
bool insertOwner(Database& db, RecordHelper& records, const QString& name, const Contact& contact, qint64* ownerId,
                 QString* error);
// A new vehicle of the owner, with the mileage typed (its number; 0 for none); the plate stored
// without blanks.
bool insertVehicle(Database& db, RecordHelper& records, const Vehicle& vehicle, qint64 ownerId, const QString& mileage,
                   qint64* vehicleId, QString* error);
// The vehicle and its owner as a form read them when its clerk began to change them (修改, or the
// vehicle chosen): the boxes as they showed it, and its row as stored then, which a save checks
// each field it writes against. `read` is false until the row was read (a plate not yet known, a
// read that failed).
struct Shown
{
    Vehicle vehicle;
    qint64 ownerId = 0;
    bool read = false;
    Vehicle stored;
    qint64 storedOwner = 0;
};
// The vehicle's row as it is now, its texts as stored, and its owner; *found false (and the rest
// untouched) when there is no such row.
bool storedOf(Database& db, qint64 vehicleId, Vehicle* vehicle, qint64* ownerId, bool* found, QString* error);

// The fields of the vehicle that another workstation changed since the form read it, where the
// clerk changed them too: each caption ("车架号", "车型", "车主", …) with what the row held then (the
// owner by name), for the words that tell the clerk.
using Conflict = FieldWriteBack::Conflict;

// The vehicle's master row takes what the clerk changed of it on the document since `shown` (the
// plate stored without blanks, the owner), and nothing else, so that what another workstation
// changed of the vehicle meanwhile stays. Each field is written only where it is still stored as
// the form read it; when one is not, nothing is written and *conflict names the fields another
// workstation changed and what they hold (read inside the caller's transaction: no question is
// asked here). Where the form's read failed (`read` false), the row as it stands now is the stored
// one, and a field the clerk changed is written only where that row still holds what the form
// showed.
bool writeBack(Database& db, const Shown& shown, const Vehicle& vehicle, qint64 ownerId, Conflict* conflict,
               QString* error);

// The captions of the fields the clerk changed of the vehicle since `shown` ("车架号", "车主", …).
QStringList changedFields(const Shown& shown, const Vehicle& vehicle, qint64 ownerId);

// The order's mileage as the vehicle's reading: its number (an empty text, or one that is no
// number, keeps the stored one), written only while the order is the vehicle's newest that holds
// a reading (by 送修日期, then id), so that an older order's corrected reading never sets the
// odometer back. A reading is no change of the vehicle's card: its version stays, and no card or
// order that is changing the vehicle's fields is refused for it. Run once the order's row is
// written.
bool writeReading(Database& db, qint64 vehicleId, qint64 orderId, const QString& mileage, QString* error);
}
