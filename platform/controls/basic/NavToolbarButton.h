#pragma once

#include <QPointF>
#include <QString>
#include <QToolButton>

// One button of a NavToolbar, or a separator (a button of its own, as the lists count them).
// Left, Top, Width and Height are its place in the toolbar, in pixels, after the last arrange.
class NavToolbarButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Style READ Style)

public:
    enum StyleValue { Default = 0, Separator = 3 };
    // The lists were designed with buttons of 56 × 24 pixels and separators 6 pixels wide; a
    // caption that needs more widens its button.
    static constexpr int DefaultWidth = 56;
    static constexpr int DefaultHeight = 24;
    static constexpr int SeparatorWidth = 6;

    NavToolbarButton(const QString& caption, const QString& key, int style, QWidget* parent);

    QString Key() const { return m_key; }
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    int Style() const { return m_style; }
    bool isSeparator() const { return m_style == Separator; }

    // Its own visibility, whatever the toolbar's.
    bool Visible() const { return !isHidden(); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    QSize sizeHint() const override;

    // Called by the handler of a click that the next click would undo (审核 of a list, which
    // cancels the audit of a document it finds audited): the rest of a double click, told by its
    // time stamps however long the handling took, presses nothing.
    void guardSecondClick() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    int m_style;
    bool m_releasing = false;  // the clicked signal of a release runs its handlers inside it
    ulong m_pressTime = 0;
    QPointF m_pressAt;
};
