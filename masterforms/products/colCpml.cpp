/*
 * Keeps product records in the order added, each under an optional key, and finds them by key or
 * position. A record starts as a child of the collection, but its entry holds only a QPointer, so
 * a reader may take the record over or delete it; forgetDeleted then drops the entry of a deleted
 * one. Item, record and Remove resolve their argument through indexOf, and addRecord builds on Add
 * before filling the record from the row.
 */
#include "colCpml.h"

#include "Recordset.h"
#include "ValueConverter.h"
#include "clsCpml.h"

colCpml::colCpml(QObject* parent) : QObject(parent) {}

// Records still owned go with the collection as its children; the others are their readers'.
colCpml::~colCpml() = default;

QVariant colCpml::Add(const QString& sKey, int l产品ID, const QString& s物品编码, const QString& s物品名称,
                      const QString& s助忆词, int l产品类别ID)
{
    // An invalid QVariant tells the caller that the key is taken. Entries without a key may repeat
    // and are found by position only.
    if (!sKey.isEmpty() && indexOfKey(sKey) >= 0)
        return QVariant();
    auto* record = new clsCpml(this);
    record->l产品类别ID(l产品类别ID);
    record->s物品名称(s物品名称);
    record->s助忆词(s助忆词);
    record->s物品编码(s物品编码);
    record->l产品ID(l产品ID);
    // Qt clears QPointers before it emits destroyed, so forgetDeleted can recognise the entry by
    // its null pointer.
    connect(record, &QObject::destroyed, this, [this] { forgetDeleted(); });
    m_items.append({sKey, record});
    return QVariant::fromValue(record);
}

QObject* colCpml::Item(const QVariant& vntIndexKey) const
{
    return record(vntIndexKey);
}

int colCpml::Count() const
{
    return int(m_items.size());
}

bool colCpml::Remove(const QVariant& vntIndexKey)
{
    const int index = indexOf(vntIndexKey);
    if (index < 0)
        return false;
    // Taken out of the list before the delete, so the destroyed handler finds no entry left to
    // drop. A record given another parent is only removed, not deleted.
    const QPointer<clsCpml> record = m_items.takeAt(index).record;
    if (record && record->parent() == this)
        delete record.data();
    return true;
}

QList<QObject*> colCpml::NewEnum() const
{
    QList<QObject*> list;
    for (clsCpml* record : records())
        list.append(record);
    return list;
}

QList<clsCpml*> colCpml::records() const
{
    QList<clsCpml*> list;
    list.reserve(m_items.size());
    for (const Entry& entry : m_items)
        list.append(entry.record);
    return list;
}

clsCpml* colCpml::record(const QVariant& vntIndexKey) const
{
    const int index = indexOf(vntIndexKey);
    return index < 0 ? nullptr : m_items.at(index).record.data();
}

clsCpml* colCpml::addRecord(const Recordset& row)
{
    if (!row.isValid() || row.Eof())
        return nullptr;
    const qint32 id = ValueConverter::ToLong(row.Fields(QStringLiteral("产品ID")));
    const QVariant added = Add(QString::number(id), id, ValueConverter::ToText(row.Fields(QStringLiteral("物品编码"))),
                               ValueConverter::ToText(row.Fields(QStringLiteral("物品名称"))),
                               ValueConverter::ToText(row.Fields(QStringLiteral("助忆词"))),
                               ValueConverter::ToLong(row.Fields(QStringLiteral("产品类别ID"))));
    // A product already in the list gives null here, not its existing record.
    auto* record = added.value<clsCpml*>();
    if (record)
        record->fillFrom(row);
    return record;
}

// A text is a key; a number is a position from 1, rounded as whole numbers are everywhere.
int colCpml::indexOf(const QVariant& vntIndexKey) const
{
    if (vntIndexKey.isNull())
        return -1;
    // With product ids as keys, the text 57 finds product 57, while the number 57 means the 57th
    // entry.
    if (vntIndexKey.typeId() == QMetaType::QString)
        return indexOfKey(vntIndexKey.toString());
    bool numeric = false;
    vntIndexKey.toDouble(&numeric);
    if (!numeric)
        return -1;
    const int position = ValueConverter::ToLong(vntIndexKey);
    // With three entries, 1 gives index 0, 3 gives 2, and 0 or 4 gives -1.
    return position >= 1 && position <= Count() ? position - 1 : -1;
}

int colCpml::indexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void colCpml::forgetDeleted()
{
    m_items.removeIf([](const Entry& entry) { return entry.record.isNull(); });
}

#include "moc_colCpml.cpp"
