#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

#include "AccountSetFixture.h"
#include "AmountText.h"
#include "AppInfo.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

// The demonstration account set (repair orders 1 filled, 2 audited and dispatched to two employees,
// 3 settled, 4 voided, 5 audited and not dispatched) with one more audited order, 10 (WX202503090001, 浙A12345), whose repair
// items are two lines of the same item (BY001: 50 and 30 at 10%) and one of another (JX002: 100 at
// 15%), with a part line beside them; a third employee; the work date 2025-03-10.
class DispatchFixture : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    static constexpr int DispatchProgram = 500042;
    static constexpr int ListProgram = 500041;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(QDate(2025, 3, 10));
        system().AppInfo()->setAppPath(programFolder().path());
        for (const char* sql : {
                 "INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 送修日期, 维修类型)"
                 " VALUES (10, 500005, 2, '已审核', '02', 'WX202503090001', 1, 1, '2025-03-09 09:00:00', '保养')",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                 " VALUES (101, 10, 0, 1, 1, 50, 50, 100, 50, '维修')",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                 " VALUES (102, 10, 0, 4, 1, 100, 100, 100, 100, '维修')",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                 " VALUES (103, 10, 0, 1, 1, 30, 30, 100, 30, '维修')",
                 "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                 " VALUES (104, 10, 1, 11, 2, 45, 90, 100, 90, '维修')",
                 "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (3, 'E003', '钱多多')",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // An amount as the forms write it, whichever backend stored it.
    static QString amount(const QVariant& value) { return AmountText::text(AmountText::unitsOf(value.toString())); }

    // Every row of a statement, its fields joined by "|"; amounts in the fields named are
    // normalised.
    QStringList rows(const QString& sql, const QList<int>& amounts = {})
    {
        QStringList list;
        Recordset rs = db().Command(sql).Recordset();
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << (amounts.contains(i) ? amount(rs.Fields(i)) : rs.Fields(i).toString());
            list << fields.join(QLatin1Char('|'));
        }
        return list;
    }

    QStringList events(const QByteArray& name) const { return host.joined(name); }

    ScriptedDialogs dialogs;
    RecordingHost host;
};
