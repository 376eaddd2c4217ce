/*
 * Scales the controls of a form from the geometry recorded at Attach, not from their present one,
 * so rounding errors do not add up over many resizes. note walks the widget tree once; controls
 * created later stay put until Attach runs again. Positions are relative to the parent, and nested
 * controls use the same two ratios as the form.
 */
#include "FormResizer.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

FormResizer::FormResizer(QObject* parent) : QObject(parent) {}

void FormResizer::Attach(QWidget* form)
{
    // Starting afresh keeps controls from being listed twice. A null form therefore just detaches.
    Detach();
    if (!form)
        return;
    m_form = form;
    // The form must have its design size by now, since all later ratios are taken against it.
    m_designSize = form->size();
    note(form);
}

void FormResizer::Detach()
{
    m_form = nullptr;
    m_placements.clear();
}

void FormResizer::note(QWidget* container)
{
    // Children that a layout places are the layout's business.
    if (container->layout())
        return;
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Child windows have a place of their own on the screen, and names beginning with "qt_"
        // belong to parts Qt creates inside its own widgets.
        if (child->isWindow() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        m_placements.append({child, child->geometry(), kindOf(child)});
        if (isContainer(child))
            note(child);
    }
}

FormResizer::Kind FormResizer::kindOf(const QWidget* widget)
{
    // Labels must be tested before frames, because QLabel derives from QFrame.
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget)
        || qobject_cast<const QRadioButton*>(widget))
        return KeepSize;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QScrollBar*>(widget))
        return KeepHeight;
    if (const auto* frame = qobject_cast<const QFrame*>(widget)) {
        // Lines stretch along their length only.
        if (frame->frameShape() == QFrame::HLine)
            return KeepHeight;
        if (frame->frameShape() == QFrame::VLine)
            return KeepWidth;
    }
    return ScaleAll;
}

// Only the plain containers: a composite control (a grid, a text box with its caption) places
// its own parts.
bool FormResizer::isContainer(const QWidget* widget)
{
    // The exact class name is compared because a cast would also accept every subclass.
    const char* name = widget->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0 || qobject_cast<const QGroupBox*>(widget);
}

void FormResizer::Resize(QWidget* form)
{
    // The size test also prevents a division by zero below.
    if (!m_enabled || !m_form || (form && form != m_form) || m_designSize.isEmpty())
        return;
    // A form designed at 400x300 and now 600x300 gives w = 1.5 and h = 1: a 100x25 button at (10,
    // 20) goes to (15, 20) and becomes 150x25, while a label there moves but stays 100x25.
    const double w = double(m_form->width()) / m_designSize.width();
    const double h = double(m_form->height()) / m_designSize.height();
    for (const Placement& p : std::as_const(m_placements)) {
        // The control was destroyed after Attach.
        if (!p.widget)
            continue;
        const QRect& d = p.design;
        const int left = qRound(d.x() * w);
        const int top = qRound(d.y() * h);
        switch (p.kind) {
        case ScaleAll:
            p.widget->setGeometry(left, top, qRound(d.width() * w), qRound(d.height() * h));
            break;
        case KeepHeight:
            p.widget->setGeometry(left, top, qRound(d.width() * w), d.height());
            break;
        case KeepWidth:
            p.widget->setGeometry(left, top, d.width(), qRound(d.height() * h));
            break;
        case KeepSize:
            p.widget->setGeometry(left, top, d.width(), d.height());
            break;
        }
    }
}

#include "moc_FormResizer.cpp"
