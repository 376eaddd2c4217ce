/*
 * Covers signing in and out, password checks and password changes against the su_user table. A
 * user is named first with setUserName(), then Login() decides, and LoggedIn(), UserID() and
 * LastError() report the outcome. Several tests change or read the user row directly in SQL, which
 * shows what the security object really stores and whether it notices a row that changed during a
 * session.
 */
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "Database.h"
#include "ErrorInfo.h"
#include "UserAccounts.h"

class SecurityObjectTest : public AccountSetFixture
{
protected:
    // Writes the row directly, so a signed-in security object is not told about it and has to find
    // out by reading.
    void deactivate(int userId) { exec(QStringLiteral("UPDATE su_user SET inactive = 1 WHERE id = %1").arg(userId)); }
};

TEST_P(SecurityObjectTest, LoginAcceptsOnlyTheRightPasswordOfAnActiveUser)
{
    struct Case
    {
        QString user;
        QString password;
        bool accepted;
        bool explained;  // LastError says why
    };
    // Done before the cases, so that the clerk's right password is refused only because the
    // account is off.
    deactivate(clerkId());
    const Case cases[] = {
        {adminName(), adminPassword(), true, false},
        {adminName(), adminPassword().toUpper(), false, false},
        {adminName(), QString(), false, false},
        {QStringLiteral("nobody"), adminPassword(), false, false},  // no hint that the name is unknown
        {clerkName(), clerkPassword(), false, true},                 // switched off
        {clerkName(), QStringLiteral("wrong"), false, false},        // a wrong password says nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + " / " + c.password.toStdString());
        // The name has to be set before Login(). The second case follows a successful one, so it
        // also shows that nothing of the earlier session remains after a refusal.
        security().setUserName(c.user);
        EXPECT_EQ(security().Login(c.password), c.accepted);
        EXPECT_EQ(security().LoggedIn(), c.accepted);
        // Only a user who proved the password learns that the account is switched off; the other
        // refusals look alike and leave the description empty.
        EXPECT_EQ(security().LastError()->Description().isEmpty(), !c.explained);
        // The administrator is the only one accepted in the table, so one id is enough as the
        // expected value.
        EXPECT_EQ(security().UserID(), c.accepted ? QString::number(adminId()) : QString());
    }
}

TEST_P(SecurityObjectTest, NoMemberHandsOutAPasswordOrKeepsOneInClear)
{
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    // Empty even while signed in, with or without an argument. Callers use HasPassword() and
    // VerifyPassword() instead.
    EXPECT_TRUE(security().Password().isEmpty());
    EXPECT_TRUE(security().Password(QStringLiteral("any key")).isEmpty());
    EXPECT_TRUE(security().HasPassword());
    EXPECT_TRUE(security().VerifyPassword(adminPassword()));
    EXPECT_FALSE(security().VerifyPassword(clerkPassword()));

    // Read past the security object, to see what the column really holds.
    const QString stored = db().Command(QStringLiteral("SELECT passwordhash FROM su_user WHERE id = :id"))
                               .bind(QStringLiteral(":id"), adminId())
                               .Scalar()
                               .toString();
    // The prefix names the hashing scheme in front of the stored value.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(stored.contains(adminPassword()));
}

TEST_P(SecurityObjectTest, ChangePasswordChecksTheOldPasswordItself)
{
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));

    EXPECT_FALSE(security().ChangePassword(QStringLiteral("guess"), QStringLiteral("new-one")));
    EXPECT_FALSE(security().LastError()->Description().isEmpty());
    // A refused change leaves the old password in force.
    EXPECT_TRUE(security().VerifyPassword(clerkPassword()));

    ASSERT_TRUE(security().ChangePassword(clerkPassword(), QStringLiteral("new-one")))
        << security().LastError()->Description().toStdString();
    // Signing in anew checks the stored password, not something held over from the session that
    // changed it.
    security().Logout();
    EXPECT_FALSE(signIn(clerkName(), clerkPassword()));
    EXPECT_TRUE(signIn(clerkName(), QStringLiteral("new-one")));

    // An empty new password is allowed; the user then has none.
    ASSERT_TRUE(security().ChangePassword(QStringLiteral("new-one"), QString()));
    // Having no password does not block the account: the login below succeeds with an empty one.
    EXPECT_FALSE(security().HasPassword());
    security().Logout();
    EXPECT_TRUE(signIn(clerkName(), QString()));
}

TEST_P(SecurityObjectTest, LoginValidFollowsTheUserRowWhileSignedIn)
{
    // With nobody signed in the check fails and gives a reason, and a password change is refused
    // as well.
    EXPECT_FALSE(security().LoginValid());
    EXPECT_FALSE(security().LastError()->Description().isEmpty());
    EXPECT_FALSE(security().ChangePassword(QString(), QStringLiteral("x")));

    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    EXPECT_TRUE(security().LoginValid());
    EXPECT_TRUE(security().LastError()->Description().isEmpty());
    EXPECT_TRUE(security().AfterLogin());
    // After AfterLogin() the user row carries a login time.
    EXPECT_FALSE(db().Command(QStringLiteral("SELECT lastlogin FROM su_user WHERE id = :id"))
                     .bind(QStringLiteral(":id"), clerkId())
                     .Scalar()
                     .isNull());

    // The session is still open here; the next check has to notice the changed row.
    deactivate(clerkId());
    EXPECT_FALSE(security().LoginValid());
    EXPECT_FALSE(security().LastError()->Description().isEmpty());
    // The old password is right, so the refusal comes from the inactive account.
    EXPECT_FALSE(security().ChangePassword(clerkPassword(), QStringLiteral("x")));

    // Naming another user signs the first one out.
    security().setUserName(adminName());
    // Setting the name is enough, no Logout() is needed; the user id is cleared along with the
    // state.
    EXPECT_FALSE(security().LoggedIn());
    EXPECT_TRUE(security().UserID().isEmpty());
}

GD_INSTANTIATE_DB_TEST(SecurityObjectTest);
