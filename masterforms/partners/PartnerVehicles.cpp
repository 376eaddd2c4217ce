/*
 * Tracks which cells of a partner's vehicle rows differ from what was read and writes back just
 * those. keep takes the snapshot in m_read, and the comparing methods set the grid's cells against
 * it, so it has to run before them. An id without a snapshot counts as a new row: it has no
 * changed fields, its plate counts as typed, and writeBack and reread leave it alone. After a
 * refused write, reread renews the snapshot so that the next comparison uses the current row.
 */
#include "PartnerVehicles.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"
#include "VehicleWriteBack.h"
#include "jqGrid.h"

namespace {

struct VehicleColumn
{
    const char* column;  // also its caption: the grid's title of it
    // The vehicle card shows it: writing it raises the version that refuses the card's older copy.
    // The engine number and the mileage it neither shows nor writes.
    bool versioned;
};

// The position here is also the cell's offset in the grid and the index into a snapshot, so the
// order must match the grid's. The plate has to stay first, as plateRead and plateTyped use index
// 0.
constexpr VehicleColumn Columns[] = {{"车牌号", true},  {"车名", true},     {"车型", true},    {"颜色", true},
                                     {"车架号", true},  {"发动机号", false}, {"行驶里程", false}};
constexpr int ColumnCount = int(std::size(Columns));

// Qt's SQL drivers bind a null QString as NULL; this makes a cleared cell go in as empty text.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QStringList readColumns(const Recordset& rs)
{
    QStringList texts;
    for (const VehicleColumn& c : Columns)
        texts << ValueConverter::ToText(rs.Fields(QString::fromUtf8(c.column)));
    return texts;
}

} // namespace

QStringList PartnerVehicles::columns()
{
    QStringList names;
    for (const VehicleColumn& c : Columns)
        names << QString::fromUtf8(c.column);
    names << QStringLiteral("ID");
    return names;
}

// Replaces the whole snapshot and leaves the recordset at its end, so a caller that reads it
// afterwards has to move back first.
void PartnerVehicles::keep(Recordset& rs)
{
    m_read.clear();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
        m_read.insert(ValueConverter::ToId(rs.Fields(QStringLiteral("ID"))), readColumns(rs));
}

// Trimmed here, and the snapshot is trimmed in each comparison, so padding alone is no change.
QString PartnerVehicles::cell(const jqGrid* grid, int row, int field) const
{
    return grid->CellValue(row, m_firstColumn + field).toString().trimmed();
}

QStringList PartnerVehicles::changedFields(const jqGrid* grid, int row, qint64 id) const
{
    QStringList captions;
    const auto read = m_read.constFind(id);
    if (read == m_read.cend())
        return captions;
    for (int i = 0; i < ColumnCount; ++i) {
        if (cell(grid, row, i) != read->at(i).trimmed())
            captions << QString::fromUtf8(Columns[i].column);
    }
    return captions;
}

QString PartnerVehicles::plateRead(qint64 id) const
{
    // An unknown id falls through both value() calls to an empty text.
    return m_read.value(id).value(0).trimmed();
}

bool PartnerVehicles::plateTyped(const jqGrid* grid, int row, qint64 id) const
{
    const auto read = m_read.constFind(id);
    return read == m_read.cend() || cell(grid, row, 0) != read->at(0).trimmed();
}

bool PartnerVehicles::writeBack(Database& db, const jqGrid* grid, int row, qint64 id, qint64 partnerId,
                                FieldWriteBack::Conflict* conflict, QString* error) const
{
    *conflict = FieldWriteBack::Conflict();
    const auto read = m_read.constFind(id);
    if (read == m_read.cend())
        return true;
    QList<FieldWriteBack::Field> written;
    for (int i = 0; i < ColumnCount; ++i) {
        const QString now = cell(grid, row, i);
        // The comparison uses the cell as typed, before the plate is brought into its stored form.
        if (now == read->at(i).trimmed())
            continue;
        const QString column = QString::fromUtf8(Columns[i].column);
        // The plate as the vehicle card and the repair order store it.
        const QString stored = column == QStringLiteral("车牌号") ? VehiclePlate::stored(now) : now;
        // The old value is passed untrimmed, exactly as read, since it is what the row is expected
        // to hold still.
        written.append({column, column, nonNull(stored), read->at(i), false, Columns[i].versioned, {}});
    }
    // A vehicle given to another owner since (on its vehicle card) is that owner's to change.
    if (!written.isEmpty())
        written.append({QStringLiteral("往来ID"), QStringLiteral("车主"), partnerId, partnerId, true, false,
                        VehicleWriteBack::owner()});
    // The snapshot is not renewed here, so later comparisons still use the old reading until keep
    // or reread runs.
    return FieldWriteBack::write(db, QStringLiteral("pdmcar"), QStringLiteral("ID"), id, written, QStringLiteral("rowver"),
                                 conflict, error);
}

bool PartnerVehicles::reread(Database& db, jqGrid* grid, int row, qint64 id, QString* error)
{
    const auto read = m_read.find(id);
    if (read == m_read.end())
        return true;
    QStringList columns = this->columns();
    // The last name is the ID, which is not part of a snapshot.
    columns.removeLast();
    const Recordset rs = db.Command(QStringLiteral("select %1 from pdmcar where ID=:id").arg(columns.join(QLatin1Char(','))))
                             .bind(QStringLiteral("id"), id)
                             .Recordset();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    if (!rs.isValid() || rs.Eof())
        return true;
    const QStringList now = readColumns(rs);
    // Each cell is compared with the old snapshot before that is replaced. If 红 was read and the
    // row now has 蓝, an untouched cell becomes 蓝, while a typed 白 stays and still differs from the
    // new snapshot.
    for (int i = 0; i < ColumnCount; ++i) {
        if (cell(grid, row, i) == read->at(i).trimmed())
            grid->SetCell(row, m_firstColumn + i, now.at(i));
    }
    *read = now;
    return true;
}
