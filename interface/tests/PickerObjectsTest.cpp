/*
 * Reads a collection that is known only by its invokable members, then two inputs that are no
 * collection. NamedRecords stands for a picker's result, with object names serving as keys. The
 * keys look like numbers, so mixing up a key with a position shows at once.
 */
#include "PickerObjects.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A collection as a picker of another library hands it back: Count and Item by name only.
class NamedRecords : public QObject
{
    Q_OBJECT

public:
    explicit NamedRecords(const QStringList& keys)
    {
        for (const QString& key : keys) {
            // The collection is the parent and deletes its records.
            auto* record = new QObject(this);
            record->setObjectName(key);
            m_records.append(record);
        }
    }
    Q_INVOKABLE int Count() const { return int(m_records.size()); }
    Q_INVOKABLE QObject* Item(const QVariant& vntIndexKey) const
    {
        // A text is a key and any other type a position: "12" finds the third record, 2 the
        // second.
        if (vntIndexKey.typeId() == QMetaType::QString) {
            for (QObject* record : m_records) {
                if (record->objectName() == vntIndexKey.toString())
                    return record;
            }
            return nullptr;
        }
        // value gives null outside the list, so position 4 of three records, index 3, is answered
        // without an assertion.
        return m_records.value(vntIndexKey.toInt() - 1);
    }

private:
    QList<QObject*> m_records;
};

// Reduces records to their names, so that a whole sequence can be compared at once.
QStringList names(const QList<QObject*>& records)
{
    QStringList list;
    for (const QObject* record : records)
        list.append(record->objectName());
    return list;
}

TEST(PickerObjects, ReadsACollectionByPositionAndKey)
{
    // The keys are out of numeric order, so sorting them would fail the comparison below.
    NamedRecords records({"11", "13", "12"});
    EXPECT_EQ(PickerObjects::count(&records), 3);
    EXPECT_EQ(names(PickerObjects::items(&records)), (QStringList{"11", "13", "12"}));
    ASSERT_NE(PickerObjects::item(&records, 2), nullptr);
    EXPECT_EQ(PickerObjects::item(&records, 2)->objectName(), "13");
    EXPECT_EQ(PickerObjects::item(&records, QStringLiteral("12"))->objectName(), "12");
    EXPECT_EQ(PickerObjects::item(&records, 4), nullptr);
}

// A single record (the vehicle picker's) or nothing at all is no collection: nothing to walk.
TEST(PickerObjects, AnythingElseHoldsNoRecords)
{
    QObject record;
    for (QObject* objects : {static_cast<QObject*>(nullptr), &record}) {
        EXPECT_EQ(PickerObjects::count(objects), 0);
        EXPECT_EQ(PickerObjects::item(objects, 1), nullptr);
        EXPECT_TRUE(PickerObjects::items(objects).isEmpty());
    }
}

} // namespace

#include "PickerObjectsTest.moc"
