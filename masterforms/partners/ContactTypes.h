#pragma once

#include <QString>
#include <QStringList>

class Database;

// What the contact-types window and the partner list do to contact types (pdmlxlx) beyond
// showing them: whether partners are filed under a type, and deleting a type.
namespace ContactTypes {

// True when partners are filed under the type of that code; false with `error` set when the
// check itself failed.
bool inUse(Database& db, const QString& code, bool* used, QString* error);

enum class DeleteRefusal { None, SystemType, HasChildren, InUse, Failed };

// Why the type of that id may not be deleted, or None.
DeleteRefusal deleteRefusal(Database& db, qint64 id, QString* error);

// Deletes the type in one transaction. When it was the last type below its parent, the parent
// becomes a leaf again and the deleted type's partners move to it; a first-level type has no
// parent and nothing moves. `done` receives the success texts in order, after the commit.
// The refusals are asked again under the type's lock, with the partners kept from other writers:
// a type that a partner was filed under or a type was added below since the question stays
// (`refused` says why, nothing deleted). On failure `error` holds the database's text and
// `parentStep` whether the parent's update failed.
bool deleteType(Database& db, qint64 id, const QString& code, const QString& scheme, QStringList* done,
                QString* error, bool* parentStep, DeleteRefusal* refused);

}  // namespace ContactTypes
