#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Turns the mouse wheel over one window into a position between Minimum and Maximum: each notch
// moves it by one, down the wheel towards Maximum. The form keeps the position in step with its
// grid (ScrollRows) and moves the grid when Wheel reports a new one. While attached, the wheel no
// longer scrolls the window by itself.
class MouseWheel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Minimum READ Minimum WRITE setMinimum)
    Q_PROPERTY(int Maximum READ Maximum WRITE setMaximum)
    Q_PROPERTY(int ScrollRows READ ScrollRows WRITE setScrollRows)
    Q_PROPERTY(double ScrollRate READ ScrollRate WRITE setScrollRate)

public:
    explicit MouseWheel(QObject* parent = nullptr);
    ~MouseWheel() override;

    // Listens to the wheel over `window` and everything inside it; a window attached before is
    // let go first.
    void Attach(QWidget* window);
    void Detach();
    QWidget* attachedWindow() const { return m_window; }

    int Minimum() const { return m_minimum; }
    void setMinimum(int value);
    int MinValue() const { return Minimum(); }
    void setMinValue(int value) { setMinimum(value); }
    int Maximum() const { return m_maximum; }
    void setMaximum(int value);
    int MaxValue() const { return Maximum(); }
    void setMaxValue(int value) { setMaximum(value); }

    // The present position; setting it raises no Wheel. It is kept within the range when the
    // range changes, Minimum winning when Maximum lies below it.
    int ScrollRows() const { return m_position; }
    void setScrollRows(int position);

    // Rows per position, as the form reads it from its settings; the form does the arithmetic.
    double ScrollRate() const { return m_rate; }
    void setScrollRate(double rate) { m_rate = rate; }

signals:
    void Wheel(int Value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int clamped(int position) const;
    void watch(QWidget* widget);

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_watched;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;
    int m_pendingDelta = 0;  // eighths of a degree not yet worth a notch (fine-grained wheels)
    double m_rate = 5;
};
