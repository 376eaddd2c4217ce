#pragma once

#include <QList>
#include <QSet>
#include <QString>

class Database;

// Which rows point at a row of the master data by its id: the documents, journals and records
// that name a partner, a vehicle, a product, a category, a member level or a contact type. A
// delete of master data asks here first, and again inside its own transaction once the row is
// locked, so that a row something uses is never deleted and the clerk is told what uses it.
// The other way round, a document's save holds the master rows it names (hold) before it writes,
// so that of a save and a delete of one row, whichever comes second sees what the first did.
//
// What points where is kept as data, in one table per master (MasterUse.cpp), in the order in
// which a clerk is told about it: documents first, then the journals and records made from them.
namespace MasterUse {

// Employees and departments (warehouses among them) are named by documents too; nothing here
// deletes them, so they have no uses.
enum class Master { Partner, Vehicle, Product, ProductCategory, MemberLevel, ContactType, Employee, Department };

// The first use found: what kind of document, journal or record it is, in the program's words
// ("维修委托单", "物料总帐"); empty when nothing uses the row.
struct Use
{
    QString what;
    bool found() const { return !what.isEmpty(); }
};

// Without locks, before the delete's question. False with the database's reason, the failed
// question's error left in the database's Errors().
bool find(Database& db, Master master, qint64 id, Use* use, QString* error);

// Inside the delete's transaction, before anything is read: the row is locked (FOR UPDATE on the
// server), and the tables whose rows point at it are kept from being written to until the
// transaction ends, which waits for the transactions that have written to them already, so that
// what another workstation saved meanwhile is seen. `missing` (when given) tells that the row is
// gone already (deleted meanwhile); nothing is held then. A delete with refusals of its own that
// read the same rows (a category's, a contact type's) takes only this, then asks them again.
// False with the database's reason.
bool lock(Database& db, Master master, qint64 id, QString* error, bool* missing = nullptr);

// lock(), then find(): a row gone meanwhile is used by nothing.
bool lockAndFind(Database& db, Master master, qint64 id, Use* use, QString* error);

// Inside a save's transaction, before the save writes anything: which of the ids (each once) are
// rows of the master (*present), each of them held until the transaction ends, in one statement
// when all of them are there. On the server the rows are key-share locked: a delete that comes
// later waits for the save and then finds its use, and one that came first is waited for and its
// row is missing here. Taken before the save writes a row of the tables a delete closes (lock),
// so that the two never wait for each other. The file database's write lock already keeps every
// delete out. False with the database's reason.
bool hold(Database& db, Master master, const QList<qint64>& ids, QSet<qint64>* present, QString* error);

// "该物品已经被维修委托单使用，不能删除!": the refusal of a delete whose form has no words of its own.
QString refusal(Master master, const Use& use);

}  // namespace MasterUse
