#pragma once

#include "Money.h"

#include <QString>

class Database;
class SlipSheet;

// The three line sections of a slip (repair items, parts, other services), each a title row, a
// column-header row, one row per line and a total row, followed by a spacer row.
class SlipSections
{
public:
    struct Fonts
    {
        QString partsTitle;
        QString partsBody;     // header, lines and total of the parts
        QString others;        // the whole other-services section
    };

    // linesSql selects the lines of one kind of the document bound as :id, with %1 for the kind.
    SlipSections(Database& db, qint64 documentId, const QString& linesSql, const Fonts& fonts)
        : m_db(db), m_id(documentId), m_linesSql(linesSql), m_fonts(fonts)
    {
    }

    // Writes the sections from `row` on; gives the row after the last spacer, or 0 when a line
    // query failed (its box already shown).
    int write(SlipSheet& sheet, int row);
    // The sum of the three section totals.
    Money total() const { return m_total; }

private:
    int writeSection(SlipSheet& sheet, int kind, int row);

    Database& m_db;
    qint64 m_id;
    QString m_linesSql;
    Fonts m_fonts;
    Money m_total;
};
