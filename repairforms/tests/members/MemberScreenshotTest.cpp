/*
 * Fills the tables with two members, a car and two maintenance entries, then renders the member
 * list and the due report and saves each as a PNG. Both widgets are sized, initialised with their
 * program number, refreshed, shown and grabbed, in that order. The assertions cover loading and
 * saving only; what the pictures show is not compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "HY_S.h"
#include "ScriptedDialogs.h"
#include "vqAlert_By.h"

namespace {

// Pictures of the member list and the due report for a person to look at: written only when
// GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
class MemberScreenshotTest : public AccountSetFixture
{
};

TEST_P(MemberScreenshotTest, TheMemberListAndTheDueReport)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    // The file names are fixed, so a single database parameter writes them instead of each one
    // overwriting the last.
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    // Against this date the planned maintenance of 2025-03-10 is five days past and that of
    // 2025-03-28 is thirteen days ahead.
    system().AppInfo()->setLoginDate(QDate(2025, 3, 15));
    for (const char* sql : {
             "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码) VALUES (1, 2, 'C001', '张伟', '张伟', '13900000001')",
             "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码) VALUES (2, 2, 'C002', '李娜', '李娜', '13900000002')",
             "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (1, '01', '普通会员'), (2, '02', '金卡会员')",
             "INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, inactive, 手机号码, 入会时间, 退会时间, 备注) VALUES "
             "(1, 1, 'HY0001', '张伟', 2, '88000001', 1, '13900000001', '2024-03-01 00:00:00', '1900-01-01 00:00:00', ''), "
             "(2, 2, 'HY0002', '李娜', 1, '88000002', 0, '13900000002', '2024-06-01 00:00:00', '2025-03-01 00:00:00', '已退会')",
             "INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (1, '浙A12345', 1)",
             "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (1, 'BY001', '更换机油机滤', '小保养')",
             "INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 预计保养日期, sign) VALUES "
             "(1, 1, 1, '2024-09-10 00:00:00', '48600', '2025-03-10 00:00:00', 0), (2, 1, 1, '2025-03-10 00:00:00', '53600', '2025-03-28 10:00:00', 0)"})
        ASSERT_TRUE(exec(QString::fromUtf8(sql)));

    HY_S list;
    list.resize(1100, 500);
    ASSERT_TRUE(list.Init(&system(), 200063));
    // Ticked before Refresh so that the reload can take in 李娜, whose row has inactive 0 and a
    // leaving date.
    list.showCancelled()->setChecked(true);
    list.Refresh();
    list.show();
    // Delivers the pending show and layout events before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(list.grab().save(folder + QStringLiteral("/member-list.png")));

    vqAlert_By report;
    report.resize(1100, 400);
    ASSERT_TRUE(report.Init(&system(), 500033));
    ASSERT_TRUE(report.Refresh());
    report.show();
    QApplication::processEvents();
    EXPECT_TRUE(report.grab().save(folder + QStringLiteral("/due-report.png")));
}

GD_INSTANTIATE_DB_TEST(MemberScreenshotTest);

} // namespace
