#include "ClaimFormFixture.h"

#include <QDir>
#include <QPixmap>

// A picture of the claim entry for a person to look at: written only when
// GARAGEDESK_SCREENSHOT_DIR names a folder.
class SP_AddScreenshotTest : public ClaimFormFixture
{
};

TEST_P(SP_AddScreenshotTest, ANewClaimOfTwoSettlementLinesAgainstADemoSupplier)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    open(0, QStringLiteral("15,16"));
    show();
    type(SPBox::Supplier, supplierName());
    type(SPBox::Remark, QStringLiteral("刹车片质量问题"));
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/claim-new.png")));
    ASSERT_TRUE(form->FileSave());
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/claim-saved.png")));
}

GD_INSTANTIATE_DB_TEST(SP_AddScreenshotTest);
