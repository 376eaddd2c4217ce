#pragma once

#include <QLabel>
#include <QPixmap>

// A picture box that fits its picture inside itself without distorting it: a product photo keeps
// its width to height whatever the box's shape, and follows the box when it is resized.
class ProportionalPicture : public QLabel
{
    Q_OBJECT

public:
    explicit ProportionalPicture(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QPixmap m_picture;
};
