#include <gtest/gtest.h>

#include "AccountSet.h"
#include "Database.h"
#include "ToolSetsTest.h"

#include <QRegularExpression>

// Each set's identity as the account-set tool writes it, on each backend: a set made by this build
// has one of its own, and the tool's upgrade gives one to each set an older build made, in the
// system database and in databases of their own, touching no other row.
class SetIdentityToolTest : public ToolSetsTest
{
protected:
    QString identity(const QString& code) { return AccountSet::Identity(setDb(code)); }
    bool madeWithIdentity(const QString& code)
    {
        AccountSet set;
        set.setDatabase(&setDb(code));
        return set.MadeWithIdentity();
    }

    // Every settings row of a set but its identity, each as one line of its columns.
    QStringList otherSettings(const QString& code)
    {
        QStringList rows;
        Recordset rs = setDb(code)
                           .Command(QStringLiteral("SELECT system_code, item_code, item_name, item_value, item_text"
                                                   " FROM xt_accinformation WHERE item_code <> 'setidentity'"
                                                   " ORDER BY system_code, item_code"))
                           .Recordset();
        EXPECT_TRUE(rs.isValid());
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
            rows << QStringList{rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString(),
                                rs.Fields(3).toString(), rs.Fields(4).toString()}
                        .join(QLatin1Char('|'));
        return rows;
    }

    void execIn(const QString& code, const QString& sql)
    {
        ASSERT_GE(setDb(code).Command(sql).Execute(), 0) << sql.toStdString() << setDb(code).Errors().detail().toStdString();
    }
};

TEST_P(SetIdentityToolTest, EachSetHoldsAnIdentityOfItsOwnThatTheUpgradeGivesOnceAndKeeps)
{
    const QStringList codes{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")};
    for (const QString& code : codes)
        create(code, {});
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> made;
    for (const QString& code : codes) {
        EXPECT_TRUE(hex.match(identity(code)).hasMatch()) << identity(code).toStdString();
        EXPECT_TRUE(madeWithIdentity(code)) << code.toStdString();
        made.insert(identity(code));
    }
    EXPECT_EQ(made.size(), 3);

    // As older builds left them: no identity and step 086 not recorded; the third set holds one
    // already, which stays.
    const QString kept = identity(QStringLiteral("003"));
    for (const QString& code : codes) {
        if (code != QLatin1String("003"))
            execIn(code, QStringLiteral("DELETE FROM xt_accinformation WHERE item_code = 'setidentity'"));
        execIn(code, QStringLiteral("DELETE FROM xt_upgrade WHERE version = '086'"));
    }
    QMap<QString, QStringList> before;
    for (const QString& code : codes) {
        ASSERT_TRUE(identity(code).isEmpty() == (code != QLatin1String("003")));
        before[code] = otherSettings(code);
    }

    ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();
    QMap<QString, QString> given;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        given[code] = identity(code);
        EXPECT_TRUE(hex.match(given[code]).hasMatch()) << given[code].toStdString();
        EXPECT_FALSE(made.contains(given[code]) && code != QLatin1String("003"));
        // Only the set that kept its identity got it as it was made.
        EXPECT_EQ(madeWithIdentity(code), code == QLatin1String("003"));
        EXPECT_EQ(otherSettings(code), before[code]);
    }
    EXPECT_EQ(given[QStringLiteral("003")], kept);
    EXPECT_NE(given[QStringLiteral("001")], given[QStringLiteral("002")]);

    // Written once: a later upgrade leaves every identity as it is.
    ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();
    for (const QString& code : codes)
        EXPECT_EQ(identity(code), given[code]) << code.toStdString();
}

GD_INSTANTIATE_DB_TEST(SetIdentityToolTest);
