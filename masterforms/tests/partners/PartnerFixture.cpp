/*
 * Prepares an account set for the partner forms and gives tests short ways to seed rows, read
 * single values and find the last message box. SetUp signs in and installs the scripted dialogs
 * before it adds the side tables, and TearDown releases the dialogs before the base goes. Seeding
 * uses plain SQL, so none of the forms' own checks or follow-up updates apply to these rows.
 */
#include "PartnerFixture.h"

#include "../LibraryClasses.h"
#include "Database.h"
#include "SqlCommand.h"

void PartnerFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // The base's fatal assertions end only the base's function; going on would sign in to an
    // account set that may not exist.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    registerLibraryClasses();
    // dialogs() dereferences this pointer, so it is usable from here until TearDown.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    const QString id = isPg() ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    const QString text = isPg() ? QStringLiteral("text") : QStringLiteral("TEXT");
    // A table the schema already has is left as it is, so these columns and defaults hold only
    // where it was absent. arg fills each repeat of %1 and %2.
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS pdmcar (ID %1 PRIMARY KEY, 往来ID %1 NOT NULL DEFAULT 0, 车牌号 %2 DEFAULT '',"
                        " 车名 %2 DEFAULT '', 车型 %2 DEFAULT '', 颜色 %2 DEFAULT '', 车架号 %2 DEFAULT '', 发动机号 %2 DEFAULT '',"
                        " 行驶里程 %2 DEFAULT '')")
             .arg(id, text));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_zx (杂项ID %1 PRIMARY KEY, 前置单据 %1 DEFAULT 0, 前置单据ID %1 DEFAULT 0,"
                        " 摘要 %2 DEFAULT '')")
             .arg(id, text));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_zxmx (杂项ID %1 NOT NULL, 日期 %2)").arg(id, text));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS qxdj (单据ID %1 PRIMARY KEY, 客户ID %1 DEFAULT 0, 车牌ID %1 DEFAULT 0)").arg(id));
    // The condition keeps an entry that is already registered and avoids a second one for the same
    // ProgID.
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) SELECT 200021, 100, '车辆档案',"
                        " 'masterforms.Car' WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 200021)"));
}

void PartnerFixture::TearDown()
{
    // Resetting an empty pointer does nothing, so this also holds when SetUp stopped early.
    m_dialogs.reset();
    AccountSetFixture::TearDown();
}

void PartnerFixture::addType(qint64 id, const QString& name, const QString& code, int kind, bool leaf, bool system)
{
    // The level is half the code's length, which fits two characters a level: 0101 gives 2. A
    // three-level code such as 01001001 would give 4, so callers keep to pairs. The parent row is
    // not changed.
    db().Command(QStringLiteral("INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统)"
                                " VALUES (:id, :name, :code, :leaf, :level, :kind, :system)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("leaf"), leaf ? 1 : 0)
        .bind(QStringLiteral("level"), int(code.size() / 2))
        .bind(QStringLiteral("kind"), kind)
        .bind(QStringLiteral("system"), system ? 1 : 0)
        .Execute();
    // A failure here ends the helper, not the test that called it.
    ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
}

void PartnerFixture::addPartner(qint64 id, qint64 type, const QString& code, const QString& name, bool disabled)
{
    // The fixed phone number gives tests a known value to recognise an untouched partner by.
    db().Command(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 是否停用, 电话号码)"
                                " VALUES (:id, :type, :code, :name, :off, '0571-1')"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("type"), type)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("off"), disabled ? 1 : 0)
        .Execute();
    ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
}

void PartnerFixture::addVehicle(qint64 id, qint64 partner, const QString& plate)
{
    db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 往来ID, 车牌号, 车名) VALUES (:id, :partner, :plate, '桑塔纳')"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("partner"), partner)
        .bind(QStringLiteral("plate"), plate)
        .Execute();
    ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
}

void PartnerFixture::addReminder(qint64 id, int program, qint64 vehicle)
{
    // A reminder is a head row and a dated detail row sharing one 杂项ID. The program number and
    // vehicle id together say what it belongs to.
    exec(QStringLiteral("INSERT INTO t_zx (杂项ID, 前置单据, 前置单据ID, 摘要) VALUES (%1, %2, %3, '保养')").arg(id).arg(program).arg(vehicle));
    exec(QStringLiteral("INSERT INTO t_zxmx (杂项ID, 日期) VALUES (%1, '2026-12-31')").arg(id));
}

void PartnerFixture::addRepairOrder(qint64 id, qint64 customer, qint64 vehicle)
{
    exec(QStringLiteral("INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) VALUES (%1, %2, %3)").arg(id).arg(customer).arg(vehicle));
}

void PartnerFixture::setSetting(const QString& key, const QString& value)
{
    // Deleting first leaves one row for the key, whether the schema or an earlier call had set it.
    db().Command(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code='system' AND item_code=:k")).bind(QStringLiteral("k"), key).Execute();
    db().Command(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) VALUES ('system', :k, :v)"))
        .bind(QStringLiteral("k"), key)
        .bind(QStringLiteral("v"), value)
        .Execute();
}

void PartnerFixture::setMessageText(int number, const QString& text)
{
    // Nothing is deleted first, unlike setSetting, so give each number once per test.
    db().Command(QStringLiteral("INSERT INTO su_messagetexts (id, textno, textvalue) VALUES (:u, :n, :t)"))
        .bind(QStringLiteral("u"), adminId())
        .bind(QStringLiteral("n"), number)
        .bind(QStringLiteral("t"), text)
        .Execute();
}

qint64 PartnerFixture::count(const QString& sql)
{
    // NULL and a query without rows both become 0, so an expected 0 on a plain column does not
    // prove that the row exists.
    return scalar(sql).toLongLong();
}

QVariant PartnerFixture::scalar(const QString& sql)
{
    const QVariant value = db().Command(sql).Scalar();
    // A fatal assertion cannot be used in a function that returns a value, so a failed statement
    // is reported with its SQL and the test goes on.
    EXPECT_TRUE(db().Errors().isEmpty()) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
    return value;
}

ShownDialog PartnerFixture::lastBox() const
{
    const QList<ShownDialog>& shown = m_dialogs->shown();
    // Walks back from the newest dialog past modal windows. With no message box at all the result
    // is a default one, so a comparison fails instead of reading past the list.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (it->kind == ShownDialog::MessageBox)
            return *it;
    return {};
}
