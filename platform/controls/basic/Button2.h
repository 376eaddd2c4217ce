#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// The forms' push button. Style 0 looks like the desktop's own button; any other style is drawn
// flat with a gradient from BackColor down to BlendColor, the look the business forms were
// designed with. Value is a flag the forms keep on a button (the alert button's "can open");
// it does not change how the button looks. A locked button looks as usual but takes no click.
//
// Click carries the button's index in its control array ("Cmd(2)" gives 2, -1 outside an array).
class Button2 : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint64 BlendColor READ BlendColor WRITE setBlendColor)
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)

public:
    explicit Button2(QWidget* parent = nullptr);
    explicit Button2(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    int Style() const { return m_style; }
    void setStyle(int style);
    using QPushButton::setStyle;  // the widget style (QStyle) stays reachable
    // Windows colour values (red in the low byte); -1 leaves the palette's colour.
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);
    qint64 BlendColor() const { return m_blendColor; }
    void setBlendColor(qint64 color);
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    bool Value() const { return m_value; }
    void setValue(bool value) { m_value = value; }
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    // Off while a caller changes several things at once; on repaints once.
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QPixmap PictureNormal() const { return m_picture; }
    void setPictureNormal(const QPixmap& picture);

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("BUTTON2"); }


signals:
    void Click(int Index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();

    QPixmap m_picture;
    QString m_tag;
    qint64 m_backColor = -1;
    qint64 m_blendColor = -1;
    qint64 m_foreColor = -1;
    int m_style = 0;
    bool m_value = false;
    bool m_locked = false;
};
