#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "AccountSetFixture.h"
#include "Database.h"
#include "EarlierPlateIndex.h"
#include "PlateKeyIndex.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "VehiclePlate.h"

namespace {

// The plates each test of the key reads: full-width letters and blanks, every character Qt calls
// white space, characters of several bytes (read as bytes by a server database in SQL_ASCII), one
// beyond the basic plane, and plates longer than the twenty characters step 088's key read.
QStringList plates()
{
    QStringList plates{
        QStringLiteral("浙ｃ10001"),          QStringLiteral("浙Ｃ10001"),     QStringLiteral("浙C\t10001"),
        QStringLiteral("浙C\u300010001"),     QStringLiteral("浙C\u00A010001"), QStringLiteral("浙C 10001"),
        QStringLiteral("浙c10001"),           QStringLiteral(" 浙ｃ 1000１\r\n"), QStringLiteral("浙é10001"),
        QStringLiteral("浙abcdefghijklmnopqrstuvwxyz"), QStringLiteral("浙ABCXYZ@[`{"), QStringLiteral("浙ς10001"),
        QStringLiteral("\u200B浙C10001\uFEFF"),
        QStringLiteral("鲁a12345"), QStringLiteral("皖B 2345"), QStringLiteral("冀c\u30003"), QStringLiteral("鄂d4"),
        QStringLiteral("桂e5"), QStringLiteral("吉f6"), QStringLiteral("宁g7"), QStringLiteral("港h8"), QStringLiteral("浙ｂ10001"),
        QString::fromUcs4(U"\U00020000浙c 1\U0001F697a"), QStringLiteral("浙a 1 2 3 4 5 6 7 8 9 0 a b c\t"),
    };
    for (char16_t c = 0; c < 0xFFFF; ++c) {
        if (QChar(c).isSpace())
            plates << QStringLiteral("浙C") + QChar(c) + QStringLiteral("10001");
    }
    return plates;
}

} // namespace

// A plate's key is one definition: VehiclePlate::key in the program, Dialect::plateKey in the
// statements and the index on pdmcar, the same on the file database and on the server.
class PlateKeyTest : public AccountSetFixture
{
protected:
    QString keyOf(const QString& sql, const QString& name, const QVariant& value)
    {
        const QVariant key = db().Command(sql).bind(name, value).Scalar();
        EXPECT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
        return key.toString();
    }

    qint64 count(const QString& sql)
    {
        const QVariant n = db().Command(sql).Scalar();
        EXPECT_TRUE(db().Errors().isEmpty()) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
        return n.toLongLong();
    }

    bool insertVehicle(int id, const QString& plate)
    {
        const bool inserted = db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号) VALUES (:id, :plate)"))
                                  .bind(QStringLiteral("id"), id)
                                  .bind(QStringLiteral("plate"), plate)
                                  .Execute()
                              == 1;
        EXPECT_TRUE(inserted) << db().Errors().Description().toStdString();
        return inserted;
    }

    // The indexes on the plate's key pdmcar has, by name.
    QStringList plateIndexes()
    {
        const Recordset rs = db().Command(isPg() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'pdmcar'"
                                                                  " AND indexname LIKE 'pdmcar\\_plate\\_key%' ORDER BY 1")
                                                 : QStringLiteral("SELECT name FROM sqlite_master WHERE tbl_name = 'pdmcar'"
                                                                  " AND name LIKE 'pdmcar\\_plate\\_key%' ESCAPE '\\' ORDER BY 1"))
                                 .Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QStringList names;
        for (int row = 0; row < rs.RecordCount(); ++row)
            names << rs.value(row, 0).toString();
        return names;
    }

    bool putBack(EarlierPlateIndex::Build build)
    {
        QString error;
        const bool done = EarlierPlateIndex::putBack(db(), build, &error);
        EXPECT_TRUE(done) << error.toStdString();
        return done;
    }

    // The analyses of a table the server counted.
    qint64 analyses(const QString& table)
    {
        return db().Command(QStringLiteral("SELECT analyze_count FROM pg_stat_user_tables WHERE relname = :table"))
            .bind(QStringLiteral("table"), table)
            .Scalar()
            .toLongLong();
    }

    QList<int> vehiclesOfKey(const QString& key)
    {
        const Recordset rs = db().Command(QStringLiteral("SELECT ID FROM pdmcar WHERE %1 = :key ORDER BY ID")
                                              .arg(db().dialect().plateKey(QStringLiteral("车牌号"))))
                                 .bind(QStringLiteral("key"), key)
                                 .Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QList<int> ids;
        for (int row = 0; row < rs.RecordCount(); ++row)
            ids << rs.value(row, 0).toInt();
        return ids;
    }

    static QList<int> expectedVehiclesOfKey(const QStringList& plates, const QString& key)
    {
        QList<int> ids;
        for (int i = 0; i < plates.size(); ++i) {
            if (VehiclePlate::key(plates.at(i)) == key)
                ids << 1000 + i;
        }
        return ids;
    }

    // The plan the database makes for the look-up of a key, as its own words.
    QString planOfLookUp()
    {
        // The server is shown the statement with the key written in (it prepares no EXPLAIN) and
        // told to scan only where nothing else answers, since a few rows are cheaper to scan.
        const QString statement = QStringLiteral("SELECT ID FROM pdmcar WHERE %1 = '浙C10001'")
                                      .arg(db().dialect().plateKey(QStringLiteral("车牌号")));
        if (isPg() && !exec(QStringLiteral("SET enable_seqscan = off")))
            return QString();
        const Recordset plan = db().Command((isPg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN "))
                                            + statement)
                                   .Recordset();
        EXPECT_TRUE(plan.isValid()) << db().Errors().Description().toStdString();
        QStringList steps;
        for (int row = 0; row < plan.RecordCount(); ++row)
            steps << plan.value(row, plan.FieldCount() - 1).toString().trimmed();
        if (isPg())
            exec(QStringLiteral("RESET enable_seqscan"));
        return steps.join(QLatin1Char('\n'));
    }
};

// The database computes the program's key of every plate, typed (a bound value) or stored (a
// column): full-width letters of either case stay as they are, a-z become A-Z, and every blank the
// program removes goes, whatever the server's locale folds. The statements are parsed by the file
// database too, which takes only so many nested calls.
TEST_P(PlateKeyTest, TheDatabaseComputesTheProgramsKeyOfEveryPlate)
{
    const QStringList all = plates();
    const QString typedKey = QStringLiteral("SELECT ") + db().dialect().plateKey(QStringLiteral(":plate"));
    const QString storedKey = QStringLiteral("SELECT ") + db().dialect().plateKey(QStringLiteral("车牌号"))
                              + QStringLiteral(" FROM pdmcar WHERE ID = :id");
    for (int i = 0; i < all.size(); ++i) {
        const QString& plate = all.at(i);
        SCOPED_TRACE(QString::number(i).toStdString() + ": " + plate.toStdString());
        const QString key = VehiclePlate::key(plate);
        EXPECT_EQ(keyOf(typedKey, QStringLiteral("plate"), plate), key);
        ASSERT_TRUE(insertVehicle(1000 + i, plate));
        EXPECT_EQ(keyOf(storedKey, QStringLiteral("id"), 1000 + i), key);
    }
}

// A set made by an earlier build has step 087's index (written out with upper()) or step 088's (on
// the key of a plate's first twenty characters, spelt flat): an upgrade leaves one index on the
// plate's key, the one a new set has, made from the statements' own expression; a look-up of a key
// is answered from it and finds every plate of that key as it is stored, and the shop's own view
// over the vehicles stays. On the server the set is analysed once the upgrade commits: the index's
// expression and the small tables have their statistics for the first plate typed after it.
TEST_P(PlateKeyTest, AnUpgradeLeavesOneIndexOnTheKeyWhicheverBuildMadeTheSet)
{
    const QStringList all = plates();
    for (int i = 0; i < all.size(); ++i)
        ASSERT_TRUE(insertVehicle(1000 + i, all.at(i)));
    ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW shop_plates AS SELECT ID, 车牌号 FROM pdmcar")));
    using Build = EarlierPlateIndex::Build;
    const struct
    {
        const char* what;
        std::optional<Build> build;
    } sets[] = {{"a new set", std::nullopt}, {"a set of step 087", Build::Step087}, {"a set of step 088", Build::Step088}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.what);
        qint64 analysesBefore = 0;
        if (set.build) {
            ASSERT_TRUE(putBack(*set.build));
            EXPECT_EQ(plateIndexes(), QStringList{PlateKeyIndex::Earlier});
            analysesBefore = analyses(QStringLiteral("pdmlxlx"));
            SchemaBuilder builder(db());
            ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString() << builder.lastDetail().toStdString();
            EXPECT_EQ(builder.lastWarning(), QString());
        }
        for (const char* version : {"088", "089"})
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '%1'").arg(QLatin1String(version))), 1);
        EXPECT_EQ(plateIndexes(), QStringList{PlateKeyIndex::Name});
        if (!isPg()) {
            EXPECT_EQ(db().Command(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = :name"))
                          .bind(QStringLiteral("name"), PlateKeyIndex::Name)
                          .Scalar()
                          .toString(),
                      QStringLiteral("CREATE INDEX %1 ON pdmcar (%2)")
                          .arg(PlateKeyIndex::Name, db().dialect().plateKey(QStringLiteral("车牌号"))));
        }
        const QString plan = planOfLookUp();
        EXPECT_TRUE(plan.contains(PlateKeyIndex::Name)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan")) || plan.contains(QLatin1String("SCAN pdmcar")))
            << plan.toStdString();
        for (int i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(QString::number(i).toStdString() + ": " + all.at(i).toStdString());
            EXPECT_EQ(vehiclesOfKey(VehiclePlate::key(all.at(i))), expectedVehiclesOfKey(all, VehiclePlate::key(all.at(i))));
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shop_plates")), all.size());
        if (isPg() && set.build) {
            EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = '%1'").arg(PlateKeyIndex::Name)), 0);
            EXPECT_GT(analyses(QStringLiteral("pdmlxlx")), analysesBefore);
        }
    }
}

// On the server the drop of the earlier index keeps every reader of the vehicles out until the
// upgrade commits, and each new reader queues behind its wait: a workstation reading the vehicles
// in a transaction holds the upgrade only briefly, even where the shop lets its sessions wait for
// locks without end, and then the upgrade is undone whole, in words that say so, and runs once the
// workstation is done.
TEST_P(PlateKeyTest, AnUpgradeWaitsForAWorkstationReadingTheVehiclesOnlyBriefly)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's readers read on beside the upgrade's write";
    ASSERT_TRUE(insertVehicle(7, QStringLiteral("浙c\t10001")));
    ASSERT_TRUE(putBack(EarlierPlateIndex::Build::Step088));
    std::unique_ptr<Database> workstation = testDb().openAnother();
    ASSERT_TRUE(workstation->BeginTrans());
    EXPECT_EQ(workstation->Command(QStringLiteral("SELECT COUNT(*) FROM pdmcar")).Scalar().toInt(), 1);

    Database unbounded;
    ASSERT_TRUE(unbounded.openWith(testDb().settingsWith(QStringLiteral("-c lock_timeout=0"))));
    const qint64 upgrader = unbounded.Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar().toLongLong();
    // An upgrade that waited on would be cancelled here rather than hang the test.
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        for (int tenths = 0; tenths < 300 && !ended; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended)
            return;
        Database canceller;
        if (canceller.openWith(testDb().settings()))
            canceller.Command(QStringLiteral("SELECT pg_cancel_backend(:pid)")).bind(QStringLiteral("pid"), upgrader).Scalar();
    });
    SchemaBuilder builder(unbounded);
    EXPECT_FALSE(builder.upgrade());
    ended = true;
    watchdog.join();
    EXPECT_EQ(builder.lastError(), PlateKeyIndex::inUseText());
    EXPECT_EQ(plateIndexes(), QStringList{PlateKeyIndex::Earlier});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '089'")), 0);

    ASSERT_TRUE(workstation->CommitTrans());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString() << builder.lastDetail().toStdString();
    EXPECT_EQ(plateIndexes(), QStringList{PlateKeyIndex::Name});
    EXPECT_EQ(vehiclesOfKey(QStringLiteral("浙C10001")), QList<int>{7});
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(PlateKeyTest);
