#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class Recordset;
class clsCpml;

// The products of one choice or look-up of the product picker: clsCpml records in the order they
// were added, each under a key text that is unique in the collection (letter case ignored, as the
// keys of the original collections were) or under none. Readers in other libraries use the
// invokable members by name; Item takes a position from 1 to Count or a key text.
//
// The records are children of the collection. A reader that keeps one beyond the collection takes
// it with setParent; Remove deletes a record the collection still owns, and a record deleted
// elsewhere leaves the collection. A failed call changes nothing: Add answers an invalid variant,
// Item null and Remove false.
class colCpml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    explicit colCpml(QObject* parent = nullptr);
    ~colCpml() override;

    // A new record with these five values set through its lets (so its Change is true), appended
    // under sKey, or without a key when sKey is empty. The record's own sKey and its parent link
    // are not set. An sKey the collection already holds adds nothing.
    Q_INVOKABLE QVariant Add(const QString& sKey, int l产品ID, const QString& s物品编码, const QString& s物品名称,
                             const QString& s助忆词, int l产品类别ID);
    // A plain QObject*, so that a caller without this header can take the answer by name.
    Q_INVOKABLE QObject* Item(const QVariant& vntIndexKey) const;
    Q_INVOKABLE int Count() const;
    Q_INVOKABLE bool Remove(const QVariant& vntIndexKey);
    // The records in collection order, for a reader that walks them all.
    Q_INVOKABLE QList<QObject*> NewEnum() const;

    QList<clsCpml*> records() const;
    clsCpml* record(const QVariant& vntIndexKey) const;

    // One product from the current row of a vtpdmcpml query, keyed by its id as decimal text and
    // filled from the row (clsCpml::fillFrom); null when the query gave no row or the product is
    // in the collection already.
    clsCpml* addRecord(const Recordset& row);

private:
    struct Entry
    {
        QString key;
        QPointer<clsCpml> record;
    };

    int indexOf(const QVariant& vntIndexKey) const;
    int indexOfKey(const QString& key) const;
    void forgetDeleted();

    QList<Entry> m_items;
};
