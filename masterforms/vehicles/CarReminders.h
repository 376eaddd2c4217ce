#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class Database;
class jqGrid;

// The reminder grid of the vehicle card and the reminder rows behind it: one t_zx row per item
// (keyed by the card's program number and the vehicle) and its open due date in t_zxmx.
class CarReminders
{
public:
    enum Column { ColNumber = 0, ColItem = 1, ColDate = 2, ColCycle = 3, ColWarning = 4, ColId = 5 };

    explicit CarReminders(jqGrid* grid) : m_grid(grid) {}

    void setUp();
    // Empties the grid.
    void clear();
    // The vehicle's reminders; false with the database's text.
    bool load(Database& db, int cardProgram, qint64 vehicleId, QString& error);
    // One row per reminder item that the program offers a new vehicle, dates empty.
    bool offerItems(Database& db, int cardProgram, QString& error);
    // Deletes the reminders of the rows the user removed and writes the grid, inside the caller's
    // transaction; false with the database's text. The grid learns the new ids only through
    // accept(), once the caller's transaction has committed.
    bool save(Database& db, int cardProgram, qint64 vehicleId, const QList<qint64>& removed, const QDate& workDate,
              const QString& userName, QString& error);
    void accept();

private:
    QDate dueDate(int row) const;

    jqGrid* m_grid;
    // The due date each stored reminder was shown with: a due date left as it was keeps its
    // handled and scheduled dates.
    QHash<qint64, QDate> m_shownDates;
    QHash<int, qint64> m_newIds;        // grid row → id given in the running save
    QHash<qint64, QDate> m_savedDates;  // due dates written in the running save
};
