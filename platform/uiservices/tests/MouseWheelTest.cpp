#include "MouseWheel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Delivers one wheel turn (angle in eighths of a degree; 120 is one notch, negative is towards
// the user) to `target`; true when something took it.
bool turn(QWidget* target, int angle)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST(MouseWheel, EachNotchMovesThePositionWithinTheRange)
{
    struct Case {
        int minimum, maximum, start;
        QList<int> angles;
        QList<int> reported;
    };
    const Case cases[] = {
        {1, 10, 1, {-120, -120, -240}, {2, 3, 5}},
        {1, 10, 3, {120, 120, 120}, {2, 1}},      // nothing below Minimum, and no report when unmoved
        {1, 4, 3, {-360}, {4}},
        {0, 5, 0, {-60, -60, -40, -80}, {1, 2}},  // fine-grained wheels add up to notches
        {3, 1, 0, {-120, 120}, {}},               // Maximum below Minimum: held at Minimum
    };
    for (const Case& c : cases) {
        QWidget grid;
        auto* viewport = new QWidget(&grid);
        MouseWheel wheel;
        wheel.setMinimum(c.minimum);
        wheel.setMaximum(c.maximum);
        wheel.setScrollRows(c.start);
        wheel.Attach(&grid);
        QSignalSpy spy(&wheel, &MouseWheel::Wheel);

        for (int angle : c.angles)
            turn(viewport, angle);
        QList<int> reported;
        for (const QList<QVariant>& args : spy)
            reported << args.at(0).toInt();
        EXPECT_EQ(reported, c.reported) << c.start;
        EXPECT_EQ(wheel.ScrollRows(), reported.isEmpty() ? qMax(c.minimum, qMin(c.start, c.maximum)) : reported.last());
    }
}

TEST(MouseWheel, SettingThePositionRaisesNothingAndDetachLetsTheWindowScrollAgain)
{
    QWidget grid;
    auto* viewport = new QWidget(&grid);
    QWidget other;
    MouseWheel wheel;
    wheel.setMinimum(1);
    wheel.setMaximum(20);
    QSignalSpy spy(&wheel, &MouseWheel::Wheel);

    wheel.setScrollRows(7);
    wheel.setScrollRows(99);
    EXPECT_EQ(wheel.ScrollRows(), 20);
    wheel.setMaximum(5);
    EXPECT_EQ(wheel.ScrollRows(), 5);
    EXPECT_TRUE(spy.isEmpty());

    wheel.Attach(&grid);
    EXPECT_TRUE(turn(viewport, 120));  // taken: the grid must not scroll itself as well
    EXPECT_EQ(spy.size(), 1);

    wheel.Attach(&other);  // a new window lets go of the old one
    EXPECT_FALSE(turn(viewport, 120));
    wheel.Detach();
    EXPECT_FALSE(turn(&other, 120));
    EXPECT_EQ(spy.size(), 1);
}

}  // namespace
