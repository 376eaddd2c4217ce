/*
 * Rewinds a test account set to its state before a program-number move, runs the schema upgrade
 * over it and reads the affected tables back. SetUp does the rewinding before every test body, so
 * each test starts from the same old rows and may change them further before it calls upgrade().
 * The tables are then read one value at a time through scalar(), and the expected values depend on
 * the rows SetUp wrote.
 */
#include "AccountSetFixture.h"
#include "CommandLine.h"
#include "Database.h"
#include "SchemaBuilder.h"
#include "SqlCommand.h"

namespace {

// An account set as step 039 left it: the vehicle list on 200020, with a user's rights, a render
// scheme, a tool and another program's option naming it. Step 040 is then applied as an upgrade.
class ProgramMoveTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the statements below would run on an account set that was never made ready.
        if (HasFatalFailure())
            return;
        // Order matters: the deletes clear both program numbers first, so the inserts leave one
        // rights row per user on 200020 and none on 200023. Removing the version rows makes those
        // steps due again.
        for (const char* sql : {
                 "DELETE FROM xt_upgrade WHERE version IN ('040', '041')",
                 "DELETE FROM xt_menu WHERE menucode = '010302'",
                 "DELETE FROM su_rights WHERE progID IN (200020, 200023)",
                 "DELETE FROM xt_objects WHERE ProgID = 200023",
                 "UPDATE xt_objects SET ProgType = 105, progName = '车辆信息', progCommandLine = 'mxprogid=200021',"
                 " progClsID = 'masterforms.Car_S' WHERE ProgID = 200020",
                 "UPDATE xt_menu SET progID = 200020 WHERE menucode = '010101'",
                 "INSERT INTO su_rights (id, progID, rights) VALUES (:clerk, 200020, '1,3')",
                 "INSERT INTO su_rights (id, progID, rights) VALUES (:admin, 200020, '1,2,3,4,5,6,7,8')",
                 "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (990001, 200020, 'render', '01', 'x')",
                 "INSERT INTO xt_objectstool (progid, progClsID, menuCode) VALUES (200020, 'repairtools.cQx_CC', 'T1')",
                 "INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine, progClsID)"
                 " VALUES (500777, 101, '提醒', 'lProgID=200020;mxprogid=2000201 x=1', 'masterforms.Car_Yj')",
             }) {
            QString statement = QString::fromUtf8(sql);
            // User ids are known only at run time, so they are put into the text here; statements
            // without either marker pass through unchanged.
            statement.replace(QStringLiteral(":clerk"), QString::number(clerkId()))
                .replace(QStringLiteral(":admin"), QString::number(adminId()));
            ASSERT_TRUE(exec(statement));
        }
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
};

} // namespace

TEST_P(ProgramMoveTest, UpgradeMovesTheVehicleListAndMakes200020TheProductCard)
{
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();

    // SetUp deleted the 200023 row, so anything read here was written by the upgrade.
    EXPECT_EQ(scalar(QStringLiteral("SELECT progClsID FROM xt_objects WHERE ProgID = 200023")).toString(),
              QStringLiteral("masterforms.Car_S"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT progCommandLine FROM xt_objects WHERE ProgID = 200023")).toString(),
              QStringLiteral("mxprogid=200021"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT progClsID FROM xt_objects WHERE ProgID = 200020")).toString(),
              QStringLiteral("masterforms.CPML"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProgType FROM xt_objects WHERE ProgID = 200020")).toInt(), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT progID FROM xt_menu WHERE menucode = '010101'")).toInt(), 200023);
    // Looked up by program, because menu 010101 now belongs to 200023 and this must be another
    // entry.
    EXPECT_EQ(scalar(QStringLiteral("SELECT menuishide FROM xt_menu WHERE progID = 200020")).toInt(), 1);
    // The clerk keeps the rights on the list and gains none on the card; administrators get the card.
    EXPECT_EQ(scalar(QStringLiteral("SELECT rights FROM su_rights WHERE progID = 200023 AND id = %1").arg(clerkId())).toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM su_rights WHERE progID = 200020 AND id = %1").arg(clerkId())).toInt(), 0);
    // Exactly one: the old row must not remain beside a new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM su_rights WHERE progID = 200020 AND id = %1").arg(adminId())).toInt(), 1);
    // Found by its autoid, which shows that the existing row itself was re-pointed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProgID FROM xt_billattribute WHERE autoid = 990001")).toInt(), 200023);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM xt_billattribute WHERE ProgID = 200020"
                                    " AND attribute IN ('limitpicture', 'limitdrawing')")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT progid FROM xt_objectstool WHERE menuCode = 'T1'")).toInt(), 200023);
    // Only the whole number is replaced: lProgID=200020 becomes 200023, while 2000201, which
    // merely begins with the same digits, stays.
    EXPECT_EQ(scalar(QStringLiteral("SELECT progCommandLine FROM xt_objects WHERE ProgID = 500777")).toString(),
              QStringLiteral("lProgID=200023;mxprogid=2000201 x=1"));
    // The product list, made before the move, still opens the product card.
    CommandLine productList;
    productList.Parse(scalar(QStringLiteral("SELECT progCommandLine FROM xt_objects WHERE ProgID = 200019")).toString());
    EXPECT_EQ(productList.Item(QStringLiteral("mxprogid")).Value(), QStringLiteral("200020"));
}

// A set upgraded before the move knew the product list: its option was pointed at the vehicle list.
TEST_P(ProgramMoveTest, UpgradePointsAProductListMovedAwayBackAtTheProductCard)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'mxprogid=200023' WHERE ProgID = 200019")));
    // Makes step 045 due as well; SetUp has already reopened 040 and 041, so all three are pending
    // in this upgrade.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '045'")));
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT progCommandLine FROM xt_objects WHERE ProgID = 200019")).toString(),
              QStringLiteral("mxprogid=200020"));
}

// TEST_P bodies run only for a suite that is instantiated with parameters.
GD_INSTANTIATE_DB_TEST(ProgramMoveTest);
