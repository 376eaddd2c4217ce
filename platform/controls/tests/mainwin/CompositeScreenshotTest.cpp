/*
 * Assembles a window from a rebar with a menu bar and a button bar, a navigation panel and a page
 * of pilots joined by arrows, then judges the grabbed picture by the number of different colours
 * in it. The order matters: the parts are built and placed, the window is shown and its pending
 * events are run, and only then is it grabbed. The picture is saved next to the test program
 * before the checks on it begin. The font is checked apart from the picture, because the boxes
 * drawn for missing characters would add colours as well.
 */
#include "Arrow.h"
#include "NavContainer.h"
#include "NavPanel.h"
#include "Pilot_S.h"
#include "cReBar.h"
#include "cToolbar.h"
#include "cToolbarHost.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

QPixmap disc(const QColor& color, int size = 32)
{
    QPixmap picture(size, size);
    // A new pixmap has undefined contents, so without this the corners around the disc could hold
    // anything.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    painter.drawEllipse(1, 1, size - 2, size - 2);
    return picture;
}

int colourCount(const QImage& image, const QRect& area)
{
    // The bottom and right of a QRect are the last row and column inside it, hence the <= in both
    // loops. An empty area gives 0.
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// Glyph 0 is the empty box a font draws for a character it lacks.
bool rendersEveryCharacter(const QString& text, const QFont& font)
{
    // Glyph runs exist only after the text has been laid out in a line.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes()) {
            if (index == 0)
                return false;
            ++glyphs;
        }
    }
    // Expects one glyph per QChar, as for the ten Chinese characters tested below. A surrogate
    // pair would break the equality, and a layout without glyphs fails here.
    return glyphs == text.size();
}

TEST(MainWindowCompositeTest, SideBarPilotPageAndMenuBarDrawTheirParts)
{
    QWidget window;
    window.resize(800, 520);

    auto* holder = new QWidget(&window);
    holder->setGeometry(0, 0, 800, 40);
    QMenu menu;
    for (const char* caption : {"系统(&S)", "维修业务(&R)", "配件管理(&P)", "窗口(&W)", "帮助(&H)"})
        menu.addMenu(QString::fromUtf8(caption))->addAction(QStringLiteral("关于系统..."));
    auto* menuBar = new cToolbar;
    menuBar->CreateFromMenu(&menu);
    auto* host = new cToolbarHost;
    host->setAutoSize(true);
    host->SetToolbar(menuBar);
    auto* buttons = new cToolbar;
    buttons->CreateToolbar(16, true, true, true);
    // The list position is the image number given to AddButton: 0 is the red disc, 1 the dark blue
    // one.
    buttons->SetImageList({disc(Qt::red, 16), disc(Qt::darkBlue, 16)});
    buttons->AddButton(QStringLiteral("TBAlert"), QStringLiteral("预警窗体"), 0, QStringLiteral("预警"));
    buttons->AddButton(QStringLiteral("Sep1"), QString(), -1, QString(), cToolbar::ButtonSeparator);
    buttons->AddButton(QStringLiteral("TBExit"), QStringLiteral("退出"), 1, QStringLiteral("退出"));
    auto* rebar = new cReBar;
    rebar->CreateRebar(holder);
    rebar->AddBand(host, QStringLiteral("MenuBar"), QString(), cReBar::BandChevron);
    rebar->AddBand(buttons, QStringLiteral("Toolbar1"), QString(), cReBar::BandChevron);
    // Connected after the bands were added, so earlier size changes did not reach the holder; the
    // explicit resize below makes up for them.
    QObject::connect(rebar, &cReBar::SizeChanged, holder,
                     [=] { holder->resize(holder->width(), rebar->RebarSize()); });
    holder->resize(800, rebar->RebarSize());

    auto* panel = new NavPanel(&window);
    panel->Move(30, 600, 3300, 6900);
    auto* container = new NavContainer(panel);
    const QStringList groups = {QStringLiteral("维修业务"), QStringLiteral("配件管理"), QStringLiteral("财务结算"),
                                QStringLiteral("系统维护")};
    const QList<QColor> colours = {Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGray};
    for (int i = 0; i < groups.size(); ++i)
        panel->Groups()->Add(groups.at(i), QStringLiteral("%1k").arg(i + 1), disc(colours.at(i), 24), container, true);
    panel->setVisibleItems(3);
    panel->setSelectedGroup(panel->Groups()->Item(1));
    int y = 10;
    for (const QString& caption : {QStringLiteral("  接车登记"), QStringLiteral("  维修派工")}) {
        auto* button = new QPushButton(caption, container);
        button->setGeometry(20, y, 170, 30);
        // The buttons stand at 10 and 50, which leaves 90 for the line added after the loop.
        y += 40;
    }
    container->AddLine(0, -1, y, container->ScaleWidth() - 20, 0);

    auto* page = new QWidget(&window);
    page->setGeometry(240, 40, 550, 470);
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    // The second pilot starts at 60 * 57 = 3420 twips, which is pixel 228 at 15 twips to the
    // pixel.
    const struct { const char* caption; int left; QColor colour; } pilots[] = {
        {"接车登记", 10, Qt::darkGreen}, {"维修派工", 60, Qt::darkBlue}, {"结算收款", 110, Qt::darkRed}};
    QList<Pilot_S*> made;
    for (const auto& p : pilots) {
        auto* pilot = new Pilot_S(page);
        // Page units of 57 twips, 500 twips lower, as a pilot page places them.
        pilot->Move(p.left * 57, 1000 + 500, 1800, 1500);
        pilot->setCaption(QString::fromUtf8(p.caption));
        pilot->setPicture(disc(p.colour));
        made.append(pilot);
    }
    for (int left : {10, 60}) {
        auto* arrow = new Arrow(page);
        // Fills the gap between two pilots exactly: 10 * 57 + 1800 = 2370, and 1050 more gives
        // 3420, the left edge of the second pilot.
        arrow->Move(left * 57 + 1800, 1545, 1050, 450);
        arrow->setForeColor(0x996633);
        arrow->setShadowLength(2);
        arrow->lower();
    }

    window.show();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mainwin-composite.png"));
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    EXPECT_GT(colourCount(shot, shot.rect()), 50);
    for (QWidget* part : {static_cast<QWidget*>(rebar), static_cast<QWidget*>(panel),
                          static_cast<QWidget*>(made.first()), static_cast<QWidget*>(container)}) {
        // The container is nested in the panel, so its position must be mapped to the window
        // before it fits the grabbed image. Clipping keeps the pixel reads inside that image.
        const QRect area(part->mapTo(&window, QPoint(0, 0)), part->size());
        EXPECT_GT(colourCount(shot, area.intersected(shot.rect())), 3) << part->metaObject()->className();
    }
    EXPECT_GT(holder->height(), 10) << "the holder follows the rebar";
    EXPECT_TRUE(rendersEveryCharacter(QStringLiteral("接车登记维修业务预警"), made.first()->font()));
}

} // namespace
