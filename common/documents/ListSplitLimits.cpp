/*
 * Clamps split positions to fixed bounds; the outer of the two min and max calls decides which
 * bound wins on a small control.
 */
#include "ListSplitLimits.h"

#include <algorithm>

namespace ListSplitLimits {

double clampLeft(double x, double scaleWidth)
{
    return std::min(std::max(x, 3000.0), scaleWidth - 1400);
}

double clampHandleTop(double y, double scaleHeight)
{
    return std::max(std::min(y, scaleHeight - 2100), 3000.0);
}

double clampDraggedBar(double top, double controlHeight)
{
    // With a height of 1500 the upper bound is 500, so the result is DragMargin.
    return std::max(std::min(top, controlHeight - DragMargin), DragMargin);
}

} // namespace ListSplitLimits
