#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "AccountSetFixture.h"
#include "Database.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"
#include "SqlScript.h"
#include "VehiclePlate.h"

// A plate's key is one definition: VehiclePlate::key in the program, keyExpression in the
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
    QStringList plates{
        QStringLiteral("浙ｃ10001"),          QStringLiteral("浙Ｃ10001"),     QStringLiteral("浙C\t10001"),
        QStringLiteral("浙C\u300010001"),     QStringLiteral("浙C\u00A010001"), QStringLiteral("浙C 10001"),
        QStringLiteral("浙c10001"),           QStringLiteral(" 浙ｃ 1000１\r\n"), QStringLiteral("浙é10001"),
        QStringLiteral("浙abcdefghijklmnopqrstuvwxyz"), QStringLiteral("浙ABCXYZ@[`{"), QStringLiteral("浙ς10001"),
        QStringLiteral("\u200B浙C10001\uFEFF"),
        // Characters of several bytes on a server database that reads bytes (SQL_ASCII).
        QStringLiteral("鲁a12345"), QStringLiteral("皖B 2345"), QStringLiteral("冀c\u30003"), QStringLiteral("鄂d4"),
        QStringLiteral("桂e5"), QStringLiteral("吉f6"), QStringLiteral("宁g7"), QStringLiteral("港h8"), QStringLiteral("浙ｂ10001"),
        // Characters as the databases count them, one beyond the basic plane among them; and past
        // the characters the key reads, which stand as they are on both sides.
        QString::fromUcs4(U"\U00020000浙c 1\U0001F697a"), QStringLiteral("浙a 1 2 3 4 5 6 7 8 9 0 a b c\t"),
    };
    // Every character Qt calls white space, each inside a plate.
    for (char16_t c = 0; c < 0xFFFF; ++c) {
        if (QChar(c).isSpace())
            plates << QStringLiteral("浙C") + QChar(c) + QStringLiteral("10001");
    }
    const QString typedKey = QStringLiteral("SELECT ") + db().dialect().plateKey(QStringLiteral(":plate"));
    const QString storedKey = QStringLiteral("SELECT ") + db().dialect().plateKey(QStringLiteral("车牌号"))
                              + QStringLiteral(" FROM pdmcar WHERE ID = :id");
    for (int i = 0; i < plates.size(); ++i) {
        const QString& plate = plates.at(i);
        SCOPED_TRACE(QString::number(i).toStdString() + ": " + plate.toStdString());
        const QString key = VehiclePlate::key(plate);
        EXPECT_EQ(keyOf(typedKey, QStringLiteral("plate"), plate), key);
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号) VALUES (:id, :plate)"))
                      .bind(QStringLiteral("id"), 1000 + i)
                      .bind(QStringLiteral("plate"), plate)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
        EXPECT_EQ(keyOf(storedKey, QStringLiteral("id"), 1000 + i), key);
    }
}

// A set made by an earlier build has step 087's index, written out with upper(); the upgrade
// replaces it with one on keyExpression, as a new set has it, and a look-up of a key is answered
// from it on both backends. The shop's own view over the vehicles stays.
TEST_P(PlateKeyTest, TheIndexIsOnTheProgramsKeyInANewSetAndAfterTheUpgrade)
{
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "a set of step 087 upgraded" : "a new set");
        if (upgraded) {
            QFile released(QStringLiteral(":/schema/%1/087_plate_key.sql").arg(db().driver()));
            ASSERT_TRUE(released.open(QIODevice::ReadOnly));
            ASSERT_TRUE(exec(QStringLiteral("DROP INDEX pdmcar_plate_key")));
            for (const QString& statement : SqlScript::split(QString::fromUtf8(released.readAll())))
                ASSERT_TRUE(exec(statement));
            ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '088'")));
            ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW shop_plates AS SELECT ID, 车牌号 FROM pdmcar")));
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号) VALUES (7, '浙c\t10001')")));
            SchemaBuilder builder(db());
            ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString() << builder.lastDetail().toStdString();
            EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '088'")).Scalar().toInt(), 1);
            EXPECT_EQ(db().Command(QStringLiteral("SELECT 车牌号 FROM shop_plates WHERE ID = 7")).Scalar().toString(),
                      QStringLiteral("浙c\t10001"));
        }
        const QString indexes = isPg() ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'pdmcar_plate_key'")
                                       : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'pdmcar_plate_key'");
        EXPECT_EQ(db().Command(indexes).Scalar().toInt(), 1);
        if (!isPg()) {
            EXPECT_EQ(db().Command(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'pdmcar_plate_key'")).Scalar().toString(),
                      QStringLiteral("CREATE INDEX pdmcar_plate_key ON pdmcar (%1)")
                          .arg(db().dialect().plateKey(QStringLiteral("车牌号"))));
        }
        const QString plan = planOfLookUp();
        EXPECT_TRUE(plan.contains(QLatin1String("pdmcar_plate_key"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan")) || plan.contains(QLatin1String("SCAN pdmcar")))
            << plan.toStdString();
        if (upgraded) {
            EXPECT_EQ(db().Command(QStringLiteral("SELECT ID FROM pdmcar WHERE %1 = :key")
                                       .arg(db().dialect().plateKey(QStringLiteral("车牌号"))))
                          .bind(QStringLiteral("key"), VehiclePlate::key(QStringLiteral("浙c10001")))
                          .Scalar()
                          .toInt(),
                      7);
        }
    }
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(PlateKeyTest);
