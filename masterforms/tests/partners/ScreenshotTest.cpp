/*
 * Fills a test database with six customers of two types, opens the partner list and one partner
 * card on it, and saves a picture of each as a PNG. The few checks only make sure that the forms
 * load and the files are written; nothing judges how they look. The test skips itself on
 * PostgreSQL or when no folder is set.
 */
#include "PartnerFixture.h"

#include "CardDriver.h"
#include "VSFlexGrid.h"
#include "Wldw_S.h"
#include "cTreeView.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTreeWidget>

// Pictures of the partner list and card for a person to look at: written only when
// GARAGEDESK_SCREENSHOT_DIR names a folder (run under a real display server such as Xvfb).
class ScreenshotTest : public PartnerFixture
{
};

TEST_P(ScreenshotTest, PartnerListAndCard)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || isPg())
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
    addType(12, QStringLiteral("单位客户"), QStringLiteral("0102"), 2);
    exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
    const QStringList names{QStringLiteral("张伟"), QStringLiteral("李娜"), QStringLiteral("城东物流有限公司"),
                            QStringLiteral("王强"), QStringLiteral("新华出租车公司"), QStringLiteral("刘洋")};
    for (int i = 0; i < names.size(); ++i) {
        // Every third name gets type 12: i = 2 and i = 5, the third and sixth names. Codes are
        // padded to three digits, C001 to C006.
        addPartner(i + 1, i % 3 == 2 ? 12 : 11, QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0')), names.at(i));
        addVehicle(100 + i, i + 1, QStringLiteral("浙A%1").arg(10001 + i));
    }
    exec(QStringLiteral("UPDATE pdmwldw SET 地址='人民路' || 往来ID || '号', 联系人=公司名称"));

    Wldw_S list;
    list.setDesignParameters(nullptr);
    ASSERT_TRUE(list.Init(&system(), 200040, 0));
    ASSERT_TRUE(list.Refresh());
    list.tree()->expandAll();
    list.resize(980, 520);
    list.show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(list.grab().save(folder + QStringLiteral("/partner-list.png")));

    CardDriver d(system(), 2, 11, 200040, 1);
    ASSERT_TRUE(d.card->RecordTop());
    ASSERT_EQ(d.card->GetID(), 1);
    d.card->resize(660, 480);
    d.card->show();
    QApplication::processEvents();
    EXPECT_TRUE(d.card->grab().save(folder + QStringLiteral("/partner-card.png")));
}

GD_INSTANTIATE_DB_TEST(ScreenshotTest);
