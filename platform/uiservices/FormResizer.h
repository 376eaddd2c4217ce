#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps the controls of a form that is laid out by coordinates in proportion to the form: Attach
// notes the form's size and every control's place; Resize puts each control back at its noted
// place scaled by the form's present width and height ratios. Text boxes, drop-down lists, date
// boxes, spin boxes and scroll bars keep their height; labels, check boxes and option buttons
// keep their size and only move; lines stretch along their length only; every other control
// (grids, panels, composite boxes, buttons) is scaled in all four values. Controls inside plain
// containers (frames, group boxes) follow their container; controls placed by a Qt layout are
// left to it.
class FormResizer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    explicit FormResizer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    void Attach(QWidget* form);
    void Detach();
    QWidget* form() const { return m_form; }

    // Does nothing while switched off, before Attach, or for a form other than the attached one.
    void Resize(QWidget* form = nullptr);

private:
    enum Kind { ScaleAll, KeepHeight, KeepWidth, KeepSize };
    struct Placement
    {
        QPointer<QWidget> widget;
        QRect design;
        Kind kind = ScaleAll;
    };

    void note(QWidget* container);
    static Kind kindOf(const QWidget* widget);
    static bool isContainer(const QWidget* widget);

    QPointer<QWidget> m_form;
    QSize m_designSize;
    QList<Placement> m_placements;
    bool m_enabled = true;
};
