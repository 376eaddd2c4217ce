#pragma once

#include "MainWinControl.h"

#include <QList>

// The pane inside the side bar that holds a group's navigation (its tree or its column of group
// buttons) and the separator lines drawn between those buttons.
class NavContainer : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(int ScaleWidth READ ScaleWidth)
    Q_PROPERTY(int ScaleHeight READ ScaleHeight)

public:
    explicit NavContainer(QWidget* parent = nullptr);

    // A horizontal separator; Left, Top and Width in pixels. Color is a colour number, -1 for the
    // pane's own separator shade. Style 0 draws an etched line (a dark line over a light one), any
    // other style a single line in the colour.
    Q_INVOKABLE void AddLine(int Left, float Color, float Top, float Width, float Style);
    // Removes every separator line; callers pass the word "clear".
    Q_INVOKABLE void ClearLines(const QString& Mode = QStringLiteral("clear"));
    Q_INVOKABLE int LineCount() const { return int(m_lines.size()); }

    // The inside of the pane, in pixels.
    int ScaleWidth() const { return contentsRect().width(); }
    int ScaleHeight() const { return contentsRect().height(); }

signals:
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line
    {
        int left;
        int top;
        int width;
        qint64 color;
        int style;
    };
    QList<Line> m_lines;
};
