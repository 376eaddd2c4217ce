/*
 * Prepares a database in which the claim list has both lines to show and lines to hide, and lets
 * tests work the list through real mouse clicks. SetUp signs in, registers the form, picker and
 * auditor factories and then writes the rows; loadedList builds the list on top of that. The click
 * helpers and list() work on the list loadedList made last, so it must be called first, whereas
 * the grid readers take any grid. Tests that host the form in an editor use the same data without
 * calling loadedList.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "ListGridView.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "SP_Add.h"
#include "SP_S.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "VSFlexGrid.h"
#include "clsSP.h"

// The demonstration account set: its collected settlement 1 (WX202503050001, 浙A88001 of
// 城东物流有限公司) with two lines of kind 索赔, 9001 awaiting its claim and 9002 claimed by the
// saved claim 1 (SP202503100001, 华南汽配有限公司, 320). Beside them:
//   - settlement 9110 of another settlement program, audited, brought in on 2025-03-01 (浙A67890
//     of 李娜): 9111 (索赔, FD001 ×2) and 9114 (索赔, of kind 3) are pending; 9112 (维修) and 9113
//     (索赔, already claimed) are not;
//   - settlement 9100, not audited: its 索赔 line 9101 is not pending;
//   - claim 9200, audited on 2025-03-12.
// The work date is 2025-03-10 in the current period 202503 (closed up to 202502, closing day 31);
// the claim list and entry, the supplier picker and the claim auditor are served by the registry.
class ClaimListFixture : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    static constexpr int ListProgram = 500059;
    static constexpr int ClaimProgram = 500058;
    static constexpr qint64 DemoClaim = 1;
    static constexpr qint64 AuditedClaim = 9200;

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before the database is used.
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(QDate(2025, 3, 10));
        system().AppInfo()->setAppPath(programFolder().path());
        const TestPickerKind partners = TestPickers::partners();
        // The picker kind is captured by value because the factory is called after SetUp has
        // returned.
        ClassRegistry::instance().add(QStringLiteral("claimlist.pdmwldw"),
                                      [partners](QObject*) -> QObject* { return new TestPicker(partners); });
        // The id must equal the progClsID written to xt_objects or xt_pickers below, and it must
        // be in the list TearDown unregisters.
        ClassRegistry::instance().add(QStringLiteral("claimlist.SP_S"), [](QObject* parent) -> QObject* {
            return new SP_S(qobject_cast<QWidget*>(parent));
        });
        ClassRegistry::instance().add(QStringLiteral("claimlist.SP_Add"), [](QObject* parent) -> QObject* {
            return new SP_Add(qobject_cast<QWidget*>(parent));
        });
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsSP"),
                                      [](QObject* parent) -> QObject* { return new clsSP(parent); });
        // The order matters: the two claim updates have no WHERE clause and set every claim
        // present to period 202503, the first also dating them 2025-03-10. Claim 9200 is inserted
        // after them and so keeps its own date, 2025-03-12, which puts it ahead of claim 1 in the
        // claim view. Settlements 9100 and 9110 differ in smark and sign, the marks of an
        // unaudited and an audited one.
        const QStringList statements{
            "UPDATE xt_pickers SET progClsID = 'claimlist.pdmwldw' WHERE pickername = 'pdmwldw'",
            "UPDATE xt_objects SET progClsID = 'claimlist.SP_S' WHERE ProgID = 500059",
            "UPDATE xt_objects SET progClsID = 'claimlist.SP_Add' WHERE ProgID = 500058",
            "UPDATE xt_accinformation SET item_value = '202503' WHERE system_code = 'system' AND item_code = 'period'",
            "UPDATE xt_accinformation SET item_value = '202502' WHERE system_code = 'system' AND item_code = 'jzperiod'",
            "UPDATE xt_accinformation SET item_value = '31' WHERE system_code = 'system' AND item_code = 'jzdate'",
            "UPDATE qxsp SET 会计期间 = 202503, 单据日期 = '2025-03-10 00:00:00'",
            "UPDATE qxspmx SET 会计期间 = 202503",
            "INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号, 车牌ID, 客户ID, 送修日期) VALUES"
            " (9100, 500013, '01', 0, 'JS9100', 'WX9100', 1, 1, '2025-03-02 09:00:00')",
            "INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号, 车牌ID, 客户ID, 送修日期) VALUES"
            " (9110, 500099, '02', 1, 'JS9110', 'WX9110', 2, 2, '2025-03-01 09:00:00')",
            line(9101, 9100, 1, 11, "索赔", 0),
            line(9111, 9110, 1, 11, "索赔", 0),
            line(9112, 9110, 1, 13, "维修", 0),
            line(9113, 9110, 1, 14, "索赔", 1),
            line(9114, 9110, 3, 17, "索赔", 0),
            "INSERT INTO qxsp (单据ID, progid, sign, status, smark, 单据编号, 单据日期, 供应商ID, 制单人, 制单日期, 审核人,"
            " 审核日期, 会计期间, 总金额) VALUES (9200, 500058, 0, '已审核', '02', 'SP9200', '2025-03-12 00:00:00', 12,"
            " 'admin', '2025-03-12 00:00:00', 'admin', '2025-03-12 00:00:00', 202503, 45)",
        };
        // Stops at the first statement that fails and prints it, since later rows build on earlier
        // ones.
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    void TearDown() override
    {
        // The list goes first, while the account set it was initialised with still exists; the
        // base class is torn down last. The registry is a single shared instance, so factories
        // left in it would reach into the next test.
        m_list.reset();
        for (const char* id : {"claimlist.pdmwldw", "claimlist.SP_S", "claimlist.SP_Add", "repairaudit.clsSP"})
            ClassRegistry::instance().unregister(QString::fromLatin1(id));
        AccountSetFixture::TearDown();
    }

    // Quantity, price and amounts are the same for each line, 2 × 45 = 90, so that lines differ
    // only in what the pending view selects, labels and sorts by. For example, line(9114, 9110, 3,
    // 17, "索赔", 0) is an unclaimed line of kind 3 under settlement 9110.
    static QString line(qint64 id, qint64 settlement, int kind, qint64 product, const char* nature, int claimed)
    {
        return QStringLiteral("INSERT INTO qxjsmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 实际金额, 性质, 是否索赔)"
                              " VALUES (%1, %2, %3, %4, 2, 45, 90, 90, '%5', %6)")
            .arg(id)
            .arg(settlement)
            .arg(kind)
            .arg(product)
            .arg(QString::fromUtf8(nature))
            .arg(claimed);
    }

    // Opened and loaded as the editor does it: Init, the first Refresh, then the form state.
    SP_S& loadedList()
    {
        // Replaces the list of an earlier call, so a reference returned before is dangling
        // afterwards; tests that loop over cases take a new one each time.
        m_list = std::make_unique<SP_S>();
        host.clear();
        // Watched before Init, so that signals sent during loading are seen as well.
        host.watch(m_list.get());
        m_list->resize(1100, 700);
        m_list->show();
        EXPECT_TRUE(m_list->Init(&system(), ListProgram, 0));
        EXPECT_FALSE(m_list->Refresh()) << "the first refresh waits for the layout";
        // Only the heading rows stand at this point; the data arrives with DoGetFormStatus below.
        EXPECT_EQ(m_list->pendingGrid()->Rows(), m_list->pendingGrid()->FixedRows());
        m_list->DoGetFormStatus();
        return *m_list;
    }

    // Dereferences a null pointer until loadedList has run.
    SP_S& list() { return *m_list; }

    // The row of the grid whose cell in `col` holds the id; -1 for none.
    static int rowOf(VSFlexGrid* grid, int col, qint64 id)
    {
        // Starting at FixedRows skips the headings. The comparison is on the cell's text, so
        // hidden id columns work too, and the first match wins.
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, col) == QString::number(id))
                return row;
        }
        return -1;
    }

    // The ids of a grid's rows, in their order.
    static QList<qint64> ids(VSFlexGrid* grid, int col)
    {
        QList<qint64> shown;
        // Text that is not a number comes out as 0.
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            shown << grid->TextMatrix(row, col).toLongLong();
        return shown;
    }

    // Some columns of one row, joined by "|".
    static QString cells(VSFlexGrid* grid, int row, std::initializer_list<int> cols)
    {
        QStringList texts;
        for (int col : cols)
            texts << grid->TextMatrix(row, col);
        return texts.join(QLatin1Char('|'));
    }

    static void clickCell(VSFlexGrid* grid, int row, int col)
    {
        auto* view = grid->findChild<ListGridView*>();
        ASSERT_NE(view, nullptr);
        // Scrolls the cell into view before its rectangle is asked for; the click needs a position
        // inside the viewport, and an empty rectangle fails the test.
        grid->ShowCell(row, col);
        const QRect cell = view->cellRect(row, col);
        ASSERT_FALSE(cell.isEmpty()) << row << "," << col;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // A click toggles: ticking 9002, 9001, 9111 and then 9001 again leaves 9111 and 9002 ticked.
    void tick(qint64 line)
    {
        const int row = rowOf(list().pendingGrid(), SP_S::PendLine, line);
        ASSERT_GE(row, 0) << line;
        clickCell(list().pendingGrid(), row, SP_S::PendTick);
    }

    void press(const char* key)
    {
        NavToolbarButton* button = list().toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button) << key;
        // The state is tested first because a click on a hidden or disabled button would do
        // nothing, and the test would fail later for a less obvious reason.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Clicks the option itself instead of calling showView, so the connection between the two is
    // exercised as well.
    void choose(int view)
    {
        auto* option = list().findChild<QRadioButton*>(QStringLiteral("OptPlan(%1)").arg(view));
        ASSERT_TRUE(option);
        QTest::mouseClick(option, Qt::LeftButton);
    }

    // Moves the current row without a click and does not switch views; call choose(1) first if
    // GetID is to name this claim.
    void selectClaim(qint64 id)
    {
        const int row = rowOf(list().claimGrid(), SP_S::ClaimId, id);
        ASSERT_GE(row, 0) << id;
        list().claimGrid()->setRow(row);
    }

    // A null or missing value converts to 0 in number() and to an empty string in text(), so
    // neither tells it from a stored 0 or empty text.
    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    QString text(const QString& sql) { return scalar(sql).toString(); }

    ScriptedDialogs dialogs;
    RecordingHost host;

private:
    // Declared after the host and the dialogs, so it is destroyed before them even if TearDown has
    // not released it.
    std::unique_ptr<SP_S> m_list;
};
