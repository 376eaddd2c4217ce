/*
 * Builds the catalogue the product tests run against: each test signs in as administrator and gets
 * six categories and six products written by plain SQL, not through the forms under test. SetUp
 * must finish before a test touches the scripted dialogs, which live until TearDown. Tests then
 * read results back with the scalar helpers, and can make one kind of write on a table fail to see
 * whether a save rolls back.
 */
#include "CatalogueFixture.h"

#include "../LibraryClasses.h"
#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

void CatalogueFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the sign-in would run on a half-built account set.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    registerLibraryClasses();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Two digits per level, so codes grow in pairs: 01, then 0101.
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='2222' WHERE system_code='system' AND item_code='cpbm'"));
    // Not a leaf, since 0101 and 0102 lie below it.
    addCategory(1, QStringLiteral("01"), QStringLiteral("配件"), QStringLiteral("5051"), false);
    addCategory(2, QStringLiteral("0101"), QStringLiteral("发动机"), QStringLiteral("5051"));
    addCategory(3, QStringLiteral("0102"), QStringLiteral("制动"), QStringLiteral("5051"));
    addCategory(4, QStringLiteral("02"), QStringLiteral("维修项目"), QStringLiteral("5001"));
    addCategory(5, QStringLiteral("03"), QStringLiteral("其他费用"), QStringLiteral("5301"));
    addCategory(6, QStringLiteral("0401"), QStringLiteral("火花塞类"), QStringLiteral("5051"));
    addProduct(11, 2, QStringLiteral("P001"), QStringLiteral("机油滤芯"), QStringLiteral("JYLX"), QStringLiteral("6901"));
    addProduct(12, 3, QStringLiteral("P002"), QStringLiteral("刹车片"), QStringLiteral("SCP"), QStringLiteral("6902"));
    addProduct(13, 2, QStringLiteral("P003"), QStringLiteral("旧滤芯"), QStringLiteral("JLX"), QString(), false);
    addProduct(14, 4, QStringLiteral("X001"), QStringLiteral("更换机油"), QStringLiteral("GHJY"));
    addProduct(15, 5, QStringLiteral("F001"), QStringLiteral("拖车费"), QStringLiteral("TCF"));
    addProduct(16, 6, QStringLiteral("P004"), QStringLiteral("火花塞"), QStringLiteral("HHS"), QStringLiteral("6904"));
}

void CatalogueFixture::TearDown()
{
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the pointer may still be
    // null here; reset() accepts that.
    m_dialogs.reset();
    AccountSetFixture::TearDown();
}

// The level comes from the code's length, two characters each: 0102 is level 2. Nothing looks for
// a parent row, which lets 0401 stand without 04.
void CatalogueFixture::addCategory(qint64 id, const QString& code, const QString& name, const QString& kind, bool leaf,
                                   qint64 supplier)
{
    db().Command(QStringLiteral("INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 对应科目编号, 主供应商ID)"
                                " VALUES (:id, :code, :name, :level, :leaf, :kind, :supplier)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("level"), int(code.size() / 2))
        .bind(QStringLiteral("leaf"), leaf ? 1 : 0)
        .bind(QStringLiteral("kind"), kind)
        .bind(QStringLiteral("supplier"), supplier)
        .Execute();
    // A failed assertion leaves only this helper; the caller carries on with its next line.
    ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
}

// The specification is derived from the code, so P001 gets S-P001.
void CatalogueFixture::addProduct(qint64 id, qint64 category, const QString& code, const QString& name,
                                  const QString& mnemonic, const QString& barcode, bool inUse)
{
    db().Command(QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 条形码, 是否使用, 规格)"
                                " VALUES (:id, :category, :code, :name, :mnemonic, :barcode, :inuse, :spec)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("category"), category)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("mnemonic"), mnemonic)
        .bind(QStringLiteral("barcode"), barcode)
        .bind(QStringLiteral("inuse"), inUse ? 1 : 0)
        .bind(QStringLiteral("spec"), QStringLiteral("S-") + code)
        .Execute();
    ASSERT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
}

// The SQL runs as given with nothing bound, so callers put ids into the text themselves.
qint64 CatalogueFixture::number(const QString& sql)
{
    return ValueConverter::ToLong(db().Command(sql).Scalar());
}

QString CatalogueFixture::text(const QString& sql)
{
    return ValueConverter::ToText(db().Command(sql).Scalar());
}

// The trigger fires per row, so a statement that matches no row still succeeds. Its name holds the
// table but not the kind: one refusal per table at a time, lifted by allowWrites.
void CatalogueFixture::refuseWrites(const QString& table, const QString& kind)
{
    if (isPg()) {
        // PostgreSQL triggers can only call a function, so that has to exist first.
        exec(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"
                            " LANGUAGE plpgsql").arg(table));
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_%1()")
                 .arg(table, kind));
    } else {
        // ABORT undoes the failing statement but leaves the transaction open, so the rollback is
        // left to the code under test.
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(table, kind));
    }
}

void CatalogueFixture::allowWrites(const QString& table)
{
    // PostgreSQL trigger names belong to their table, hence the ON clause there.
    exec(isPg() ? QStringLiteral("DROP TRIGGER refuse_%1 ON %1").arg(table) : QStringLiteral("DROP TRIGGER refuse_%1").arg(table));
}
