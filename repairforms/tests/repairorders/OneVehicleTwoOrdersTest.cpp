#include "QxAddFixture.h"

#include "DocumentNumbers.h"
#include "MasterUse.h"
#include "OtherWorkstation.h"
#include "QxLines.h"
#include "QxVehicle.h"
#include "RecordHelper.h"

#include <optional>

// Two workstations save new repair orders of one vehicle at the same moment. Each save holds the
// vehicle as the master its order names, takes the day's number, writes the order and then the
// vehicle's reading (and, where its clerk changed it, the vehicle's 车型). On the server one save
// holds the number while the other holds the vehicle and waits for the number: the first's writes
// of the vehicle must not wait for the second's hold, or the two deadlock and the server undoes
// one of them. Both orders are stored, each with its own number, whichever of the two holds the
// number; on the file database the two follow each other.

namespace {

constexpr qint64 Vehicle = 1;  // 浙A12345 of 张伟 (customer 1), 车型 帕萨特
const QString ChangedModel = QStringLiteral("途观");

// The other workstation's new order of the vehicle, through the program's own calls in the order
// the order form makes them: its hold of the customer and the vehicle, its key and the day's
// number, then its write-back of the vehicle (车型, where `changesModel`), its row and its reading.
// Its order is of the day before the clerk's, so that the clerk's reading is the one the vehicle
// keeps.
struct OtherOrder
{
    bool changesModel = false;
    QString mileage;
    qint64 id = 0;
    QString number;

    QString holdAndNumber(Database& db, const QDate& day, int program)
    {
        QSet<qint64> present;
        QString error;
        if (!MasterUse::hold(db, MasterUse::Master::Partner, {1}, &present, &error)
            || !MasterUse::hold(db, MasterUse::Master::Vehicle, {Vehicle}, &present, &error))
            return QStringLiteral("the other's hold: ") + error;
        RecordHelper keys(&db);
        if (const QString refused = keys.NewID(QStringLiteral("qxdj"), QStringLiteral("单据ID"), id); !refused.isEmpty())
            return refused;
        DocumentNumbers numbers(&db);
        return numbers.next(program, day, number, false) ? QString() : QStringLiteral("the other's number: ") + numbers.lastError();
    }

    QString write(Database& db, int program)
    {
        QString error;
        if (changesModel) {
            QxVehicle::Shown shown;
            if (!QxVehicle::storedOf(db, Vehicle, &shown.stored, &shown.storedOwner, &shown.read, &error))
                return error;
            shown.vehicle = shown.stored;
            shown.ownerId = shown.storedOwner;
            QxVehicle::Vehicle changed = shown.vehicle;
            changed.model = ChangedModel;
            QxVehicle::Conflict conflict;
            if (!QxVehicle::writeBack(db, shown, changed, shown.ownerId, &conflict, &error) || conflict.stale)
                return QStringLiteral("the other's write-back: ") + error;
        }
        if (db.Command(QStringLiteral("INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID,"
                                      " 送修日期, 公里数, 制单人, 制单日期) VALUES (:id, :program, 0, '填单', '01', :number, :car,"
                                      " 1, 1, '2025-03-09 09:00:00', :mileage, 'admin', '2025-03-09 00:00:00')"))
                .bind(QStringLiteral("id"), id)
                .bind(QStringLiteral("program"), program)
                .bind(QStringLiteral("number"), number)
                .bind(QStringLiteral("car"), Vehicle)
                .bind(QStringLiteral("mileage"), mileage)
                .Execute()
            < 1)
            return QStringLiteral("the other's order: ") + db.Errors().Description();
        return QxVehicle::writeReading(db, Vehicle, id, mileage, &error) ? QString() : QStringLiteral("the other's reading: ") + error;
    }

    QString save(Database& db, const QDate& day, int program)
    {
        const QString held = holdAndNumber(db, day, program);
        return held.isEmpty() ? write(db, program) : held;
    }
};

struct TwoOrdersCase
{
    const char* name;
    bool otherHoldsTheNumber;  // otherwise the clerk's save holds it and the other waits
    bool changesModel;         // the save that holds the number changes 车型 too
};

const TwoOrdersCase TwoOrdersCases[] = {
    {"the other workstation holds the day's number", true, false},
    {"the other workstation holds the day's number and changes 车型", true, true},
    {"the clerk's save holds the day's number", false, false},
    {"the clerk's save holds the day's number and changes 车型", false, true},
};

class OneVehicleTwoOrdersTest : public QxAddFixture
{
protected:
    // A new order of the vehicle, filled as a clerk fills it: the vehicle named, a reading and a
    // part. A typed plate locks the vehicle's boxes; one taken from the owner's member number
    // leaves them open, and the clerk changes its 车型 there.
    void fillNewOrder(const QString& mileage, bool changesModel)
    {
        open(0);
        show();
        ASSERT_TRUE(form->FileNew());
        if (changesModel) {
            type(QxBox::Member, QStringLiteral("HY0001"));
            leave(QxBox::Member);
            ASSERT_EQ(box(QxBox::Plate)->Text(), QStringLiteral("浙A12345"));
            ASSERT_FALSE(box(QxBox::Model)->editor()->isReadOnly());
            type(QxBox::Model, ChangedModel);
        } else {
            type(QxBox::Plate, QStringLiteral("浙A12345"));
        }
        type(QxBox::Mileage, mileage);
        typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
    }

    // The clerk's save while the other workstation holds the vehicle and the day's number: the
    // other writes its order once the save waits for the number (on the file database first).
    bool saveWhileTheOtherHoldsTheNumber(OtherOrder& other)
    {
        if (!isPg()) {
            const auto whole = [&other](Database& db) { return other.save(db, workDate(), Program); };
            return afterOtherWorkstation(testDb().settings(), false, whole, [this] { return form->FileSave(); });
        }
        const auto first = [&other](Database& db) { return other.holdAndNumber(db, workDate(), Program); };
        const auto then = [&other](Database& db) { return other.write(db, Program); };
        OtherWorkstation elsewhere(testDb().settings(), first, then);
        EXPECT_EQ(elsewhere.holding(), QString());
        const bool saved = form->FileSave();
        bool waited = false;
        EXPECT_EQ(elsewhere.finish(&waited), QString());
        EXPECT_TRUE(waited) << "the clerk's save never waited for the day's number";
        return saved;
    }

    // The clerk's save holding the day's number while the other workstation takes its hold of the
    // vehicle and waits for the next number: once the other waits, the clerk's save goes on to
    // write the vehicle (on the file database the other saves after it).
    bool saveWhileTheOtherWaitsForTheNumber(OtherOrder& other)
    {
        const auto whole = [&other](Database& db) { return other.save(db, workDate(), Program); };
        if (!isPg()) {
            const bool saved = form->FileSave();
            afterOtherWorkstation(testDb().settings(), false, whole, [] { return true; });
            return saved;
        }
        std::unique_ptr<Database> watcher = testDb().openAnother();
        std::optional<OtherWorkstation> elsewhere;
        bool numberTaken = false;
        bool otherWaited = false;
        db().setStatementTrace([&](const QString& statement, const QVariantList&) {
            // The first statement after the one that took the number.
            if (!numberTaken) {
                numberTaken = statement.startsWith(QLatin1String("INSERT INTO xt_numbercounter"), Qt::CaseInsensitive);
                return;
            }
            if (elsewhere)
                return;
            elsewhere.emplace(testDb().settings(), whole, OtherWorkstation::Step{}, OtherWorkstation::Hold::No);
            otherWaited = lockWaiterSeen(*watcher);
        });
        const bool saved = form->FileSave();
        db().setStatementTrace({});
        EXPECT_TRUE(otherWaited) << "the other workstation never waited for the day's number";
        if (!elsewhere) {
            ADD_FAILURE() << "the save took no number";
            return false;
        }
        EXPECT_EQ(elsewhere->holding(), QString());
        bool unused = false;
        EXPECT_EQ(elsewhere->finish(&unused), QString());
        return saved;
    }
};

TEST_P(OneVehicleTwoOrdersTest, TwoNewOrdersOfOneVehicleBothStoreEachWithItsOwnNumber)
{
    int reading = 61000;
    for (const TwoOrdersCase& c : TwoOrdersCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车型 = '帕萨特' WHERE ID = 1")));
        const QString clerksReading = QString::number(reading += 1000);
        OtherOrder other;
        other.changesModel = c.otherHoldsTheNumber && c.changesModel;
        other.mileage = QString::number(reading - 500);
        ASSERT_NO_FATAL_FAILURE(fillNewOrder(clerksReading, !c.otherHoldsTheNumber && c.changesModel));
        const qint64 lastNumber = counter();

        const bool saved = c.otherHoldsTheNumber ? saveWhileTheOtherHoldsTheNumber(other) : saveWhileTheOtherWaitsForTheNumber(other);
        EXPECT_TRUE(saved) << messages().toStdString() << events("ErrMessage").join(QLatin1Char('|')).toStdString();
        if (!saved) {
            form.reset();
            continue;
        }

        const qint64 clerks = form->GetID();
        const QString clerksNumber = text(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID = %1 AND 车牌ID = 1").arg(clerks));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID = %1 AND 维修单号 = '%2'").arg(other.id).arg(other.number)),
                  1);
        const qint64 first = lastNumber + 1;
        const qint64 second = lastNumber + 2;
        const auto numbered = [](qint64 serial) { return QStringLiteral("WX20250310%1").arg(serial, 4, 10, QLatin1Char('0')); };
        EXPECT_EQ(other.number, numbered(c.otherHoldsTheNumber ? first : second));
        EXPECT_EQ(clerksNumber, numbered(c.otherHoldsTheNumber ? second : first));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = %1").arg(clerks)), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT 行驶里程 FROM pdmcar WHERE ID = 1")), clerksReading) << "the newer order's reading";
        EXPECT_EQ(text(QStringLiteral("SELECT 车型 FROM pdmcar WHERE ID = 1")), c.changesModel ? ChangedModel : QStringLiteral("帕萨特"));
        form.reset();
    }
}

GD_INSTANTIATE_DB_TEST(OneVehicleTwoOrdersTest);

} // namespace
