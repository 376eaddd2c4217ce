#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <limits>

// Common footing of the main window's own controls (side bar, pilots, arrows, rebar, toolbars).
// The main window places them in twips, the unit of its layout arithmetic (15 to the pixel),
// keeps a text in each control's Tag, and addresses the members of a control array by the index
// in an objectName "name(i)". Colours arrive as colour numbers: red in the lowest byte, or a
// system colour when the high bit is set.
class MainWinControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height WRITE setHeight)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)

public:
    static constexpr int TwipsPerPixel = 15;

    explicit MainWinControl(QWidget* parent = nullptr);

    static int toPixels(double twips);
    static double toTwips(int pixels) { return double(pixels) * TwipsPerPixel; }
    static QColor colorFromNumber(qint64 color, const QPalette& palette);
    // 1 Shift, 2 Ctrl, 4 Alt, added together.
    static int shiftState(Qt::KeyboardModifiers modifiers);
    // 1 left, 2 right, 4 middle.
    static int buttonCode(Qt::MouseButton button);

    double Left() const { return toTwips(x()); }
    void setLeft(double twips);
    double Top() const { return toTwips(y()); }
    void setTop(double twips);
    double Width() const { return toTwips(width()); }
    void setWidth(double twips);
    double Height() const { return toTwips(height()); }
    void setHeight(double twips);

    // Twips; a size or position left out (NaN) keeps its current value.
    Q_INVOKABLE void Move(double Left, double Top = std::numeric_limits<double>::quiet_NaN(),
                          double Width = std::numeric_limits<double>::quiet_NaN(),
                          double Height = std::numeric_limits<double>::quiet_NaN());
    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    Q_INVOKABLE void ZOrder(int Position = 0);

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The member's index in its control array, -1 outside an array.
    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QString::fromLatin1(metaObject()->className()); }

private:
    QString m_tag;
};
