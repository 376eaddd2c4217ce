#pragma once

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "Database.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "jqTxt_S.h"

#include <QLineEdit>
#include <QTest>

// Types into a box as a user would, so that the box judges the text when it is left.
inline void typeInto(jqTxt_S* box, const QString& text)
{
    box->editor()->selectAll();
    box->editor()->del();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box->editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// An account set with a signed-in administrator, three partners and their member cards:
// 88000001 (partner 1, usable), 88000002 (partner 2, usable) and 88000009 (partner 3, cancelled).
class MemberFixture : public AccountSetFixture
{
protected:
    static constexpr int LevelProgram = 200060;
    static constexpr int TopUpProgram = 200061;
    static constexpr int ExchangeProgram = 200062;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (%1, 2, 'C00%1', '客户%1')")
                                 .arg(i)));
        }
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, inactive) VALUES "
                                        "(11, 1, 'HY1', '张伟', 0, '88000001', 1), (12, 2, 'HY2', '李娜', 0, '88000002', 1), "
                                        "(13, 3, 'HY3', '王强', 0, '88000009', 0)")));
    }

    int period() { return system().ModuleInfo(QStringLiteral("system")).CurrentPeriod(); }

    static void type(jqTxt_S* box, const QString& text) { typeInto(box, text); }

    QVariant scalar(const QString& sql)
    {
        const QVariant value = db().Command(sql).Scalar();
        EXPECT_TRUE(db().Errors().isEmpty()) << db().Errors().Description().toStdString();
        return value;
    }
    double number(const QString& sql) { return scalar(sql).toDouble(); }
};
