#pragma once

#include "MainWinControl.h"

class QPainterPath;

// An arrow of a pilot page, joining its pilots. The arrow fills the control along its
// direction: a shaft and a head as wide as the control's cross side. Colours are colour numbers.
class Arrow : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int ArrowDirection READ ArrowDirection WRITE setArrowDirection)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int ConstantAlpha READ ConstantAlpha WRITE setConstantAlpha)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int ShadowLength READ ShadowLength WRITE setShadowLength)
    Q_PROPERTY(int ShadowStep READ ShadowStep WRITE setShadowStep)

public:
    // Where the head points; any other value points right.
    enum Direction { PointRight = 0, PointLeft = 1, PointDown = 2, PointUp = 3 };

    explicit Arrow(QWidget* parent = nullptr);

    // The body's colour.
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    // The colour the shaded appearance blends towards along the body's middle.
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);
    int ArrowDirection() const { return m_direction; }
    void setArrowDirection(int direction);
    // 0 flat in the fore colour, any other value shaded from the fore to the back colour.
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    // Opacity from 1 (nearly clear) to 254; 0 and 255 or more draw the arrow opaque.
    int ConstantAlpha() const { return m_alpha; }
    void setConstantAlpha(int alpha);
    // 0 no outline, any other value an outline a shade darker than the body.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // Pixels the shadow falls to the lower right; 0 draws none.
    int ShadowLength() const { return m_shadowLength; }
    void setShadowLength(int length);
    // Layers of the shadow: more layers give a softer edge.
    int ShadowStep() const { return m_shadowStep; }
    void setShadowStep(int step);

    // The outline of the arrow in the control's pixels.
    QPainterPath arrowPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_foreColor = 0;
    qint64 m_backColor = 0xFFFFFF;
    int m_direction = PointRight;
    int m_appearance = 0;
    int m_alpha = 0;
    int m_borderStyle = 0;
    int m_shadowLength = 0;
    int m_shadowStep = 1;
};
