#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The views a shop made over a view or table of the system, on the server, where a step that drops
// and re-creates the system's object would otherwise fail on them (PostgreSQL binds a view to what
// it reads; the file database reads a view's text again at each use and needs none of this).
// Before a step's DROP VIEW or DROP TABLE, the views that depend on the object, directly or through
// each other, are read from the catalogue with their options, comments and grants and dropped; after
// the step they are created again in the same transaction, each after the views it reads.
// Something that cannot be carried across (no view, or a view with triggers or rules of its own) or
// a view whose text no longer fits the step's object stops the step, named in words of our own.
class ShopViews
{
public:
    explicit ShopViews(Database& db);

    // Sets aside the views that stand in the way of `statement` of a step. False with error()
    // (and the database's trouble in db.Errors(), where it met one).
    bool setAsideFor(const QString& statement);
    // Creates every view set aside again; false with error() naming the first that cannot be.
    bool restore();
    QString error() const { return m_error; }

private:
    struct View
    {
        QString shown;        // the name the administrator knows it by
        QString under;        // the system's object it depends on
        QString underKind;    // 视图 or 表
        QStringList create;   // its definition, options, comments and grants, as statements
    };
    bool setAside(const QString& relation, const QString& kind);
    bool refuseBlockers(qint64 relation, const QString& name, const QString& kind);
    bool fail(const QString& text);

    Database& m_db;
    QList<View> m_views;
    QString m_error;
};
