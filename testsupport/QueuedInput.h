#pragma once

class QWidget;

// Input as a window system hands it to the program: queued, and delivered when the event loop
// next takes user input. A loop that excludes user input leaves it waiting; QTest's helpers, by
// contrast, deliver at once and so cannot show what happens to input made during such a wait.
namespace QueuedInput {

// A left click (press and release) at the middle of a visible widget.
void click(QWidget* widget);

} // namespace QueuedInput
