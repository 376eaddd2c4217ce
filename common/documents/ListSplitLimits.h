#pragma once

// The limits a document list keeps on the split between its list and the lines under it, in
// twips of the list control (15 to a pixel). A caller's place for the list and a dragged splitter
// are held inside them, so that neither the list nor the lines can be squeezed out of sight.
namespace ListSplitLimits {

// The list's left edge as SizeControls asks it: at least 3000, at most the control's width less
// 1400; on a control too narrow for both, the upper bound wins.
double clampLeft(double x, double scaleWidth);
// The splitter handle's top as SizeControls asks it: at most the control's height less 2100, at
// least 3000; on a control too low for both, the lower bound wins.
double clampHandleTop(double y, double scaleHeight);
// The splitter bar while dragged: between 1000 from the top and 1000 from the bottom.
double clampDraggedBar(double top, double controlHeight);

constexpr double DragMargin = 1000;

} // namespace ListSplitLimits
