/*
 * Checks that writing an action adds a row to SU_Action with the given facts and a checksum over
 * user, program, document and action. The database test writes through ActionLog::write and reads
 * the columns back, while the checksum test calls ActionLog::checksum directly and needs no
 * database. Both expect the same value for the same four numbers, which ties the stored column to
 * the function.
 */
#include "AccountSetFixture.h"
#include "ActionLog.h"
#include "Recordset.h"
#include "SqlCommand.h"

#include <gtest/gtest.h>

namespace {

class ActionLogTest : public AccountSetFixture
{
};

// A document action names the document, the action and the user, and carries the CRC-32 of
// "user-program-document-action" (the value below is the standard CRC-32 of "7-500005-3-66").
TEST_P(ActionLogTest, DocumentActionRowNamesTheDocumentAndCarriesItsChecksum)
{
    ActionLog::DocumentAction action;
    action.progId = 500005;
    action.innerId = 3;
    action.action = 66;
    action.manipulation = QStringLiteral("出厂");
    action.userId = 7;
    action.userName = QStringLiteral("clerk");
    QString error;
    ASSERT_TRUE(ActionLog::write(db(), action, &error)) << error.toStdString();
    // The identical action is written again on purpose: nothing may merge the two, and only the
    // generated key can tell them apart.
    ASSERT_TRUE(ActionLog::write(db(), action, &error)) << error.toStdString();

    ::Recordset rs = db().Command(QStringLiteral("SELECT actionID, progid, InnerID, acAction, acManipulation, acDate,"
                                                 " acUserID, acDescription, crc32, aclevel, acValid FROM SU_Action"))
                         .Recordset();
    ASSERT_EQ(rs.RecordCount(), 2) << "each action is a row of its own";
    // The query has no ORDER BY. That does no harm, as the facts compared below are the same in
    // both rows and the keys need only differ.
    const QString firstKey = rs.Fields(QStringLiteral("actionID")).toString();
    EXPECT_EQ(rs.Fields(QStringLiteral("progid")).toInt(), 500005);
    EXPECT_EQ(rs.Fields(QStringLiteral("InnerID")).toLongLong(), 3);
    EXPECT_EQ(rs.Fields(QStringLiteral("acAction")).toInt(), 66);
    EXPECT_EQ(rs.Fields(QStringLiteral("acManipulation")).toString(), QStringLiteral("出厂"));
    EXPECT_FALSE(rs.Fields(QStringLiteral("acDate")).isNull());
    EXPECT_EQ(rs.Fields(QStringLiteral("acUserID")).toInt(), 7);
    EXPECT_EQ(rs.Fields(QStringLiteral("acDescription")).toString(), QString());
    EXPECT_EQ(rs.Fields(QStringLiteral("crc32")).toString(), QStringLiteral("38FADFC3"));
    EXPECT_EQ(rs.Fields(QStringLiteral("aclevel")).toInt(), 0);
    EXPECT_EQ(rs.Fields(QStringLiteral("acValid")).toInt(), 1);
    rs.MoveNext();
    EXPECT_NE(rs.Fields(QStringLiteral("actionID")).toString(), firstKey);
}

// Each variant changes exactly one of the four arguments, so a checksum that ignored one of them
// would equal the base and fail.
TEST(ActionLogChecksumTest, EveryFactOfTheRowChangesTheChecksum)
{
    const QString base = ActionLog::checksum(7, 500005, 3, 66);
    EXPECT_EQ(base, QStringLiteral("38FADFC3"));
    for (const QString& other : {ActionLog::checksum(8, 500005, 3, 66), ActionLog::checksum(7, 500004, 3, 66),
                                 ActionLog::checksum(7, 500005, 4, 66), ActionLog::checksum(7, 500005, 3, 6)})
        EXPECT_NE(other, base);
}

GD_INSTANTIATE_DB_TEST(ActionLogTest);

} // namespace
