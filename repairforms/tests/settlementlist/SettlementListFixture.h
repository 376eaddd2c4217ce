/*
 * Prepares a database with a handful of settlements and receipts and lets tests drive the
 * settlement list against it. SetUp signs in, registers a form class and inserts the rows; a test
 * then calls loadedList, which builds the list that the reading and clicking helpers work on.
 * Those helpers go through the list held by the fixture, so loadedList has to run before them. A
 * derived test may hold a list of its own instead and use just the data. TearDown takes everything
 * down in the reverse order.
 */
#pragma once

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "Js_S.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>

// Settlements of the settlement program 500013 of customer 7, dated in the current period
// 202412, newest first in the list as 304, 303, 302, 301, and one of another program (305) that
// the list never shows:
//   301 填单 (smark 01), 粤A1001 轿车;
//   302 audited, nothing collected (sign 1): 折后费用 300;
//   303 audited and partly collected (sign 5): 折后费用 100, 代金券 10, 收款合计 60, 扣款合计 5,
//       with two receipts;
//   304 audited and collected in full (sign 9).
// The settlement program opens a form that the class registry serves.
class SettlementListFixture : public AccountSetFixture
{
protected:
    // SetUp adds this program to xt_objects when it is absent; loadedList passes it to Init.
    static constexpr int ListProgram = 500014;
    static constexpr int SettlementProgram = 500013;

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns just from that call, so it is checked here
        // before anything uses the database.
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // The id must match the progClsID given to program 500013 below. A bare QObject is enough
        // for the registry to create something.
        ClassRegistry::instance().add(QStringLiteral("jslisttest.Form"), [](QObject* parent) { return new QObject(parent); });
        // The statements run from top to bottom. The receipts of 303 add up to its settlement: 40
        // + 20 is the 收款合计 of 60, and 5 + 0 the 扣款合计 of 5.
        const QStringList statements{
            "UPDATE xt_accinformation SET item_value = '202412' WHERE system_code = 'system' AND item_code = 'period'",
            "INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) SELECT 500014, 105, '维修结算单', ''"
            " WHERE NOT EXISTS (SELECT 1 FROM xt_objects WHERE ProgID = 500014)",
            "UPDATE xt_objects SET progClsID = 'jslisttest.Form' WHERE ProgID = 500013",
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (7, 'K07', '张三')",
            "INSERT INTO pdmcar (ID, 车牌号, 车名, 车型, 车架号, 往来ID) VALUES (1, '粤A1001', '轿车', 'A型', 'VIN1', 7)",
            settlement(301, "01", "填单", 0, 300, 0, 0, 0),
            settlement(302, "02", "已审核", 1, 300, 0, 0, 0),
            settlement(303, "02", "已结算", 5, 100, 10, 60, 5),
            settlement(304, "02", "已收款", 9, 300, 0, 300, 0),
            "INSERT INTO qxjs (单据ID, progid, 结算单号, smark, status) VALUES (305, 500099, 'QT305', '01', '填单')",
            "INSERT INTO pdmkjkm (科目ID, 科目名称) VALUES (91, '现金')",
            "INSERT INTO qxjssk (单据明细ID, 单据ID, status, 收款日期, 收款人, 结算方式, 收款科目ID, 收款金额, 扣款金额, 制单人)"
            " VALUES (2, 303, '已审核', '2024-12-11 00:00:00', '王五', '现金', 91, 40, 5, 'admin')",
            "INSERT INTO qxjssk (单据明细ID, 单据ID, status, 收款日期, 收款人, 结算方式, 收款科目ID, 收款金额, 扣款金额, 制单人)"
            " VALUES (1, 303, '已审核', '2024-12-10 00:00:00', '王五', '现金', 91, 20, 0, 'admin')",
        };
        // The first statement that fails ends SetUp, and its text shows which one it was.
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    void TearDown() override
    {
        // The list goes first, while the session and the database it was opened on still exist.
        m_list.reset();
        ClassRegistry::instance().unregister(QStringLiteral("jslisttest.Form"));
        AccountSetFixture::TearDown();
    }

    // Builds the INSERT for one settlement of customer 7 and car 1; dates, fees before discount
    // and contact data are the same for each call.
    static QString settlement(int id, const char* mark, const char* status, int sign, int due, int voucher, int received,
                              int allowed)
    {
        // The id fills each %1, so 303 gives JS303 and WX303. The status is converted from UTF-8
        // because it holds Chinese text, while the mark is plain digits.
        return QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, 结算日期, 维修单号, 送修日期, smark, status, sign, 车牌ID,"
                              " 客户ID, 维修类型, 送修人, 联系电话, 公里数, 制单人, 审核人, 项目费用, 配件费用, 费用合计, 折后费用, 代金券,"
                              " 收款合计, 扣款合计) VALUES (%1, 500013, 'JS%1', '2024-12-10 00:00:00', 'WX%1', '2024-12-09 00:00:00',"
                              " '%2', '%3', %4, 1, 7, '保养', '王五', '13800000000', '12000', 'admin', 'admin', 100, 200, 300,"
                              " %5, %6, %7, %8)")
            .arg(id)
            .arg(QLatin1String(mark), QString::fromUtf8(status))
            .arg(sign)
            .arg(due)
            .arg(voucher)
            .arg(received)
            .arg(allowed);
    }

    // Opened and loaded as the editor does it: Init, the first Refresh, then the form state.
    Js_S& loadedList()
    {
        // A second call replaces the list, so references from an earlier call must not be used any
        // more.
        m_list = std::make_unique<Js_S>();
        m_list->resize(1200, 700);
        m_list->show();
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that has a
        // result.
        EXPECT_TRUE(m_list->Init(&system(), ListProgram, 0));
        m_list->Refresh();
        m_list->DoGetFormStatus();
        return *m_list;
    }

    Js_S& list() { return *m_list; }
    VSFlexGrid* grid() { return m_list->grid(); }

    int rowOf(const QString& id)
    {
        // Starts below the title rows, so a heading can never match; an id not in the list gives
        // -1.
        for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row) {
            if (grid()->TextMatrix(row, Js_S::ColId) == id)
                return row;
        }
        return -1;
    }

    void selectRow(const QString& id)
    {
        // The assertion stops a missing id before -1 reaches setRow. It leaves this helper alone,
        // and the calling test runs on.
        const int row = rowOf(id);
        ASSERT_GE(row, 0) << id.toStdString();
        grid()->setRow(row);
    }

    // The cells of a row from column `from` to `to`, "|" between them.
    QString cells(int row, int from, int to)
    {
        QStringList texts;
        for (int col = from; col <= to; ++col)
            texts << grid()->TextMatrix(row, col);
        return texts.join(QLatin1Char('|'));
    }

    // "id:单据状态" of every row in the list's order.
    QStringList rows()
    {
        QStringList shown;
        for (int row = grid()->FixedRows(); row < grid()->Rows(); ++row)
            shown << grid()->TextMatrix(row, Js_S::ColId) + QLatin1Char(':') + grid()->TextMatrix(row, Js_S::ColStatus);
        return shown;
    }

    void click(const char* key)
    {
        // The button must exist and be visible before the click, so an action the list does not
        // offer fails the test.
        NavToolbarButton* button = m_list->toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button) << key;
        ASSERT_TRUE(button->isVisible()) << key << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVariant field(qint64 id, const char* column)
    {
        // The column name goes into the text, since a placeholder can stand for a value but not
        // for a name; the id is bound.
        return db().Command(QStringLiteral("SELECT %1 FROM qxjs WHERE 单据ID = :id").arg(QString::fromUtf8(column)))
            .bind(QStringLiteral(":id"), id)
            .Scalar();
    }

private:
    std::unique_ptr<Js_S> m_list;
};
