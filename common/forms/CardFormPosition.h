#pragma once

#include <QString>
#include <QVariantMap>

// The position "n/m" a card knows among the records of a set (a condition and its values), so that
// a move, a save and a delete work out the next position from it instead of counting every record
// of the set again. What it cannot work out (another set, another record, a step that would leave
// 1..m) it gives as an empty text, and the card counts.
//
// It knows only what this card did: records another workstation added or removed meanwhile are
// not in m until the card counts again (an open, a jump to the first or last record, a find, a
// filter, a reload, a step that would fall outside 1..m).
class CardFormPosition
{
public:
    bool knownIn(const QString& condition, const QVariantMap& values) const
    {
        return m_known && m_condition == condition && m_values == values;
    }
    // The record `id` stands at `position` ("n/m", counted) among the rows of the set; an empty or
    // unreadable text forgets what was known.
    void keep(const QString& condition, const QVariantMap& values, qint64 id, const QString& position);
    // The set holds no record.
    void keepEmpty(const QString& condition, const QVariantMap& values);
    void forget() { m_known = false; }

    // After a move in `direction` (RecordHelper's) from the record known to `to`.
    QString afterMove(int direction, qint64 from, qint64 to) const;
    // The position of `id` when it is the record known.
    QString of(qint64 id) const;
    // A record saved as new under an id above every id given before: the last of one more.
    void added(qint64 id);
    // The record known was deleted: one fewer, and the record after it moves into its place.
    void removed(qint64 id);

private:
    static QString text(qint64 n, qint64 m);

    QString m_condition;
    QVariantMap m_values;
    qint64 m_id = 0;
    qint64 m_n = 0;  // 0: before the first record (none shown)
    qint64 m_m = 0;
    bool m_known = false;
};
