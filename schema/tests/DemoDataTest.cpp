#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "CodeRoutines.h"
#include "CodeScheme.h"
#include "Database.h"
#include "Letterhead.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"
#include "Voucher.h"

// The demonstration account set as the start script creates it: what a first look at the program
// tries must work on it.
class DemoDataTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        AccountSetOptions o;
        o.code = QStringLiteral("001");
        o.name = QStringLiteral("演示帐套");
        o.adminName = QStringLiteral("admin");
        o.adminPassword = QStringLiteral("Admin-Pa55");
        o.demo = true;
        QString error;
        ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), o, &error)) << error.toStdString();
    }

    SqlCommand command(const QString& sql, const QVariantMap& values)
    {
        SqlCommand command = db().Command(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            command.bind(it.key(), it.value());
        return command;
    }

    QVariant scalar(const QString& sql, const QVariantMap& values = {})
    {
        const QVariant value = command(sql, values).Scalar();
        EXPECT_TRUE(db().Errors().isEmpty()) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
        return value;
    }

    QList<QVariantList> rows(const QString& sql, int columns, const QVariantMap& values = {})
    {
        QList<QVariantList> result;
        Recordset rs = command(sql, values).Recordset();
        EXPECT_TRUE(rs.isValid()) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row << rs.Fields(c);
            result << row;
        }
        return result;
    }
};

// The partner card proposes the code after the highest one of the chosen contact type (of the
// whole kind when no type is chosen); saving refuses a code that any partner holds.
TEST_P(DemoDataTest, TheCodeProposedForANewPartnerIsFree)
{
    struct Proposal
    {
        QString of;
        QString highest;
    };
    QList<Proposal> proposals;
    for (const QVariantList& type : rows(QStringLiteral("SELECT 联系类型ID, 联系类型 FROM pdmlxlx ORDER BY 联系类型ID"), 2)) {
        proposals.append({type.at(1).toString(),
                          scalar(QStringLiteral("SELECT MAX(公司编号) FROM vtpdmwldw WHERE 联系类型ID = :t"),
                                 {{QStringLiteral(":t"), type.at(0)}})
                              .toString()});
    }
    for (const QVariantList& kind : rows(QStringLiteral("SELECT DISTINCT 属性 FROM pdmlxlx ORDER BY 属性"), 1)) {
        proposals.append({QStringLiteral("属性 %1").arg(kind.at(0).toInt()),
                          scalar(QStringLiteral("SELECT MAX(公司编号) FROM vtpdmwldw WHERE 属性 = :k"),
                                 {{QStringLiteral(":k"), kind.at(0)}})
                              .toString()});
    }
    int offered = 0;
    for (const Proposal& p : proposals) {
        if (p.highest.isEmpty())
            continue;
        ++offered;
        const QString next = NextCode(p.highest);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmwldw WHERE 公司编号 = :c"), {{QStringLiteral(":c"), next}})
                      .toInt(),
                  0)
            << p.of.toStdString() << " is offered " << next.toStdString() << ", which is taken";
    }
    EXPECT_GE(offered, 4);  // customers of two types, suppliers, outside shops
}

// Every menu group of the navigation opens a pilot page that the main window can draw: one that
// names only existing menu codes, offers every visible program of a group of programs, and gives
// one icon file name one picture.
TEST_P(DemoDataTest, EveryMenuGroupHasAPilotPageOfItsPrograms)
{
    const QList<QVariantList> groups = rows(
        QStringLiteral("SELECT menucode FROM xt_menu WHERE menuismx = 0 AND menucode IN (SELECT parent FROM xt_menu)"
                       " ORDER BY menucode"),
        1);
    ASSERT_GE(groups.size(), 5);
    QSet<QString> menuCodes;
    for (const QVariantList& row : rows(QStringLiteral("SELECT menucode FROM xt_menu"), 1))
        menuCodes.insert(row.at(0).toString());
    QHash<QString, QString> iconByName;

    for (const QVariantList& group : groups) {
        const QString code = group.at(0).toString();
        SCOPED_TRACE(code.toStdString());
        const QList<QVariantList> page =
            rows(QStringLiteral("SELECT contents, filesize, iscompress FROM xt_menuPilot WHERE type = 0 AND menuCode = :c"), 3,
                 {{QStringLiteral(":c"), code}});
        ASSERT_EQ(page.size(), 1) << "no pilot page";
        const QByteArray contents = page.at(0).at(0).toString().toUtf8();
        EXPECT_EQ(page.at(0).at(1).toLongLong(), contents.size());  // else the cached copy is rewritten every time
        EXPECT_EQ(page.at(0).at(2).toInt(), 0);

        QSet<QString> offered;
        QXmlStreamReader xml(contents);
        QString pilotCode;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("menu")) {
                pilotCode = xml.attributes().value(QLatin1String("code")).toString();
                EXPECT_TRUE(menuCodes.contains(pilotCode)) << "pilot opens " << pilotCode.toStdString();
                offered.insert(pilotCode);
            } else if (xml.name() == QLatin1String("icon")) {
                const QString name = xml.attributes().value(QLatin1String("filename")).toString();
                const QString picture = xml.readElementText();
                EXPECT_FALSE(name.isEmpty() || picture.isEmpty()) << "pilot " << pilotCode.toStdString();
                EXPECT_EQ(iconByName.value(name, picture), picture) << name.toStdString();
                iconByName.insert(name, picture);
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_FALSE(offered.isEmpty());

        const QList<QVariantList> programs =
            rows(QStringLiteral("SELECT menucode FROM xt_menu WHERE parent = :c AND menuismx = 1 AND menuishide <> 1"
                                " AND visible = 1 AND inActive <> 1"),
                 1, {{QStringLiteral(":c"), code}});
        for (const QVariantList& program : programs)
            EXPECT_TRUE(offered.contains(program.at(0).toString())) << program.at(0).toString().toStdString();
    }
}

// The points exchange shows the points balance of the member's partner in the current period on
// the account of its program's option glcode_jf; the demonstration member must have points there,
// posted as an audit posts them.
TEST_P(DemoDataTest, TheDemoMemberHasPointsAsAuditedLedgerRows)
{
    const QString options = scalar(QStringLiteral("SELECT progCommandLine FROM xt_objects WHERE ProgID = 200062")).toString();
    const QString account = QRegularExpression(QStringLiteral("glcode_jf=(\\w+)")).match(options).captured(1);
    ASSERT_FALSE(account.isEmpty()) << options.toStdString();
    const int period =
        scalar(QStringLiteral("SELECT item_value FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'period'"))
            .toInt();
    const QVariant partner = scalar(QStringLiteral("SELECT 往来ID FROM pdmhy WHERE inactive = 1"));
    ASSERT_FALSE(partner.isNull());
    auto points = [&] {
        return scalar(QStringLiteral("SELECT SUM(me) FROM gl_accass WHERE iperiod = :p AND icus_id = :u AND ccode = :c"),
                      {{QStringLiteral(":p"), period}, {QStringLiteral(":u"), partner}, {QStringLiteral(":c"), account}})
            .toDouble();
    };
    EXPECT_GT(points(), 0);

    // Each balance is what the audited rows of its period, account and partner add up to.
    const QList<QVariantList> balances =
        rows(QStringLiteral("SELECT iperiod, ccode, icus_id, mb, md, mc, me FROM gl_accass"), 7);
    ASSERT_FALSE(balances.isEmpty());
    for (const QVariantList& b : balances) {
        SCOPED_TRACE(b.at(1).toString().toStdString());
        const QList<QVariantList> sums =
            rows(QStringLiteral("SELECT SUM(md), SUM(mc) FROM gl_accvouch WHERE ibook = 1 AND iperiod = :p AND ccode = :c"
                                " AND icus_id = :u"),
                 2, {{QStringLiteral(":p"), b.at(0)}, {QStringLiteral(":c"), b.at(1)}, {QStringLiteral(":u"), b.at(2)}});
        EXPECT_DOUBLE_EQ(sums.at(0).at(0).toDouble(), b.at(4).toDouble());
        EXPECT_DOUBLE_EQ(sums.at(0).at(1).toDouble(), b.at(5).toDouble());
        EXPECT_DOUBLE_EQ(b.at(3).toDouble() + b.at(4).toDouble() - b.at(5).toDouble(), b.at(6).toDouble());
    }
    // The points rows name their member; a settlement's collection rows name the member only when
    // the customer has one, as its posting writes them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ibook = 1 AND (cbook = '' OR dbook_date IS NULL"
                                    " OR dbill_date IS NULL OR (iperson_id = 0 AND ccode = :c))"),
                     {{QStringLiteral(":c"), account}})
                  .toInt(),
              0);

    // Taking the audit back through the ledger leaves no points: the balance was the rows' own.
    Voucher voucher;
    for (const QVariantList& row : rows(QStringLiteral("SELECT i_id FROM gl_accvouch WHERE ibook = 1"), 1))
        ASSERT_TRUE(voucher.UnCheck(db(), row.at(0).toLongLong())) << voucher.lastError().toStdString();
    EXPECT_DOUBLE_EQ(points(), 0);
}

// The demonstration's shop has one name: the list of the sets shows the shop its documents print.
TEST_P(DemoDataTest, TheShopIsListedAsItsDocumentsPrintIt)
{
    Letterhead printed;
    Letterhead listed;
    QString error;
    ASSERT_TRUE(Letterhead::read(db(), &printed, &error)) << error.toStdString();
    ASSERT_TRUE(Letterhead::registered(db(), QStringLiteral("001"), &listed, &error)) << error.toStdString();
    EXPECT_EQ(printed.company, QStringLiteral("安顺汽车维修服务中心"));
    EXPECT_EQ(printed.address, QStringLiteral("杭州市西湖区文三路 88 号"));
    EXPECT_EQ(printed.phone, QStringLiteral("0571-88886666"));
    EXPECT_TRUE(listed == printed) << listed.company.toStdString();
}

// A set made before the audit wrote what a settlement owes is brought along by the upgrade: an
// audited settlement with nothing collected owes its whole amount, and nothing else changes.
TEST_P(DemoDataTest, AnUpgradeMakesSettlementsAuditedEarlierOweTheirWholeAmount)
{
    // As an older build left them: audited, nothing collected, nothing owed; one of them collected.
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxjs SET 折后费用 = 0 WHERE 结算单号 IN ('JS202503070002', 'JS202503020001')"))
                  .Execute(),
              2);
    ASSERT_GE(db().Command(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '078'")).Execute(), 1);
    const QVariantList collectedBefore =
        rows(QStringLiteral("SELECT 折后费用, 收款合计 FROM qxjs WHERE 结算单号 = 'JS202503080001'"), 2).value(0);

    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();

    auto owed = [&](const char* number) {
        return scalar(QStringLiteral("SELECT 折后费用 FROM qxjs WHERE 结算单号 = :n"), {{QStringLiteral(":n"), QString::fromUtf8(number)}})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(owed("JS202503070002"), 440);
    EXPECT_DOUBLE_EQ(owed("JS202503020001"), 0);  // not audited: owes nothing yet
    EXPECT_EQ(rows(QStringLiteral("SELECT 折后费用, 收款合计 FROM qxjs WHERE 结算单号 = 'JS202503080001'"), 2).value(0),
              collectedBefore);
}

// The product card proposes the code after the highest one of the category it adds to; saving
// refuses a code that any product of any kind holds, and so does the database.
TEST_P(DemoDataTest, TheCodeProposedForANewProductIsFree)
{
    int offered = 0;
    for (const QVariantList& category : rows(QStringLiteral("SELECT 类别ID, 类别名称 FROM pdmcplb ORDER BY 类别ID"), 2)) {
        const QString highest = scalar(QStringLiteral("SELECT MAX(物品编码) FROM pdmcpml WHERE 产品类别ID = :c"),
                                       {{QStringLiteral(":c"), category.at(0)}})
                                    .toString();
        if (highest.isEmpty())
            continue;
        ++offered;
        const QString next = NextCode(highest);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 物品编码 = :c"), {{QStringLiteral(":c"), next}})
                      .toInt(),
                  0)
            << category.at(1).toString().toStdString() << " is offered " << next.toStdString() << ", which is taken";
    }
    EXPECT_GE(offered, 6);

    const QString duplicate = QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称) VALUES (999, 3, 'FD001', '同码项目')");
    EXPECT_LT(db().Command(duplicate).Execute(), 0) << "a second product took the code FD001";
}

// The category tree and the product picker build their nodes from the codes under the scheme of
// setting cpbm: every code must end at a level of the scheme, below a parent of the same kind,
// and products belong to leaf categories only.
TEST_P(DemoDataTest, TheCategoriesFormATreeUnderTheCodeScheme)
{
    const QString scheme =
        scalar(QStringLiteral("SELECT item_value FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'cpbm'"))
            .toString();
    ASSERT_FALSE(scheme.isEmpty());
    QHash<QString, QVariantList> byCode;
    const QList<QVariantList> categories =
        rows(QStringLiteral("SELECT 类别编码, 级次, 是否明细, 对应科目编号, 类别ID FROM pdmcplb ORDER BY 类别编码"), 5);
    for (const QVariantList& c : categories)
        byCode.insert(c.at(0).toString(), c);
    QSet<QString> kinds;
    for (const QVariantList& c : categories) {
        const QString code = c.at(0).toString();
        SCOPED_TRACE(code.toStdString());
        EXPECT_GT(CodeScheme::ValidLevel(code, scheme), 0);
        EXPECT_EQ(c.at(1).toInt(), CodeScheme::LevelCount(code, scheme));
        const QString parent = CodeScheme::ParentCode(code, scheme);
        if (!parent.isEmpty()) {
            ASSERT_TRUE(byCode.contains(parent)) << "no parent " << parent.toStdString();
            EXPECT_EQ(byCode.value(parent).at(2).toInt(), 0) << "the parent is marked a leaf";
            EXPECT_EQ(byCode.value(parent).at(3).toString(), c.at(3).toString()) << "a child of another kind";
        }
        const int products = scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品类别ID = :c AND 是否使用 = 1"),
                                    {{QStringLiteral(":c"), c.at(4)}})
                                 .toInt();
        if (c.at(2).toInt() == 0)
            EXPECT_EQ(products, 0) << "products in a category that has categories below it";
        else if (products > 0)
            kinds.insert(c.at(3).toString());
    }
    EXPECT_EQ(kinds, (QSet<QString>{QStringLiteral("5001"), QStringLiteral("5051"), QStringLiteral("5301")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmcpml WHERE 产品类别ID NOT IN (SELECT 类别ID FROM pdmcplb)")).toInt(), 0);
}

// A receipt names the account its payment was posted to by the name the chart of accounts gives
// it: every detail account has exactly one row of that name in the account list, and the
// categories' payables and receivables still name theirs.
TEST_P(DemoDataTest, EveryLedgerAccountIsNamedInTheAccountList)
{
    const QList<QVariantList> accounts = rows(QStringLiteral("SELECT ccode, ccode_name FROM gl_code WHERE bend <> 0"), 2);
    ASSERT_FALSE(accounts.isEmpty());
    for (const QVariantList& account : accounts) {
        SCOPED_TRACE(account.at(0).toString().toStdString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pdmkjkm WHERE 科目名称 = :name"), {{QStringLiteral(":name"), account.at(1)}})
                      .toInt(),
                  1);
    }
    const QList<QVariantList> named =
        rows(QStringLiteral("SELECT DISTINCT p.科目名称, r.科目名称 FROM pdmcplb c LEFT JOIN pdmkjkm p ON c.应付科目ID = p.科目ID"
                            " LEFT JOIN pdmkjkm r ON c.应收科目ID = r.科目ID WHERE c.对应科目编号 = '5051' AND c.应付科目ID <> 0"),
             2);
    ASSERT_FALSE(named.isEmpty());
    for (const QVariantList& row : named)
        EXPECT_EQ(row.at(0).toString(), QStringLiteral("应付账款"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 科目名称 FROM pdmkjkm WHERE 科目ID = (SELECT 应收科目ID FROM pdmcplb WHERE 类别编码 = '01')"))
                  .toString(),
              QStringLiteral("应收账款"));
    // The demonstration's receipts name the accounts their payments were posted to.
    EXPECT_EQ(rows(QStringLiteral("SELECT r.结算方式, p.科目名称 FROM qxjssk r LEFT JOIN pdmkjkm p ON r.收款科目ID = p.科目ID"
                                  " WHERE r.单据ID = 5 ORDER BY r.单据明细ID"),
                   2),
              (QList<QVariantList>{{QStringLiteral("现金付款"), QStringLiteral("库存现金")},
                                   {QStringLiteral("信用卡付款"), QStringLiteral("银行存款（信用卡）")}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxjssk WHERE 收款科目ID NOT IN (SELECT 科目ID FROM pdmkjkm)")).toInt(), 0);
}

// The lists colour their rows from the scheme stored under their program; a scheme that does not
// parse, or a rule without a colour the grid can take, would only show when a list loads.
TEST_P(DemoDataTest, TheStoredRowColourSchemesCanBeRead)
{
    const QList<QVariantList> schemes =
        rows(QStringLiteral("SELECT ProgID, data_source FROM xt_billattribute WHERE attribute = 'render' ORDER BY ProgID"), 2);
    ASSERT_FALSE(schemes.isEmpty());
    static const QRegularExpression colour(QStringLiteral("^(\\d+|\\d*(,\\d*){1,2})$"));
    for (const QVariantList& scheme : schemes) {
        SCOPED_TRACE(scheme.at(0).toString().toStdString());
        QXmlStreamReader xml(scheme.at(1).toString());
        int groups = 0;
        int rules = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("colorscheme")) {
                ++groups;
                EXPECT_FALSE(a.value(QLatin1String("title")).isEmpty());
            } else if (xml.name() == QLatin1String("color")) {
                ++rules;
                EXPECT_FALSE(a.value(QLatin1String("compare")).isEmpty());
                for (const char* name : {"value", "forevalue"}) {
                    const QString c = a.value(QLatin1String(name)).toString();
                    EXPECT_TRUE(c.isEmpty() || colour.match(c).hasMatch()) << name << "=" << c.toStdString();
                }
                EXPECT_FALSE(a.value(QLatin1String("value")).isEmpty() && a.value(QLatin1String("forevalue")).isEmpty());
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(groups, 0);
        EXPECT_GT(rules, 0);
    }
}

GD_INSTANTIATE_DB_TEST(DemoDataTest);
