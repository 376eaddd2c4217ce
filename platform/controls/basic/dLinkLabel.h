#pragma once

#include "CaptionText.h"

#include <QLabel>
#include <QString>

// A text that acts as a link: it sizes itself to its caption, shows the hand pointer and, when
// clicked (or activated with Enter or Space while it has the focus), raises Click and then opens
// its Url, when it has one, with the program the desktop associates with it. The caption is
// shown as plain text whatever it holds.
//
// Click carries the label's index in its control array ("lnklbl(3)" gives 3, -1 outside one).
class dLinkLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Url READ Url WRITE setUrl)

public:
    explicit dLinkLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    QString Url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("DLINKLABEL"); }

signals:
    void Click(int Index);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void activate();
    void applyLook();

    // The size of the caption last measured, in the current font.
    mutable QString m_measured;
    mutable QSize m_textSize;
    // The caption's layout, shared by the measure and the paint.
    mutable CaptionText m_layout;

    QString m_url;
    bool m_pressed = false;
    bool m_hovered = false;
};
