#pragma once

#include <QString>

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

// A new customer named as typed: its key from RecordHelper, the first detail contact type of
// customers (the first type of customers when there is none) and the next code of that type's
// series (PartnerCode). False with the reason.
bool insertOwner(Database& db, RecordHelper& records, const QString& name, const Contact& contact, qint64* ownerId,
                 QString* error);
// A new vehicle of the owner, with the mileage typed (its number; 0 for none); the plate stored
// without blanks.
bool insertVehicle(Database& db, RecordHelper& records, const Vehicle& vehicle, qint64 ownerId, const QString& mileage,
                   qint64* vehicleId, QString* error);
// The vehicle and its owner as a form showed them, with the version of the vehicle's row when it
// read them (-1: not known): what a save tells the clerk's changes by.
struct Shown
{
    Vehicle vehicle;
    qint64 ownerId = 0;
    qint64 version = -1;
};
// The vehicle's row as it is now, with its version; -1 (and *vehicle untouched) when there is no
// such row.
bool storedOf(Database& db, qint64 vehicleId, Vehicle* vehicle, qint64* version, QString* error);

// The vehicle's master row takes what the clerk changed of it on the document since `shown` (the
// plate stored without blanks, the owner), and nothing else, so that what another workstation
// changed of the vehicle meanwhile stays. A change is written only to the row as it was shown:
// when its version has moved since, nothing is written and *stale is set. The mileage, a new
// reading rather than a field the form shows, is written whenever it is a number and differs
// from the stored one; an empty mileage, or one that is no number, keeps the stored one (the
// caller passes an empty one for a reading its clerk did not change).
bool writeBack(Database& db, const Shown& shown, const Vehicle& vehicle, qint64 ownerId, const QString& mileage,
               bool* stale, QString* error);

}
