#pragma once

#include <QWidget>

// A plain container band (header, information bar, status bar, work panel). Redraw off holds
// every repaint of the panel and its children while a caller moves many of them; switching it on
// repaints once. Mode 0 fills the background only; Mode 1 also draws a thin frame in a darker
// shade of the background, as the work panel shows once it is laid out.
class Panel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)

public:
    enum ModeValue { Flat = 0, Framed = 1 };

    explicit Panel(QWidget* parent = nullptr);

    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);
    int Mode() const { return m_mode; }
    void setMode(int mode);
    // A Windows colour value (red in the low byte); -1 uses the palette's window colour.
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);

    Q_INVOKABLE QString typeName() const { return QStringLiteral("PANEL"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor fillColor() const;
    void updateOpaque();

    qint64 m_backColor = -1;
    int m_mode = Flat;
};
