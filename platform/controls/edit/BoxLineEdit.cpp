#include "BoxLineEdit.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScopedValueRollback>

BoxLineEdit::BoxLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

template <typename Handle>
void BoxLineEdit::inserting(Insertion insertion, bool replacesSelection, Handle&& handle)
{
    const QScopedValueRollback<Insertion> kind(m_insertion, insertion);
    const QScopedValueRollback<int> before(
        m_lengthBefore, int(text().size() - (replacesSelection ? selectedText().size() : 0)));
    handle();
}

void BoxLineEdit::keyPressEvent(QKeyEvent* event)
{
    inserting(event->matches(QKeySequence::Paste) ? Insertion::Pasted : Insertion::Typed, true,
              [&] { QLineEdit::keyPressEvent(event); });
}

void BoxLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    inserting(Insertion::Typed, true, [&] { QLineEdit::inputMethodEvent(event); });
}

// The middle button pastes the text selected elsewhere where the window system keeps one.
void BoxLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    inserting(Insertion::Pasted, true, [&] { QLineEdit::mouseReleaseEvent(event); });
}

// A drop goes in where it lands, leaving the selection be.
void BoxLineEdit::dropEvent(QDropEvent* event)
{
    inserting(Insertion::Dropped, false, [&] { QLineEdit::dropEvent(event); });
}
