#pragma once

#include <QString>
#include <QStringList>

// A short most-recently-used list of menu items (caption and menu code) kept in a small text
// file: the recent lists <temp>/mode/<group>.mod and the favourites <temp>/mode/Fav.fav.
//
// Every index counts from the newest entry (0 is the one added last). No two entries share a
// key (data); keys compare exactly.
class clsRecent
{
public:
    static constexpr qint16 defaultMaxCount = 10;

    qint16 MaxCount() const { return m_maxCount; }
    // Lowering the limit trims nothing; the next add removes one entry at most.
    void setMaxCount(qint16 count) { m_maxCount = count; }

    // The smaller of the entries held and MaxCount.
    qint16 ItemsCount() const;

    // An index above MaxCount is lowered to MaxCount, then one above the count to the count;
    // an index that still names no entry throws std::out_of_range.
    QString Data(qint16 index) const;
    QString Name(qint16 index) const;

    // Adds the entry as the newest, drops an older entry with the same key, and then the oldest
    // entry when the list holds more than MaxCount.
    void AddItem(const QString& name, const QString& data);
    // Out-of-range indexes are ignored.
    void RemoveItem(qint16 index);

    // Adds the entries of a file. A missing or unreadable file adds nothing and gives true; a line
    // that is not "nam=", "dat=" or a "//" comment (a blank line too) ends the reading with false,
    // keeping what was read. Files of older installations in the Chinese code page are read too.
    bool LoadFile(const QString& path);
    // Replaces the file with every entry held, oldest first, UTF-8 with CR LF line ends. False
    // when it cannot be written; the file is then left as it was.
    bool SaveData(const QString& path) const;

private:
    qsizetype position(qint16 index) const;  // storage position (0 = oldest) of a public index
    void removeAt(qsizetype position);

    qint16 m_maxCount = defaultMaxCount;
    QStringList m_names;  // oldest first
    QStringList m_data;
};
