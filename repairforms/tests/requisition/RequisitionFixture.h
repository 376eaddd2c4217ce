/*
 * Prepares a signed-in account set with one repair order and gives the requisition tests their
 * tools. SetUp registers the auditors and the product picker by name, fixes the periods and
 * inserts the order; TearDown takes the registrations back. A test then opens a requisition or a
 * return with open(), which keeps the form in a member that box(), grid() and cell() read, so
 * these need an open() before them. storedRequisition() and audit() work on the database without a
 * form, and text() and amount() read back what was stored.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "AuditRun.h"
#include "ClassRegistry.h"
#include "LlT_S.h"
#include "Ll_S.h"
#include "Money.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "ValueConverter.h"
#include "clsJxcDj.h"
#include "clsLlTToQx.h"
#include "clsLlToQx.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// The demonstration account set in the current period 202503 (closed up to 202502, closing day
// 25, work date 2025-03-10), a repair order 900 (audited) with two part lines, 9001 (FD001 机油滤清器,
// 3 wanted, 1 drawn) and 9002 (DP001 前刹车片, fully drawn), and an item line; the product picker
// served by TestPicker, the stock auditors by the real classes.
class RequisitionFixture : public AccountSetFixture
{
protected:
    static constexpr int Requisition = 500012;
    static constexpr int Return = 500016;
    // Lies in the current period 202503 and before the closing day 25.
    static QDate workDate() { return QDate(2025, 3, 10); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so the failure has to be
        // asked for here before anything is built on it.
        if (HasFatalFailure())
            return;
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsJxcDj"),
                                      [](QObject* parent) -> QObject* { return new clsJxcDj(parent); });
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsLlToQx"),
                                      [](QObject* parent) -> QObject* { return new clsLlToQx(parent); });
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsLlTToQx"),
                                      [](QObject* parent) -> QObject* { return new clsLlTToQx(parent); });
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        setSetting(QStringLiteral("period"), QStringLiteral("202503"));
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
        setSetting(QStringLiteral("jzperiod"), QStringLiteral("202502"));
        setSetting(QStringLiteral("jzdate"), QStringLiteral("25"));
        // Unlike TestPickers::products(), this query has no :kind, so a product is found by its
        // code whatever its category. The closing true makes the choice a collection, which lets a
        // test pick several products at once.
        const TestPickerKind products{QStringLiteral("SELECT * FROM vtpdmcpml WHERE 物品编码=:t"),
                                      QStringLiteral("l产品ID"),
                                      QStringLiteral("s物品编码"),
                                      {{"l产品ID", "产品ID"}, {"s物品编码", "物品编码"}, {"s物品名称", "物品名称"},
                                       {"s规格", "规格"}, {"n_s库存单位", "库存单位"}, {"s缺省货位", "缺省货位"},
                                       {"b是否需批次管理", "是否需批次管理"}},
                                      true};
        // The kind is captured by value because the factory is called long after this function's
        // local has gone.
        ClassRegistry::instance().add(QStringLiteral("lltests.pdmcpml"),
                                      [products](QObject*) -> QObject* { return new TestPicker(products); });
        // Directs the picker name pdmcpml to the class registered above; without it the form would
        // not get a TestPicker.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='lltests.pdmcpml' WHERE pickername='pdmcpml'")));
        for (const char* sql : {
                 "INSERT INTO qxdj (单据ID, progid, sign, smark, status, 维修单号, 车牌ID, 客户ID) VALUES"
                 " (900, 500005, 2, '02', '已审核', 'WX900', 1, 1)",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 已领用数, sign, 备注) VALUES"
                 " (9001, 900, 1, 11, 3, 45, 135, 1, 0, '左前'), (9002, 900, 1, 14, 2, 320, 640, 2, 16, ''),"
                 " (9003, 900, 0, 1, 1, 50, 50, 0, 0, '')",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    }

    void TearDown() override
    {
        // The form goes first, while the system and database of the base class still stand.
        form.reset();
        // The registry is one shared instance, so names left in it would outlast this test.
        for (const char* id : {"lltests.pdmcpml", "repairaudit.clsJxcDj", "repairaudit.clsLlToQx", "repairaudit.clsLlTToQx"})
            ClassRegistry::instance().unregister(QString::fromLatin1(id));
        AccountSetFixture::TearDown();
    }

    void setSetting(const QString& key, const QString& value)
    {
        // Only an existing setting can be changed: the update must hit exactly one row, and a
        // mistyped key fails here. The ASSERT ends this helper, not the test that called it.
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v WHERE system_code = 'system'"
                                              " AND item_code = :k"))
                      .bind(QStringLiteral("v"), value)
                      .bind(QStringLiteral("k"), key)
                      .Execute(),
                  1);
    }

    // The form as the editor opens it: the requisition with QXID and PL when given.
    LlForm& open(bool requisition, qint64 id = 0, qint64 order = 0, int pl = 0)
    {
        // Assigning the new form destroys the one opened before, so a reference from an earlier
        // open() is no longer valid.
        if (requisition)
            form = std::make_unique<Ll_S>();
        else
            form = std::make_unique<LlT_S>();
        // Cleared before watching, so the host holds nothing recorded from an earlier form.
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        // Zero means not given: the parameter is then left out rather than passed as 0.
        if (order > 0)
            collection.Add(QStringLiteral("QXID"), order);
        if (pl > 0)
            collection.Add(QStringLiteral("PL"), pl);
        form->setDesignParameters(&collection);
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function must
        // return a reference.
        EXPECT_TRUE(form->Init(&system(), requisition ? Requisition : Return, int(id)));
        form->Refresh();
        return *form;
    }

    jqTxt_S* box(int index) const { return form->box(index); }
    jqGrid* grid() const { return form->grid(); }
    QString cell(int row, int col) const { return grid()->CellValue(row, col).toString(); }

    QString text(const QString& sql) { return ValueConverter::ToText(db().Command(sql).Scalar()); }
    // Passing through Money gives a count or decimal column one spelling, so it can be compared
    // with a plain "2".
    QString amount(const QString& sql) { return Money::fromVariant(db().Command(sql).Scalar()).text(); }

    // Audits with the form left out, on header table jxcdj; the tests pass action 0 to approve.
    bool audit(int program, qint64 id, int action)
    {
        AuditRun run(&system());
        run.setHeader(QStringLiteral("jxcdj"), QStringLiteral("单据ID"));
        return run.run(program, int(id), action);
    }

    // A stored requisition of the order with one line of 9001.
    qint64 storedRequisition(qint64 id, const QString& number, const QString& date = QStringLiteral("2025-03-05"),
                             qint64 order = 900)
    {
        // The first arg fills %1, the pair fills %2 and %3 together, and the last fills %4. The
        // date may vary but the period stays 202503, which lets a test store a document whose date
        // lies outside it.
        EXPECT_TRUE(exec(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 本方经手人, 操作日期,"
                                        " 仓库填单, 填单日期, 币种ID, 会计期间, 系统, smark, 前置单据ID) VALUES (%1, 500012,"
                                        " '%2', 3, 1, '张师傅', '%3 00:00:00', 'admin', '%3 00:00:00', 1, 202503, '填单',"
                                        " '01', %4)")
                             .arg(id)
                             .arg(number, date)
                             .arg(order)));
        EXPECT_TRUE(exec(QStringLiteral("INSERT INTO jxcdjmx (单据明细ID, 单据ID, 仓库ID, 产品ID, 名称, 数量, 单价, 金额,"
                                        " 会计期间, 计划数量, 前置单据, 前置单据ID) VALUES (%1, %2, 3, 11, '机油滤清器', 2,"
                                        " 45, 90, 202503, 0, 500005, 9001)")
                             .arg(id * 10)
                             .arg(id)));
        return id;
    }

    // Members are destroyed in reverse order, so the form goes before the dialogs and the host
    // that watches it.
    RecordingHost host;
    ScriptedDialogs dialogs;
    std::unique_ptr<LlForm> form;
};
