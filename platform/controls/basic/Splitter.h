#pragma once

#include <QPointer>
#include <QWidget>

// A bar that the user drags to share space between two neighbours. While the left button is held
// a dark bar shows where it will land; on release the splitter moves there and raises
// Moved(changed, distance): the distance in pixels from its old place (right or down positive),
// changed false when it ended where it started. The form then resizes the neighbours. Escape
// during a drag puts everything back without an event.
//
// A Vertical splitter is a vertical bar moving left and right; a Horizontal one moves up and
// down. Its place (left or top edge, in the parent's coordinates) is held between Minimum and
// Maximum; the parent's edges bound it always.
class Splitter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int Minimum READ Minimum WRITE setMinimum)
    Q_PROPERTY(int Maximum READ Maximum WRITE setMaximum)

public:
    explicit Splitter(QWidget* parent = nullptr);
    ~Splitter() override;

    Qt::Orientation Orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    // -1: no limit of its own (the parent's edge).
    int Minimum() const { return m_minimum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int Maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }

    // Where a drag to pos (left or top edge, parent coordinates) would put the splitter.
    int clampedPosition(int pos) const;

    Q_INVOKABLE QString typeName() const { return QStringLiteral("SPLITTER"); }

signals:
    void Moved(bool Changed, int Distance);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int position() const;
    int pointerPosition(const QMouseEvent* event) const;
    void showGhost(int pos);
    void endDrag();

    QPointer<QWidget> m_ghost;
    Qt::Orientation m_orientation = Qt::Vertical;
    int m_minimum = -1;
    int m_maximum = -1;
    int m_grabOffset = 0;
    int m_ghostPos = 0;
    bool m_dragging = false;
};
