/*
 * Tests pilots and arrows in two ways: mouse events are sent and the signals recorded, or the
 * widget is rendered to a transparent image and single pixels are probed. In such an image alpha 0
 * means that nothing was painted there, which the checks on arrow shape and shadow depend on. Many
 * tests run a table of rows; some build a new widget for each row, others keep one widget, so that
 * earlier rows affect later ones.
 */
#include "Arrow.h"
#include "ControlMimeData.h"
#include "Pilot_S.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The columns of an image that hold a pixel clearly darker than the background.
QPair<int, int> inkColumns(const QImage& image)
{
    // Both stay -1 when no ink is found, which the caller must rule out before it uses the
    // columns.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            // A fully transparent pixel also reads as black, with a grey value of 0. Without the
            // alpha test every column of an empty image would count as ink.
            if (qAlpha(pixel) > 100 && qGray(pixel) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren is passed without DrawWindowBackground, so the default background is not filled
    // in and untouched pixels keep alpha 0.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class PilotClickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The number in brackets is the index that MouseDown and Click carry as their first
        // argument.
        pilot.setObjectName(QStringLiteral("jqPilot(3)"));
        // 1500 by 1200 twips make 100 by 80 pixels, so a point at x 300 lies well outside.
        pilot.Move(0, 0, 1500, 1200);
        pilot.show();
    }
    Pilot_S pilot;
};

TEST_F(PilotClickTest, MouseDownCarriesIndexButtonShiftAndTwipsAndOnlyTheLeftButtonClicks)
{
    // The button codes are 1 for left, 2 for right and 4 for middle. The shift value adds 1 for
    // Shift, 2 for Control and 4 for Alt, so Control with Shift gives 3.
    const struct { Qt::MouseButton button; Qt::KeyboardModifiers keys; int code, shift; bool click; } rows[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0, true},
        {Qt::LeftButton, Qt::ControlModifier, 1, 2, true},
        {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, 1, 3, true},
        {Qt::RightButton, Qt::NoModifier, 2, 0, false},
        {Qt::MiddleButton, Qt::AltModifier, 4, 4, false},
    };
    for (const auto& row : rows) {
        // New spies for each row, so the counts start from zero and can be compared with 1.
        QSignalSpy down(&pilot, &Pilot_S::MouseDown);
        QSignalSpy click(&pilot, &Pilot_S::Click);
        QTest::mouseClick(&pilot, row.button, row.keys, QPoint(10, 20));
        ASSERT_EQ(down.count(), 1);
        const QList<QVariant> args = down.at(0);
        EXPECT_EQ(args.at(0).toInt(), 3);
        EXPECT_EQ(args.at(1).toInt(), row.code);
        EXPECT_EQ(args.at(2).toInt(), row.shift);
        // Positions arrive in twips: pixel 10 becomes 150 and pixel 20 becomes 300.
        EXPECT_FLOAT_EQ(args.at(3).toFloat(), 150);
        EXPECT_FLOAT_EQ(args.at(4).toFloat(), 300);
        ASSERT_EQ(click.count(), row.click ? 1 : 0) << row.code;
        if (row.click) {
            EXPECT_EQ(click.at(0).at(0).toInt(), 3);
        }
    }
}

TEST_F(PilotClickTest, ReleasingOutsideThePilotIsNoClick)
{
    QSignalSpy click(&pilot, &Pilot_S::Click);
    QTest::mousePress(&pilot, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The press inside alone is not enough, since the pilot is only 100 pixels wide and the
    // release comes at 300.
    QTest::mouseRelease(&pilot, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(click.count(), 0);
}

TEST(PilotTest, RightToLeftTakesTheValuesAPageMayHold)
{
    Pilot_S pilot;
    // All rows run on the same pilot, so their order counts: "abc" leaves true only because the
    // row before it set true.
    const struct { QVariant value; bool accepted; bool result; } rows[] = {
        {QStringLiteral("True"), true, true}, {QStringLiteral("-1"), true, true}, {QVariant(1), true, true},
        {QStringLiteral("abc"), false, true},  // refused: the previous setting stays
        {QStringLiteral("false"), true, false}, {QVariant(true), true, true}, {QStringLiteral("0"), true, false},
        {QVariant(), true, false},  // the page had no attribute
        {QStringLiteral(""), true, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(pilot.setRightToLeftValue(row.value), row.accepted) << row.value.toString().toStdString();
        EXPECT_EQ(pilot.RightToLeft(), row.result) << row.value.toString().toStdString();
    }
}

TEST(PilotTest, CaptionFollowsTextAlignAndReadingOrder)
{
    enum Side { Left, Right, Centre };
    // An alignment outside the known values, here 7, is drawn centred. Right-to-left order swaps
    // left and right.
    const struct { int align; bool rightToLeft; Side side; } rows[] = {
        {Pilot_S::AlignLeft, false, Left}, {Pilot_S::AlignRight, false, Right}, {Pilot_S::AlignCenter, false, Centre},
        {7, false, Centre}, {Pilot_S::AlignLeft, true, Right}, {Pilot_S::AlignRight, true, Left},
    };
    for (const auto& row : rows) {
        Pilot_S pilot;
        pilot.resize(240, 40);
        pilot.setCaption(QStringLiteral("维修接待"));
        pilot.setTextAlign(row.align);
        pilot.setRightToLeft(row.rightToLeft);
        const auto [first, last] = inkColumns(render(pilot));
        ASSERT_GE(first, 0) << "the caption is drawn";
        switch (row.side) {
        case Left: EXPECT_LT(first, 20) << row.align; EXPECT_LT(last, 140); break;
        case Right: EXPECT_GT(last, 220) << row.align; EXPECT_GT(first, 100); break;
        // The sum of the first and last column is twice the middle of the text. In a pilot 240
        // wide a centred caption gives about 240, and 16 allows the middle to be 8 pixels off.
        case Centre: EXPECT_NEAR(first + last, 240, 16) << row.align; break;
        }
    }
}

TEST(PilotTest, PictureTakesIconSizeAndSitsAboveTheCaption)
{
    Pilot_S pilot;
    pilot.resize(120, 120);
    QPixmap picture(64, 48);
    picture.fill(Qt::darkGreen);
    pilot.setPicture(picture);

    // Size 0 keeps the picture's own 64 x 48, at x (120 - 64) / 2 = 28. Size 32 sets the width and
    // keeps the proportions, giving 32 x 24. Size 500 is limited to 116, which leaves 2 pixels on
    // each side; the height is then 116 * 48 / 64 = 87 and the top (120 - 87) / 2, rounded down to
    // 16.
    const struct { int iconSize; QString caption; QRect expected; } rows[] = {
        {0, QStringLiteral("接车"), QRect(28, 2, 64, 48)},
        {32, QStringLiteral("接车"), QRect(44, 2, 32, 24)},
        {32, QString(), QRect(44, 48, 32, 24)},  // without a caption the picture is centred
        {500, QString(), QRect(2, 16, 116, 87)},  // never larger than the pilot
    };
    for (const auto& row : rows) {
        pilot.setIconSize(row.iconSize);
        pilot.setCaption(row.caption);
        EXPECT_EQ(pilot.pictureRect(), row.expected) << row.iconSize;
    }
    const QImage shot = render(pilot);
    // The last row is still in force here, and its picture covers the centre of the pilot.
    EXPECT_EQ(shot.pixelColor(60, 60), QColor(Qt::darkGreen));
}

TEST(PilotTest, ADraggedPilotIsKnownToTheDropTarget)
{
    Pilot_S pilot;
    pilot.setTag(QStringLiteral("0102"));
    ControlMimeData data(&pilot);
    EXPECT_EQ(ControlMimeData::sourceOf(&data), &pilot);
    EXPECT_TRUE(data.hasFormat(ControlMimeData::format()));
    // Carries the same text as the pilot's tag, which shows that the source is not found by
    // comparing text.
    QMimeData foreign;
    foreign.setText(QStringLiteral("0102"));
    EXPECT_EQ(ControlMimeData::sourceOf(&foreign), nullptr);
}

TEST(ArrowTest, TheHeadPointsWhereArrowDirectionSays)
{
    // Head and tail probes in a 100 x 40 box (40 x 100 for the vertical ones): the tip of the head
    // is painted, while at the tail only the middle of the shaft is.
    const struct { int direction; QSize size; QPoint tip, shaftEnd, besideShaft; } rows[] = {
        {Arrow::PointRight, {100, 40}, {95, 20}, {2, 20}, {2, 4}},
        {Arrow::PointLeft, {100, 40}, {4, 20}, {97, 20}, {97, 4}},
        {Arrow::PointDown, {40, 100}, {20, 95}, {20, 2}, {4, 2}},
        {Arrow::PointUp, {40, 100}, {20, 4}, {20, 97}, {4, 97}},
        {42, {100, 40}, {95, 20}, {2, 20}, {2, 4}},
    };
    for (const auto& row : rows) {
        Arrow arrow;
        arrow.resize(row.size);
        // Red sits in the lowest byte of a colour number, so 255 is pure red.
        arrow.setForeColor(255);
        arrow.setArrowDirection(row.direction);
        const QImage shot = render(arrow);
        // The direction 42 is not a known one and gives the same picture as PointRight.
        EXPECT_EQ(shot.pixelColor(row.tip), QColor(Qt::red)) << row.direction;
        EXPECT_EQ(shot.pixelColor(row.shaftEnd), QColor(Qt::red)) << row.direction;
        EXPECT_EQ(qAlpha(shot.pixel(row.besideShaft)), 0) << row.direction;
        // Beside the tip the head has narrowed to nothing.
        const QPoint side = row.size.width() > row.size.height() ? QPoint(row.tip.x(), 4) : QPoint(4, row.tip.y());
        EXPECT_EQ(qAlpha(shot.pixel(side)), 0) << row.direction;
    }
}

TEST(ArrowTest, ConstantAlphaShadowAndShadingChangeWhatIsPainted)
{
    // Renders a new blue arrow after setUp has changed it, so each picture differs from the plain
    // one only by what its setUp does.
    auto paint = [](auto setUp) {
        Arrow arrow;
        arrow.resize(100, 40);
        arrow.setForeColor(0xFF0000);
        setUp(arrow);
        return render(arrow);
    };
    // An alpha of 0 is drawn opaque, not invisible, and so is a value above 255. Only the 128 row
    // gives a half transparent arrow.
    const struct { int alpha; int expected; } alphas[] = {{0, 255}, {128, 128}, {255, 255}, {400, 255}};
    for (const auto& row : alphas) {
        const QImage shot = paint([&](Arrow& a) { a.setConstantAlpha(row.alpha); });
        EXPECT_NEAR(qAlpha(shot.pixel(10, 20)), row.expected, 2) << row.alpha;
    }

    const QImage plain = paint([](Arrow&) {});
    const QImage shadowed = paint([](Arrow& a) { a.setShadowLength(4); a.setShadowStep(2); });
    // Just below the shaft's lower edge, on the shadow's side.
    EXPECT_EQ(qAlpha(plain.pixel(30, 28)), 0);
    // A shadow is expected on this pixel but its strength is left open, as only an alpha above 0
    // is asked for.
    EXPECT_GT(qAlpha(shadowed.pixel(30, 28)), 0);

    const QImage shaded = paint([](Arrow& a) { a.setAppearance(1); a.setBackColor(0xFFFFFF); });
    EXPECT_EQ(plain.pixelColor(10, 20), QColor(Qt::blue));
    // Pure blue has no green in it, so a high green value here can only come from the white back
    // colour.
    EXPECT_GT(qGreen(shaded.pixel(10, 18)), 150) << "the middle blends towards the back colour";
}

} // namespace
