#include "BoxLineEdit.h"

#include "ColumnText.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace {

// The part of `after` an edit of `before` inserted, [from, to): the text before and after it was
// there before the edit. An insertion leaves the cursor behind what it put in: where the length
// of the text inserted into is known, that places the insertion exactly; otherwise (code, an undo)
// it is what lies between the longest unchanged start and end.
struct InsertedPart
{
    qsizetype from = 0;
    qsizetype to = 0;
};

InsertedPart insertedPart(QStringView before, QStringView after, int cursor, int lengthBefore)
{
    const auto keptAround = [&](qsizetype from, qsizetype to) {
        const qsizetype tail = after.size() - to;
        return from >= 0 && from <= to && to <= after.size() && from + tail <= before.size()
               && after.first(from) == before.first(from) && after.last(tail) == before.last(tail);
    };
    InsertedPart part;
    if (const qsizetype from = cursor - (after.size() - lengthBefore); lengthBefore >= 0 && keptAround(from, cursor)) {
        part = {from, cursor};
    } else {
        qsizetype head = 0;
        while (head < before.size() && head < after.size() && before.at(head) == after.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < after.size() - head
               && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
            ++tail;
        part = {head, after.size() - tail};
    }
    // Never between the halves of a pair: a character that changed changed whole.
    if (part.from > 0 && part.from < after.size() && after.at(part.from).isLowSurrogate()
        && after.at(part.from - 1).isHighSurrogate())
        --part.from;
    if (part.to > 0 && part.to < after.size() && after.at(part.to).isLowSurrogate()
        && after.at(part.to - 1).isHighSurrogate())
        ++part.to;
    return part;
}

// An inserted text on one line: each line break (\r\n, \r, \n) and tab a space, as the line edit
// shows them.
QString insertedOnOneLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

}  // namespace

// The line edit hands every edit to its validator before it shows it: each way text comes in (a
// key, an input method, a paste, a drop, an undo, code's insert) is judged in one place.
class BoxLineEdit::Judge : public QValidator
{
public:
    explicit Judge(BoxLineEdit* edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }

    State validate(QString& text, int& cursor) const override { return m_edit->judge(text, cursor); }

private:
    BoxLineEdit* m_edit;
};

BoxLineEdit::BoxLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The line edit's own limit counts the halves of a pair and cuts between them: the limit is
    // kept here instead (and the line edit's would stop a text without one at 32 767).
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new Judge(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

void BoxLineEdit::showWhole(const QString& text)
{
    const QScopedValueRollback<bool> whole(m_whole, true);
    setText(text);
}

QValidator::State BoxLineEdit::judge(QString& text, int& cursor)
{
    if (m_whole || text == m_before)
        return QValidator::Acceptable;
    InsertedPart part = insertedPart(m_before, text, cursor, m_lengthBefore);
    const bool cursorBehind = cursor == part.to;
    const qsizetype oldTo = part.to;

    const QString inserted = text.mid(part.from, part.to - part.from);
    if (const QString line = insertedOnOneLine(inserted); line != inserted) {
        text.replace(part.from, inserted.size(), line);
        part.to = part.from + line.size();
    }
    if (m_limit > 0) {
        const QStringView all(text);
        const int around = ColumnText::length(all.first(part.from)) + ColumnText::length(all.sliced(part.to));
        const int room = std::max(m_limit - around, 0);
        const qsizetype end = ColumnText::fittingEnd(all, part.from, part.to, room);
        if (end < part.to) {
            const int kept = ColumnText::shownLength(all.sliced(part.from, end - part.from));
            text.remove(end, part.to - end);
            part.to = end;
            m_keptFrom = part.from;
            m_keptTo = end;
            emit insertionCut(kept, room);
        }
    }
    if (cursorBehind)
        cursor = int(part.to);
    else if (cursor > oldTo)
        cursor = int(std::clamp<qsizetype>(cursor + part.to - oldTo, part.to, text.size()));
    // Nothing went in and nothing went out: the edit is taken back whole, as a key the box has no
    // room for is simply not taken.
    return text == m_before ? QValidator::Invalid : QValidator::Acceptable;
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

// A drop goes in where it lands, leaving the selection be. The line edit selects what was dropped
// by its length: of a cut drop, only what went in is selected.
void BoxLineEdit::dropEvent(QDropEvent* event)
{
    m_keptFrom = m_keptTo = -1;
    inserting(Insertion::Dropped, false, [&] { QLineEdit::dropEvent(event); });
    if (m_keptFrom >= 0)
        setSelection(int(m_keptFrom), int(m_keptTo - m_keptFrom));
    m_keptFrom = m_keptTo = -1;
}
