/*
 * Keeps the picture at its full size and scales a new copy from it on each change or resize, so
 * that shrinking and growing the box does not blur it.
 */
#include "ProportionalPicture.h"

ProportionalPicture::ProportionalPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // The label's own stretching would distort the picture; the fitting is done here.
    setScaledContents(false);
    // Without this the label would ask for at least its pixmap's size and could not shrink again.
    setMinimumSize(1, 1);
}

void ProportionalPicture::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    fit();
}

void ProportionalPicture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ProportionalPicture::fit()
{
    const QSize room = contentsRect().size();
    if (m_picture.isNull() || room.isEmpty()) {
        setPixmap(m_picture);
        return;
    }
    setPixmap(m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

#include "moc_ProportionalPicture.cpp"
