#pragma once

#include <QObject>
#include <QPointF>

class QMouseEvent;

// A control that opens something on a click (a pilot opening its list) would otherwise hand the
// second click of a double click to whatever it opened: the list's toolbar button that is now
// under the pointer is pressed by it. After such a click the guard swallows, anywhere in the
// program, the press, double click and release of a second click that the system would count as
// the same double click (within its interval and distance of the first press, told by the events'
// own time stamps); the next click after that, or any click once the interval is over, passes.
class SecondClickGuard : public QObject
{
    Q_OBJECT

public:
    // The first click's press (its time stamp and place on the screen), as its control received
    // it; one guard at a time.
    static void afterClick(ulong pressTime, const QPointF& pressAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SecondClickGuard(ulong pressTime, const QPointF& pressAt);
    bool partOfTheDoubleClick(const QMouseEvent& event) const;

    ulong m_pressTime;
    QPointF m_pressAt;
    bool m_swallowing = false;
};
