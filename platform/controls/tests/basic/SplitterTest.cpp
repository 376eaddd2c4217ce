/*
 * Drags a splitter inside a parent with simulated mouse events and checks where it lands and what
 * its Moved signal reports. Each row of the value table runs the same test once: the fixture sets
 * the splitter up from the row, and the test turns the row's target edge into pointer positions. A
 * separate test covers input that must leave the splitter alone. Qt::Vertical is an upright bar
 * that moves sideways, so its edge is x; otherwise the edge is y.
 */
#include "Splitter.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Drag
{
    const char* name;
    Qt::Orientation orientation;
    // -1 sets no limit, though the parent's bounds still hold.
    int minimum;
    int maximum;
    int to;        // where the pointer is released, as the splitter's new left (or top) edge
    int expected;  // where the splitter lands
};

// A 400 × 300 parent; the splitter is 5 pixels thick and starts at 100.
class SplitterDrag : public ::testing::TestWithParam<Drag>
{
protected:
    void SetUp() override
    {
        parent.resize(400, 300);
        const Drag& d = GetParam();
        splitter.setOrientation(d.orientation);
        splitter.setMinimum(d.minimum);
        splitter.setMaximum(d.maximum);
        if (d.orientation == Qt::Vertical)
            splitter.setGeometry(100, 0, 5, 300);
        else
            splitter.setGeometry(0, 100, 400, 5);
        parent.show();
    }

    // Gives a pointer position relative to the splitter, which is grabbed 2 pixels in from its
    // corner: along(150) is (152, 2) for a vertical bar.
    QPoint along(int distance) const
    {
        const QPoint grab(2, 2);
        return GetParam().orientation == Qt::Vertical ? grab + QPoint(distance, 0) : grab + QPoint(0, distance);
    }
    int edge() const { return GetParam().orientation == Qt::Vertical ? splitter.x() : splitter.y(); }

    QWidget parent;
    Splitter splitter{&parent};
};

}  // namespace

TEST_P(SplitterDrag, LandsWithinItsLimitsAndReportsTheDistance)
{
    const Drag& d = GetParam();
    QSignalSpy moved(&splitter, &Splitter::Moved);
    QTest::mousePress(&splitter, Qt::LeftButton, {}, along(0));
    QTest::mouseMove(&splitter, along((d.to - 100) / 2));
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, along(d.to - 100));
    EXPECT_EQ(edge(), d.expected);
    ASSERT_EQ(moved.count(), 1);
    // Moved is raised even when the drag ends where it began, then with false and 0. A drag to 900
    // lands at 395 and reports 295, the distance moved and not the one asked for.
    EXPECT_EQ(moved.at(0).at(0).toBool(), d.expected != 100);
    EXPECT_EQ(moved.at(0).at(1).toInt(), d.expected - 100);
}

// The whole splitter must stay inside the parent, so the furthest edges are 400 - 5 = 395 and 300
// - 5 = 295.
INSTANTIATE_TEST_SUITE_P(
    Drags, SplitterDrag,
    ::testing::Values(Drag{"right", Qt::Vertical, -1, -1, 250, 250},
                      Drag{"left", Qt::Vertical, -1, -1, 40, 40},
                      Drag{"past the parent's right edge", Qt::Vertical, -1, -1, 900, 395},
                      Drag{"past the parent's left edge", Qt::Vertical, -1, -1, -50, 0},
                      Drag{"below its minimum", Qt::Vertical, 80, -1, 10, 80},
                      Drag{"above its maximum", Qt::Vertical, -1, 300, 350, 300},
                      Drag{"back where it was", Qt::Vertical, -1, -1, 100, 100},
                      Drag{"down", Qt::Horizontal, -1, -1, 180, 180},
                      Drag{"past the parent's bottom", Qt::Horizontal, 20, -1, 400, 295}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so spaces and the
        // apostrophe are replaced.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Splitter, IgnoresTheRightButtonAndEscapeCancelsADrag)
{
    QWidget parent;
    parent.resize(400, 300);
    Splitter splitter(&parent);
    splitter.setGeometry(100, 0, 5, 300);
    parent.show();
    QSignalSpy moved(&splitter, &Splitter::Moved);

    QTest::mousePress(&splitter, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(&splitter, Qt::RightButton, {}, QPoint(80, 2));

    QTest::mousePress(&splitter, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&splitter, QPoint(60, 2));
    // Escape comes before the release, which then has no drag to finish: no Moved is raised and
    // the splitter is back at 100.
    QTest::keyClick(&splitter, Qt::Key_Escape);
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, QPoint(60, 2));

    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(splitter.x(), 100);
}
