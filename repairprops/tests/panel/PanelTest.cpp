#include "PanelFixture.h"

#include "LayoutFile.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqVSTabCtl.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

namespace {

// Orders 1 to 3 of vehicle 1 and order 12 of vehicle 2.
class PanelTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int id = 1; id <= 3; ++id)
            order(id, 1, QStringLiteral("2025-05-0%1 09:00:00").arg(id));
        order(12, 2, QStringLiteral("2025-05-12 09:00:00"));
        order(13, 3, QStringLiteral("2025-05-13 09:00:00"));
    }

    QStringList layoutFiles()
    {
        return QDir(programFolder().path() + QStringLiteral("/selfbb")).entryList(QDir::Files, QDir::Name);
    }
};

// What the host puts into QXID: a whole number, or the number a text starts with, rounded; an id
// beyond 32 bits stays whole (the server's tables keep no such order, and say so).
TEST_P(PanelTest, QxidIsReadAsAWholeNumber)
{
    const struct {
        QVariant value;
        qint64 order;
        const char* title;
    } cases[] = {
        {QStringLiteral("12abc"), 12, "浙A20002 维修历史记录"},
        {QStringLiteral(" 2 "), 2, "浙A10001 维修历史记录"},
        {QStringLiteral("12.6"), 13, "浙A30003 维修历史记录"},
        {QVariant(qint64(12)), 12, "浙A20002 维修历史记录"},
        {QVariant(1.4), 1, "浙A10001 维修历史记录"},
        {QVariant(qint64(5000000012)), 5000000012, nullptr},
        {QStringLiteral("5000000012"), 5000000012, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        open();
        show(c.value);
        EXPECT_EQ(panel->currentOrderId(), c.order);
        if (c.title) {
            EXPECT_EQ(title(), QString::fromUtf8(c.title)) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// Nothing is loaded until the host names an order: 0, letters, or a parameter named in small letters.
TEST_P(PanelTest, NoOrderNamedLoadsNothing)
{
    for (const char* value : {"0", "abc", ""}) {
        SCOPED_TRACE(value);
        open();
        show(QString::fromLatin1(value));
        EXPECT_EQ(title(), QStringLiteral("XXXL车辆历史维修记录"));
        EXPECT_EQ(yearCount(), QStringLiteral("近一年内维修N次"));
        for (int grid : {QXLS::History, QXLS::Items, QXLS::Parts, QXLS::Fees})
            EXPECT_EQ(panel->grid(grid)->Rows(), 1);
    }
    open();
    PanelParameters own;
    own.Add(PanelProgram, QStringLiteral("qxid"), QStringLiteral("001"), QStringLiteral("QXID"), 12, 3, 0);
    panel->setParameters(&own);
    panel->Refresh();
    EXPECT_EQ(panel->currentOrderId(), 0);
    EXPECT_EQ(title(), QStringLiteral("XXXL车辆历史维修记录"));
}

// A new order after a saved one names no order: nothing of the car shown before stays.
TEST_P(PanelTest, ANewOrderShowsNoOtherCar)
{
    open();
    show(12);
    ASSERT_EQ(title(), QStringLiteral("浙A20002 维修历史记录"));
    ASSERT_EQ(yearCount(), QStringLiteral("一年内维修1次"));
    show(0);
    EXPECT_EQ(title(), QStringLiteral("XXXL车辆历史维修记录"));
    EXPECT_EQ(yearCount(), QStringLiteral("近一年内维修N次"));
    for (int grid : {QXLS::History, QXLS::Items, QXLS::Parts, QXLS::Fees})
        EXPECT_EQ(panel->grid(grid)->Rows(), 1);
}

// Every Refresh after the first order loads again, the same order too.
TEST_P(PanelTest, EveryRefreshLoadsAgain)
{
    open();
    show(1);
    EXPECT_EQ(column(QXLS::History, QXLS::ColOrderId), (QStringList{"3", "2", "1"}));
    order(4, 1, QStringLiteral("2025-05-04 09:00:00"));
    show(1);
    EXPECT_EQ(column(QXLS::History, QXLS::ColOrderId), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(yearCount(), QStringLiteral("一年内维修4次"));
}

// One line grid shows at a time, picked by the tab strip; the repair items first.
TEST_P(PanelTest, TheTabsShowOneLineGrid)
{
    open();
    panel->resize(700, 450);
    panel->show();
    auto visibleGrids = [this] {
        QList<int> shown;
        for (int grid : {QXLS::Items, QXLS::Parts, QXLS::Fees}) {
            if (!panel->grid(grid)->isHidden())
                shown << grid;
        }
        return shown;
    };
    EXPECT_EQ(visibleGrids(), QList<int>{QXLS::Items});
    QTabBar* bar = panel->tabStrip()->tabBar();
    const struct {
        int tab;
        int grid;
    } clicks[] = {{1, QXLS::Parts}, {2, QXLS::Fees}, {0, QXLS::Items}, {0, QXLS::Items}, {1, QXLS::Parts}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.tab);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
        EXPECT_EQ(visibleGrids(), QList<int>{c.grid});
    }
}

// The panel writes the hidden columns and widths of its four grids at Clear, one file each, and
// reads them back at Init; loading writes no file.
TEST_P(PanelTest, LayoutsAreWrittenAtClearAndRestoredAtInit)
{
    open();
    show(1);
    EXPECT_TRUE(layoutFiles().isEmpty()) << layoutFiles().join(QLatin1Char(' ')).toStdString();
    for (int grid = 0; grid < QXLS::GridCount; ++grid)
        panel->grid(grid)->setColWidth(1, 1000 + grid * 100);
    panel->grid(QXLS::Parts)->setColWidth(3, 0);
    EXPECT_FALSE(panel->Clear());
    EXPECT_EQ(panel->Parameters(), nullptr);
    EXPECT_EQ(layoutFiles(), (QStringList{"QXLS5000050.txt", "QXLS5000051.txt", "QXLS5000052.txt", "QXLS5000053.txt"}));
    const QString historyFile = programFolder().path() + QStringLiteral("/selfbb/QXLS5000053.txt");
    EXPECT_EQ(ReadSetting(historyFile, QStringLiteral("VsColWidth_3"), QStringLiteral("VsCol1")), QStringLiteral("1300"));

    open();
    for (int grid = 0; grid < QXLS::GridCount; ++grid)
        EXPECT_EQ(panel->grid(grid)->ColWidth(1), 1000 + grid * 100) << grid;
    EXPECT_EQ(panel->grid(QXLS::Parts)->ColWidth(3), 0);
    // The ids behind the rows stay hidden whatever a file says.
    EXPECT_TRUE(panel->grid(QXLS::History)->ColHidden(QXLS::ColOrderId));
    EXPECT_TRUE(panel->grid(QXLS::History)->ColHidden(QXLS::ColSign));
}

// Beside a document in the editor's splitter: the panel takes the room the document leaves, keeps
// its count whole inside it, and a width the clerk drags it to is where the next panel starts.
TEST_P(PanelTest, ThePanelKeepsTheWidthAClerkGaveIt)
{
    constexpr int DocumentWidth = 820;
    std::unique_ptr<QSplitter> splitter;
    // A panel opened beside the document, as the editor places it, in a splitter this wide.
    const auto beside = [&](int width) {
        if (splitter && splitter->count() > 1)
            static_cast<QXLS*>(splitter->widget(1))->Clear();
        splitter = std::make_unique<QSplitter>(Qt::Horizontal);
        auto* document = new QLineEdit;
        document->setMinimumWidth(DocumentWidth);
        splitter->addWidget(document);
        open();
        show(12);
        splitter->addWidget(panel.release());
        splitter->setStretchFactor(0, 1);
        splitter->resize(width, 560);
        splitter->show();
        QApplication::processEvents();
        return static_cast<QXLS*>(splitter->widget(1));
    };

    QXLS* shown = beside(1120);
    const int left = 1120 - DocumentWidth - splitter->handleWidth();
    EXPECT_EQ(shown->width(), left) << "the panel takes what the document leaves";
    const auto* count = shown->findChild<QLabel*>(QStringLiteral("lblYear"));
    const auto* heading = shown->findChild<QLabel*>(QStringLiteral("lbl"));
    EXPECT_LE(count->x() + count->sizeHint().width(), shown->width()) << "the count is cut";
    EXPECT_LE(heading->x() + heading->sizeHint().width(), count->x()) << "the title runs into the count";

    // On a wide window the clerk drags the bar 60 pixels to the left.
    shown = beside(1600);
    const int own = shown->width();
    ASSERT_GT(splitter->sizes().value(0), DocumentWidth + 60);
    QSplitterHandle* bar = splitter->handle(1);
    const QPoint grip = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(-60, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(shown->width(), own + 60);

    EXPECT_EQ(beside(1600)->width(), own + 60) << "the next page starts where the clerk left the bar";
    EXPECT_EQ(beside(1120)->width(), left) << "the document keeps its width on a narrower window";
    static_cast<QXLS*>(splitter->widget(1))->Clear();
}

GD_INSTANTIATE_DB_TEST(PanelTest);

} // namespace
