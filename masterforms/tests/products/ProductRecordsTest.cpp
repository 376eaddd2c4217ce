/*
 * Checks the product record clsCpml and its collection colCpml in memory, with no database behind
 * them. One table gives the name, type, fresh value and change rule of the record's members, and
 * several record tests walk it through QObject's property and setProperty, as a reader that knows
 * only names would. The collection tests start from a fixture of four records and check look-up by
 * position or key, refusal of a repeated key, removal and ownership. A reader that wants to keep a
 * record must first clear its QObject parent.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QPointer>
#include <QSet>

#include <memory>

#include "PickerObjects.h"
#include "ProductTestSupport.h"
#include "clsCpml.h"
#include "colCpml.h"

namespace {

// Several kinds share a stored type. WholeMember is a double like DoubleMember but holds a whole
// number, so it needs a test value of its own; IdMember is 64 bits wide where LongMember is an
// int.
enum MemberKind { TextMember, LongMember, IdMember, DoubleMember, AmountMember, WholeMember, BoolMember };

// One row of the table below. The kind decides both the type that metaTypeOf expects and the
// second value that another writes.
struct Member
{
    const char* name;
    MemberKind kind;
    bool changes;  // a let sets Change
    // QVariant compares numbers of different types by converting them, so an equal value does not
    // prove the type; the test checks the type separately.
    QVariant fresh;  // the value of a new record
};

// Every member a reader may name, in the order of the record's interface.
const Member Members[] = {
    {"s颜色", TextMember, false, QString()},
    {"s特性", TextMember, false, QString()},
    {"n_s产品类别", TextMember, false, QString()},
    {"s缺省货位", TextMember, false, QString()},
    {"n_s重量单位", TextMember, false, QString()},
    {"n_s体积单位", TextMember, false, QString()},
    {"n_s库存单位", TextMember, false, QString()},
    {"l属性ID", IdMember, false, qint64(0)},
    {"sKey", TextMember, false, QString()},
    {"l产品ID", IdMember, true, qint64(0)},
    {"s物品编码", TextMember, true, QString()},
    {"s助忆词", TextMember, true, QString()},
    {"s物品名称", TextMember, true, QString()},
    {"s物品产地", TextMember, true, QString()},
    {"l库存单位ID", IdMember, true, qint64(0)},
    {"s物品说明", TextMember, true, QString()},
    {"l产品类别ID", IdMember, true, qint64(0)},
    {"d短缺限额", DoubleMember, true, 0.0},
    {"d超储限额", DoubleMember, true, 0.0},
    {"d参考批发价", AmountMember, true, QVariant::fromValue(Money())},
    {"d参考零售价", AmountMember, true, QVariant::fromValue(Money())},
    {"d参考税额", AmountMember, true, QVariant::fromValue(Money())},
    {"s条形码", TextMember, true, QString()},
    {"d毛重", DoubleMember, true, 0.0},
    {"d净重", DoubleMember, true, 0.0},
    {"l重量单位ID", WholeMember, true, 0.0},
    {"s空余1", TextMember, true, QString()},
    {"s空余2", TextMember, true, QString()},
    {"s空余3", TextMember, true, QString()},
    {"s空余4", TextMember, true, QString()},
    {"s空余5", TextMember, true, QString()},
    {"b是否多计量单位", BoolMember, true, true},
    {"l来源ID", IdMember, true, qint64(0)},
    {"l缺省部门ID", IdMember, true, qint64(0)},
    {"b是否使用", BoolMember, true, true},
    {"b是否需质检", BoolMember, true, false},
    {"b是否可销售", BoolMember, true, false},
    {"b是否需单件管理", BoolMember, true, false},
    {"b是否需批次管理", BoolMember, true, false},
    {"b是否需跟踪订单", BoolMember, true, false},
    {"b是否需保质期管理", BoolMember, true, false},
    {"l主往来ID", IdMember, true, qint64(0)},
    {"l计划ID", IdMember, true, qint64(0)},
    {"s低层码", TextMember, true, QString()},
    {"l积压天数", LongMember, true, 0},
    {"l呆滞天数", LongMember, true, 0},
    {"d采购提前期", DoubleMember, true, 0.0},
    {"l发料提前期", LongMember, true, 0},
    {"l完工停放期", LongMember, true, 0},
    {"d再订货点", DoubleMember, true, 0.0},
    {"d订货批量", DoubleMember, true, 0.0},
    {"d订货周期", DoubleMember, true, 0.0},
    {"d安全库存量", DoubleMember, true, 0.0},
    {"l最小包装数", LongMember, true, 0},
    {"l发放批量", LongMember, true, 0},
    {"d损耗率", DoubleMember, true, 0.0},
    {"d保质期", DoubleMember, true, 0.0},
    {"s图号", TextMember, true, QString()},
    {"s版次", TextMember, true, QString()},
    {"s模具编号", TextMember, true, QString()},
    {"l体积单位ID", IdMember, true, qint64(0)},
    {"d单位体积", DoubleMember, true, 0.0},
    {"s工艺路线号", TextMember, true, QString()},
    {"s规格", TextMember, true, QString()},
    {"s型号", TextMember, true, QString()},
    {"s尺寸", TextMember, true, QString()},
    {"s硬度", TextMember, true, QString()},
    {"sABC码", TextMember, true, QString()},
    {"l成本来源ID", IdMember, true, qint64(0)},
    {"l成本核算ID", IdMember, true, qint64(0)},
    {"d标准成本", AmountMember, true, QVariant::fromValue(Money())},
    {"d计划成本", AmountMember, true, QVariant::fromValue(Money())},
};

// The type id a property's QVariant must carry for this kind. Money is not a built-in type, so its
// id is asked for at run time, and the default branch serves DoubleMember and WholeMember alike.
int metaTypeOf(MemberKind kind)
{
    switch (kind) {
    case TextMember: return QMetaType::QString;
    case LongMember: return QMetaType::Int;
    case IdMember: return QMetaType::LongLong;
    case AmountMember: return QMetaType::fromType<Money>().id();
    case BoolMember: return QMetaType::Bool;
    default: return QMetaType::Double;
    }
}

// A value other than the fresh one, of the member's type.
QVariant another(const Member& m)
{
    switch (m.kind) {
    case TextMember: return QStringLiteral("值-") + QString::fromUtf8(m.name);
    case LongMember: return 42;
    case IdMember: return qint64(42);
    case AmountMember: return QVariant::fromValue(Money::fromDouble(1.25));
    case DoubleMember: return 1.25;
    // A fraction would not survive here: l重量单位ID rounds what it is let, so 1.25 would come back as
    // 1 and the comparison would fail.
    case WholeMember: return 7.0;
    // Inverted rather than fixed, because b是否多计量单位 and b是否使用 start as true while the other flags
    // start as false.
    case BoolMember: return !m.fresh.toBool();
    }
    return {};
}

QString name(const Member& m)
{
    return QString::fromUtf8(m.name);
}

TEST(ProductRecord, EveryMemberIsReadAndLetByItsNameWithItsTypeDefaultAndChangeRule)
{
    for (const Member& m : Members) {
        SCOPED_TRACE(m.name);
        clsCpml record;
        const QVariant fresh = record.property(m.name);
        // property gives an invalid QVariant for a name the record does not know, so a wrong name
        // stops the test here.
        ASSERT_TRUE(fresh.isValid());
        EXPECT_EQ(fresh.metaType().id(), metaTypeOf(m.kind));
        EXPECT_EQ(fresh, m.fresh);
        EXPECT_FALSE(record.Change());

        record.setProperty(m.name, another(m));
        EXPECT_EQ(record.property(m.name), another(m));
        // The first nine rows of the table, s颜色 to sKey, must take the new value and leave Change
        // false; the others must raise it.
        EXPECT_EQ(record.Change(), m.changes);
    }
}

// A misspelt member would leave readers with an empty value and no error: the record offers
// exactly the members of the table, the parent link and Change.
TEST(ProductRecord, OffersNoOtherMembers)
{
    clsCpml record;
    QSet<QString> offered;
    const QMetaObject* meta = record.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        offered.insert(QString::fromUtf8(meta->property(i).name()));
    // Members kept as dynamic properties are missing from the meta object and have to be gathered
    // separately.
    for (const QByteArray& dynamic : record.dynamicPropertyNames())
        offered.insert(QString::fromUtf8(dynamic));
    QSet<QString> expected{QStringLiteral("colCpml"), QStringLiteral("Change")};
    for (const Member& m : Members)
        expected.insert(name(m));
    EXPECT_EQ(offered, expected);
    // 72 rows plus colCpml and Change. A row dropped from both the table and the record would pass
    // the comparison above but not this count.
    EXPECT_EQ(expected.size(), 74);
}

TEST(ProductRecord, ChangeIsReadAndSetDirectly)
{
    clsCpml record;
    record.setProperty("Change", true);
    EXPECT_TRUE(record.Change());
    record.s物品名称(QStringLiteral("机油滤清器"));
    // Change is not a latch: a let raises it, and writing false by name lowers it again.
    record.setProperty("Change", false);
    EXPECT_FALSE(record.property("Change").toBool());
}

TEST(ProductRecord, WeightUnitIdIsAWholeNumberRoundedHalfToEven)
{
    // Halves go to the even neighbour, so 2.5 reads 2 while 3.5 reads 4. A value too large for a
    // 32-bit integer is held at the largest one: 1e12 reads 2147483647.
    const struct { double let; double read; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.49, 2}, {2.51, 3}, {7, 7}, {1e12, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.let);
        clsCpml record;
        record.setProperty("l重量单位ID", c.let);
        EXPECT_EQ(record.property("l重量单位ID"), QVariant(c.read));
        EXPECT_TRUE(record.Change());
    }
}

// The five members that are dynamic properties behave as the others when written by name with
// another type or removed.
TEST(ProductRecord, TextsWrittenByNameStayTexts)
{
    clsCpml record;
    // The number 5 must be stored as the text 5, and Change stays false because the table marks
    // this member as one that does not raise it.
    record.setProperty("n_s库存单位", 5);
    EXPECT_EQ(record.property("n_s库存单位"), QVariant(QStringLiteral("5")));
    EXPECT_EQ(record.n_s库存单位(), QStringLiteral("5"));
    EXPECT_FALSE(record.Change());
    // In Qt, writing an invalid QVariant to a dynamic property removes it. The record must still
    // answer with an empty text of type QString, not with an invalid value.
    record.setProperty("sABC码", QVariant());
    EXPECT_EQ(record.property("sABC码"), QVariant(QString()));
    record.setProperty("sABC码", QStringLiteral("A"));
    EXPECT_EQ(record.sABC码(), QStringLiteral("A"));
    EXPECT_TRUE(record.Change());
}

TEST(ProductRecord, SbClearKeepsColourCharacteristicsAndParent)
{
    clsCpml record;
    colCpml holder;
    record.setParentCollection(&holder);
    // Each member gets a value unlike its fresh one, so that one left unreset by sbClear shows.
    for (const Member& m : Members)
        record.setProperty(m.name, another(m));
    ASSERT_TRUE(record.Change());

    record.sbClear();
    for (const Member& m : Members) {
        SCOPED_TRACE(m.name);
        const bool kept = name(m) == QStringLiteral("s颜色") || name(m) == QStringLiteral("s特性");
        EXPECT_EQ(record.property(m.name), kept ? another(m) : m.fresh);
    }
    EXPECT_FALSE(record.Change());
    EXPECT_EQ(record.property("colCpml").value<QObject*>(), &holder);
}

TEST(ProductRecord, ParentLinkIsAnEmptyCollectionUntilSet)
{
    colCpml holder;
    auto* record = holder.Add(QStringLiteral("11"), 11, QStringLiteral("FD001"), QStringLiteral("机油滤清器"),
                              QStringLiteral("JYLQQ"), 6).value<clsCpml*>();
    ASSERT_NE(record, nullptr);
    // Read by name as a reader in another library would.
    auto* own = record->property("colCpml").value<QObject*>();
    ASSERT_NE(own, nullptr);
    // Adding a record does not link it to the collection that holds it; the link has to be set
    // separately.
    EXPECT_NE(own, &holder);
    EXPECT_EQ(PickerObjects::count(own), 0);
    EXPECT_EQ(record->property("colCpml").value<QObject*>(), own) << "made once";

    colCpml other;
    // setProperty returns true only for a declared property that accepted the value, so colCpml
    // must be declared and not dynamic.
    EXPECT_TRUE(record->setProperty("colCpml", QVariant::fromValue<QObject*>(&other)));
    EXPECT_EQ(record->parentCollection(), &other);
}

// Positions run from 1 in the order of adding: 11, 12, 13, then 99, which has no key and is
// reached by position. Each test gets a fixture object of its own and so starts with the full set.
class ProductCollection : public ::testing::Test
{
protected:
    // Products 11, 12 and 13 under their ids as keys, and one without a key.
    void SetUp() override
    {
        for (int id : {11, 12, 13})
            ASSERT_TRUE(products.Add(QString::number(id), id, QStringLiteral("P%1").arg(id), QStringLiteral("产品%1").arg(id),
                                     QString(), 6).isValid());
        ASSERT_TRUE(products.Add(QString(), 99, QStringLiteral("P99"), QStringLiteral("无键"), QString(), 6).isValid());
    }
    QStringList codes()
    {
        QStringList list;
        for (QObject* record : PickerObjects::items(&products))
            list.append(record->property("s物品编码").toString());
        return list;
    }
    colCpml products;
};

TEST_F(ProductCollection, AddSetsTheFiveValuesAndChangeButNeitherKeyTextNorParent)
{
    clsCpml* record = products.record(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->l产品ID(), 11);
    EXPECT_EQ(record->s物品编码(), QStringLiteral("P11"));
    EXPECT_EQ(record->s物品名称(), QStringLiteral("产品11"));
    EXPECT_EQ(record->l产品类别ID(), 6);
    EXPECT_TRUE(record->Change());
    // The key 11 stays with the collection; the record's own sKey is not filled from it.
    EXPECT_EQ(record->sKey(), QString());
}

TEST_F(ProductCollection, ItemFindsByPositionOrKeyAndNothingElse)
{
    // A number is a position and a text is a key. The text 12 therefore finds product 12 at
    // position 2, while the text 99 finds nothing, since that product was added without a key.
    const struct { QVariant index; const char* code; } cases[] = {
        {1, "P11"}, {4, "P99"}, {2.0, "P12"}, {qlonglong(3), "P13"}, {QStringLiteral("12"), "P12"},
        {0, nullptr}, {5, nullptr}, {-1, nullptr}, {QStringLiteral("99"), nullptr}, {QString(), nullptr},
        {QVariant(), nullptr},
    };
    for (const auto& c : cases) {
        // An invalid QVariant has no type name to append, hence the separate label.
        SCOPED_TRACE(c.index.isValid() ? c.index.toString().toStdString() + " " + c.index.metaType().name() : "null");
        QObject* record = PickerObjects::item(&products, c.index);
        if (!c.code) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->property("s物品编码").toString(), QString::fromLatin1(c.code));
    }
}

TEST_F(ProductCollection, AKeyHeldAlreadyAddsNothing)
{
    // The key alone decides: the new id and code differ from those held, yet nothing is added.
    EXPECT_FALSE(products.Add(QStringLiteral("12"), 120, QStringLiteral("X"), QString(), QString(), 0).isValid());
    colCpml keyed;
    ASSERT_TRUE(keyed.Add(QStringLiteral("ab"), 1, QString(), QString(), QString(), 0).isValid());
    EXPECT_FALSE(keyed.Add(QStringLiteral("AB"), 2, QString(), QString(), QString(), 0).isValid())
        << "keys ignore letter case";
    EXPECT_EQ(products.Count(), 4);
    EXPECT_EQ(keyed.Count(), 1);
    EXPECT_EQ(codes(), (QStringList{"P11", "P12", "P13", "P99"}));
}

TEST_F(ProductCollection, RemoveByPositionOrKey)
{
    EXPECT_TRUE(products.Remove(QStringLiteral("12")));
    EXPECT_EQ(codes(), (QStringList{"P11", "P13", "P99"}));
    // Positions close up after a removal. With 12 gone, P99 has moved from 4 to 3, and once it is
    // removed too, position 3 no longer exists.
    EXPECT_TRUE(products.Remove(3));
    EXPECT_EQ(codes(), (QStringList{"P11", "P13"}));
    for (const QVariant& missing : {QVariant(0), QVariant(3), QVariant(QStringLiteral("12"))})
        EXPECT_FALSE(products.Remove(missing)) << missing.toString().toStdString();
    EXPECT_EQ(products.property("Count").toInt(), 2);
    EXPECT_EQ(products.NewEnum().size(), 2);
}

TEST_F(ProductCollection, RecordsLiveWhileSomeoneHoldsThem)
{
    // The QPointer turns null when the record is destroyed, and no event loop runs before the
    // check, so Remove has to delete the record at once.
    QPointer<clsCpml> removed = products.record(QStringLiteral("11"));
    products.Remove(QStringLiteral("11"));
    EXPECT_TRUE(removed.isNull()) << "the collection was its only holder";

    // A reader that takes a record keeps it past its removal and past the collection.
    auto kept = std::unique_ptr<clsCpml>(products.record(QStringLiteral("12")));
    // Clearing the parent hands ownership to the unique_ptr; without it both the collection and
    // the pointer would delete the record.
    kept->setParent(nullptr);
    products.Remove(QStringLiteral("12"));
    EXPECT_EQ(kept->s物品编码(), QStringLiteral("P12"));

    // A record its reader deletes leaves the collection.
    std::unique_ptr<clsCpml> taken(products.record(QStringLiteral("13")));
    taken->setParent(nullptr);
    // Deleting the record from outside must also drop its entry, or the collection would go on
    // listing a dead pointer.
    taken.reset();
    EXPECT_EQ(codes(), (QStringList{"P99"}));

    auto* collection = new colCpml;
    auto* survivor = collection->Add(QStringLiteral("1"), 1, QStringLiteral("S"), QString(), QString(), 0).value<clsCpml*>();
    survivor->setParent(nullptr);
    delete collection;
    EXPECT_EQ(survivor->s物品编码(), QStringLiteral("S"));
    delete survivor;
}

TEST(PickerObjectsOnProducts, ARecordIsNotACollection)
{
    // A bare record or a null gets an empty answer, so callers need not test for a collection
    // first.
    clsCpml record;
    EXPECT_EQ(PickerObjects::count(&record), 0);
    EXPECT_EQ(PickerObjects::item(&record, 1), nullptr);
    EXPECT_TRUE(PickerObjects::items(nullptr).isEmpty());
}

} // namespace
