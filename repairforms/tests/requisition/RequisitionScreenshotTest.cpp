/*
 * Fills a new requisition by a scanned code and by values put straight into its boxes, then saves
 * one picture before FileSave and one after it.
 */
#include "RequisitionFixture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

// A picture of the requisition for a person to look at: written only when GARAGEDESK_SCREENSHOT_DIR
// names a folder.
class RequisitionScreenshotTest : public RequisitionFixture
{
};

TEST_P(RequisitionScreenshotTest, ARequisitionDrawnForARepairOrder)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
    // The file names are fixed, so only the sqlite run draws them; a run on another database would
    // overwrite the same two pictures.
    if (folder.isEmpty() || GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "GARAGEDESK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    LlForm& f = open(true, 0, 900);
    f.resize(1200, 640);
    ASSERT_TRUE(f.FileNew());
    f.scanned(QStringLiteral("DP001 2"));
    box(LlBox::Warehouse)->setValue(3);
    box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
    box(LlBox::Department)->setValue(1);
    box(LlBox::Department)->setText(QStringLiteral("机修车间"));
    box(LlBox::Person)->setText(QStringLiteral("张师傅"));
    f.show();
    // Pending layout and paint events run here, so the grab shows the form as filled.
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(folder + QStringLiteral("/requisition-new.png")));
    ASSERT_TRUE(f.FileSave());
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(folder + QStringLiteral("/requisition-saved.png")));
}

GD_INSTANTIATE_DB_TEST(RequisitionScreenshotTest);
