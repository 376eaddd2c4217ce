#pragma once

#include <QString>
#include <QVariantMap>

#include "Recordset.h"

class Database;

// The settings a program keeps in xt_billattribute: rows of (ProgID, attribute, caption) that hold
// a text, a data source, or one coded item (code, caption) of a list. Every reader of those rows
// goes through here, so that the table's spelling and the choice among duplicate rows (the oldest
// row wins) are written once.
class ProgramAttributes
{
public:
    ProgramAttributes(Database& db, qint64 progId);
    // The rows of whichever program holds the attribute first, for settings the account set keeps once.
    static ProgramAttributes anyProgram(Database& db);

    // The text of the attribute (and of its caption when one is named); empty when there is no row.
    QString text(const QString& attribute, const QString& caption = QString());
    // The data source of the attribute; empty when there is no row.
    QString dataSource(const QString& attribute);
    // The coded items of the attribute (columns code, caption), ordered by their codes.
    Recordset items(const QString& attribute);

    // The same list as a statement for a picker that adds its own conditions and order: the
    // values to bind are put into values.
    static QString itemsQuery(qint64 progId, const QString& attribute, QVariantMap& values);
    // The list as plain statement text (caption, code) for a picker that binds nothing. The program
    // number is ours and the attribute is written in the code; neither ever comes from outside.
    static QString itemsStatement(qint64 progId, const QString& attribute);

    // The database's error text of the last read; empty when it succeeded.
    QString lastError() const { return m_error; }

private:
    ProgramAttributes(Database& db, qint64 progId, bool anyProgram);
    QString column(const QString& name, const QString& attribute, const QString& caption);

    Database& m_db;
    qint64 m_progId = 0;
    bool m_anyProgram = false;
    QString m_error;
};
