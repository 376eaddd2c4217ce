#pragma once

#include "MainWinControl.h"

#include <QPixmap>
#include <QPointF>
#include <QVariant>

// One pilot of a pilot page: a picture with a caption under it that opens the menu code kept in
// its Tag. A press raises MouseDown; a press and release on the pilot raises Click. Both carry
// the pilot's index in its control array first (-1 outside an array); X and Y are twips from
// the pilot's top-left corner. The second click of a double click reaches nothing: not the pilot
// again, nor what its first click opened (SecondClickGuard).
class Pilot_S : public MainWinControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(int TextAlign READ TextAlign WRITE setTextAlign)

public:
    enum TextAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit Pilot_S(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // Pixels of the picture's longer side; 0 shows the picture at its own size.
    int IconSize() const { return m_iconSize; }
    void setIconSize(int size);
    bool RightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);
    // Takes the value as a page states it: a Boolean, a number (0 is off) or a text of either
    // kind ("True", "false", "-1"); Null and an empty text are off. False, keeping the setting,
    // for anything else.
    Q_INVOKABLE bool setRightToLeftValue(const QVariant& value);
    // 0 left, 1 right, 2 centred; any other value centres.
    int TextAlign() const { return m_textAlign; }
    void setTextAlign(int align);

    // 1 begins dragging the pilot (the drop target learns it from ControlMimeData); 0 cancels a
    // drag in progress.
    Q_INVOKABLE void Drag(int Action = 1);

    QRect pictureRect() const;

signals:
    void Click(int Index);
    void MouseDown(int Index, int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize pictureSize() const;
    Qt::Alignment captionAlignment() const;

    QString m_caption;
    QPixmap m_picture;
    int m_iconSize = 0;
    bool m_rightToLeft = false;
    int m_textAlign = AlignCenter;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_dragging = false;
    ulong m_pressTime = 0;
    QPointF m_pressAt;
};
