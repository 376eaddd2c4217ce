#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "ClassRegistry.h"
#include "SqlCommand.h"
#include "clsHF.h"

// The visit auditor, a work date of 2025-04-10 and the visits of one repair order (浙A50001 of
// 周涛), each in a state the follow-up forms tell apart:
//   101 pending: nothing recorded;
//   102 visited: recorded as done, a next visit wanted on 2025-05-01 by 售后部, not yet audited;
//   103 refused: recorded as refused, not yet audited;
//   104 audited as visited, its next visit planned as 105;
//   105 planned by the audit of 104, not yet visited.
// All of the visit program 500032 and of the settlement 70 (JS070).
class FollowUpFixture : public AccountSetFixture
{
protected:
    static constexpr int VisitProgram = 500032;
    static constexpr int ListProgram = 500031;
    static QDate workDate() { return QDate(2025, 4, 10); }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
        ClassRegistry::instance().add(QStringLiteral("repairaudit.clsHF"),
                                      [](QObject* parent) -> QObject* { return new clsHF(parent); });
        const QStringList statements{
            "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (7, '客服部')",
            "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (8, '售后部')",
            "INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (30, 'K30', '周涛')",
            "INSERT INTO pdmcar (ID, 车牌号, 车架号, 往来ID) VALUES (30, '浙A50001', 'VIN30', 30)",
            "INSERT INTO qxdj (单据ID, progid, 维修单号, smark, status, 车牌ID, 客户ID, 维修类型, 送修人, 联系电话, 送修日期)"
            " VALUES (60, 500005, 'WX060', '02', '已结算', 30, 30, '机修', '周涛', '13700000030', '2025-03-20 09:00:00')",
            "INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号, 车牌ID, 客户ID, 汽修ID)"
            " VALUES (70, 500013, '02', 1, 'JS070', 'WX060', 30, 30, 60)",
        };
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
        insertVisits();
    }

    void TearDown() override
    {
        ClassRegistry::instance().unregister(QStringLiteral("repairaudit.clsHF"));
        AccountSetFixture::TearDown();
    }

    // The five visits afresh, as the comment above says.
    void insertVisits()
    {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxhf")));
        const QStringList visits{
            visit(101, "01", 0, "未回访", "0, 0, 0, '1900-01-01 00:00:00', 0, 0"),
            visit(102, "01", 0, "未回访", "1, 0, 1, '2025-05-01 00:00:00', 8, 0"),
            visit(103, "01", 0, "未回访", "0, 1, 0, '1900-01-01 00:00:00', 0, 0"),
            visit(104, "02", 32, "已回访", "1, 0, 1, '2025-04-20 00:00:00', 7, 105"),
            visit(105, "01", 0, "未回访", "0, 0, 0, '1900-01-01 00:00:00', 0, 0"),
        };
        for (const QString& sql : visits)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    static QString visit(int id, const char* mark, int sign, const char* status, const char* outcome)
    {
        return QStringLiteral("INSERT INTO qxhf (回访ID, progid, smark, sign, status, 回访编号, 结算ID, 汽修ID, 结算日期,"
                              " 计划回访日期, 联系状态, 拜访主题, 部门ID, 是否回访完成, 是否拒绝回访, 是否需下次回访, 下次回访日期,"
                              " 下次回访部门ID, 下次回访ID, 制单人) VALUES (%1, 500032, '%2', %3, '%4', '0000%1', 70, 60,"
                              " '2025-03-21 16:00:00', '2025-03-28 00:00:00', '未联系', '满意度回访', 7, %5, 'someone')")
            .arg(id)
            .arg(QLatin1String(mark))
            .arg(sign)
            .arg(QString::fromUtf8(status), QLatin1String(outcome));
    }

    QVariant scalar(const QString& sql) { return db().Command(sql).Scalar(); }
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    QString text(const QString& sql) { return scalar(sql).toString().trimmed(); }
    // "smark/sign/status" of a visit; "gone" when it is not there.
    QString state(qint64 id)
    {
        const Recordset rs = db().Command(QStringLiteral("SELECT smark, sign, status FROM qxhf WHERE 回访ID = :id"))
                                 .bind(QStringLiteral("id"), id)
                                 .Recordset();
        if (rs.Eof())
            return QStringLiteral("gone");
        return QStringLiteral("%1/%2/%3")
            .arg(rs.Fields(0).toString().trimmed())
            .arg(rs.Fields(1).toLongLong())
            .arg(rs.Fields(2).toString().trimmed());
    }
};
