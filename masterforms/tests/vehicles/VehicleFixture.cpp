/*
 * Rows go straight into the tables by SQL, so a test can hold data as it chooses, such as two
 * spellings of one plate, without passing through a form. The ids a test gives tie the rows
 * together: a vehicle's ownerId is its partner's 往来ID, and a partner's typeId is a 联系类型ID. The
 * insert helpers assert that one row was written, but a fatal assertion leaves only the helper it
 * stands in, and the calling test runs on unless it asks HasFatalFailure.
 */
#include "VehicleFixture.h"

#include "../LibraryClasses.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"

void VehicleFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // A fatal assertion in the base set-up returns only from there, so without this check the
    // sign-in would run on a half-built account set.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    registerLibraryClasses();
}

void VehicleFixture::addPartner(int id, const QString& code, const QString& name, const QString& phone, int typeId,
                                bool disabled)
{
    SqlCommand command = db().Command(QStringLiteral(
        "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 地址, 联系人, 电话号码, 是否停用)"
        " VALUES (:id, :type, :code, :name, :address, :contact, :phone, :off)"));
    // Address and contact are derived from the code, so C001 gives 地址C001 and 联系人C001 and a test
    // can tell whose they are.
    command.bind(QStringLiteral("id"), id).bind(QStringLiteral("type"), typeId).bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name).bind(QStringLiteral("phone"), phone).bind(QStringLiteral("off"), disabled ? 1 : 0)
        .bind(QStringLiteral("address"), QStringLiteral("地址") + code)
        .bind(QStringLiteral("contact"), QStringLiteral("联系人") + code);
    ASSERT_EQ(command.Execute(), 1) << db().Errors().Description().toStdString();
}

void VehicleFixture::addCustomerSubType(int id, const QString& name, const QString& code)
{
    SqlCommand command = db().Command(QStringLiteral(
        "INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性) VALUES (:id, :name, :code, 1, 2, 2)"));
    command.bind(QStringLiteral("id"), id).bind(QStringLiteral("name"), name).bind(QStringLiteral("code"), code);
    ASSERT_EQ(command.Execute(), 1) << db().Errors().Description().toStdString();
    // The parent 01 stops being a detail type once it has a sub-type. A second sub-type sets the
    // same value again.
    exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
}

void VehicleFixture::addDictionaryEntry(int id, const QString& kind, const QString& code, const QString& name)
{
    SqlCommand command = db().Command(QStringLiteral("INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (:id, :kind, :code, :name)"));
    command.bind(QStringLiteral("id"), id).bind(QStringLiteral("kind"), kind).bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name);
    ASSERT_EQ(command.Execute(), 1) << db().Errors().Description().toStdString();
}

void VehicleFixture::addVehicle(int id, const QString& plate, int ownerId, const QString& make, const QString& frame)
{
    SqlCommand command = db().Command(QStringLiteral(
        "INSERT INTO pdmcar (ID, 车牌号, 车架号, 车名, 车型, 颜色, 发动机号, 行驶里程, 往来ID)"
        " VALUES (:id, :plate, :frame, :make, :model, '白色', :engine, '1000', :owner)"));
    // The plate is stored exactly as given, blanks and case included. Model and engine number
    // follow from it: 浙A10001 gives 车型浙A10001 and E浙A10001.
    command.bind(QStringLiteral("id"), id).bind(QStringLiteral("plate"), plate).bind(QStringLiteral("frame"), frame)
        .bind(QStringLiteral("make"), make).bind(QStringLiteral("owner"), ownerId)
        .bind(QStringLiteral("model"), QStringLiteral("车型") + plate).bind(QStringLiteral("engine"), QStringLiteral("E") + plate);
    ASSERT_EQ(command.Execute(), 1) << db().Errors().Description().toStdString();
}

void VehicleFixture::addReminder(int id, int program, int recordId, const QString& item, const QDate& due, int cycle,
                                 int warningDays)
{
    SqlCommand reminder = db().Command(QStringLiteral(
        "INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要, 提醒日期, 提醒周期, 预警天数)"
        " VALUES (:id, :prog, :rec, :item, :due, :cycle, :warn)"));
    reminder.bind(QStringLiteral("id"), id).bind(QStringLiteral("prog"), program).bind(QStringLiteral("rec"), recordId)
        .bind(QStringLiteral("item"), item).bind(QStringLiteral("due"), due).bind(QStringLiteral("cycle"), cycle)
        .bind(QStringLiteral("warn"), warningDays);
    ASSERT_EQ(reminder.Execute(), 1) << db().Errors().Description().toStdString();
    // The same due date goes into both tables, joined by 杂项ID.
    SqlCommand date = db().Command(QStringLiteral("INSERT INTO t_zxmx (杂项ID, 日期) VALUES (:id, :due)"));
    date.bind(QStringLiteral("id"), id).bind(QStringLiteral("due"), due);
    ASSERT_EQ(date.Execute(), 1) << db().Errors().Description().toStdString();
}

void VehicleFixture::addDocumentTable(const QString& table)
{
    // A table name cannot be a bound value, so it is put into the text. A table that already
    // exists keeps its columns and rows.
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (单据ID integer, 车牌ID integer)").arg(table));
}

void VehicleFixture::deleteWhileTheQuestionIsCancelled(const std::function<bool()>& remove)
{
    QStringList logged;
    Database::setTroubleLog([&logged](const DatabaseError& error) { logged << error.detail(); });
    std::unique_ptr<Database> other;
    {
        ScriptedDialogs dialogs;
        // The lock and the timeout start only while the question is on screen, so whatever remove
        // reads before asking runs unhindered.
        dialogs.answer(DialogService::Yes).whileShown([this, &other](const ShownDialog&) {
            other = testDb().openAnother();
            EXPECT_TRUE(other->BeginTrans());
            EXPECT_GE(other->Command(QStringLiteral("LOCK TABLE qxdj IN ACCESS EXCLUSIVE MODE")).Execute(), 0)
                << other->Errors().Description().toStdString();
            // PostgreSQL counts this in milliseconds, so a statement waiting on the lock is
            // cancelled after 0.3 seconds.
            EXPECT_GE(db().Command(QStringLiteral("SET statement_timeout = 300")).Execute(), 0);
        });
        EXPECT_FALSE(remove());
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    // The log handler refers to the local list, so it is taken off before any assertion below can
    // leave the function.
    Database::setTroubleLog({});
    // Still null when no question was shown; the timeout was then not set either, so leaving here
    // skips no clean-up.
    ASSERT_TRUE(other);
    // Ending the transaction is what releases the table lock. This and the timeout's reset come
    // before the fatal check of the log, so a failure there leaves neither behind.
    EXPECT_TRUE(other->RollbackTrans());
    EXPECT_GE(db().Command(QStringLiteral("SET statement_timeout TO DEFAULT")).Execute(), 0);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("canceling statement"))) << logged.first().toStdString();
}

QVariant VehicleFixture::scalar(const QString& sql, const QVariantMap& values)
{
    SqlCommand command = db().Command(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    const QVariant value = command.Scalar();
    // The check is not fatal, as a fatal one cannot stand in a function that returns a value. A
    // failed query is recorded and its value still returned.
    EXPECT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
    return value;
}
