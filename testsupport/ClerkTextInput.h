#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QString>
#include <QTest>
#include <QTextBoundaryFinder>

// The ways a clerk puts text into a line edit where its cursor stands: the clipboard and Ctrl+V, a
// drop, an input method's commit, and keys, one character a reader sees a key.
namespace ClerkTextInput {

inline void paste(QLineEdit* edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Dropped where the cursor stands: the line edit, shown, is painted first, so that a long text
// is scrolled to the cursor as the clerk sees it.
inline void drop(QLineEdit* edit, const QString& text)
{
    edit->repaint();
    QMimeData data;
    data.setText(text);
    QDropEvent event(edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Handed to the line edit as a drag that ends over it is (without a drag under way, the
    // application would hand it to no one).
    static_cast<QObject*>(edit)->event(&event);
}

inline void commit(QLineEdit* edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

inline void keys(QLineEdit* edit, const QString& text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0; from = to, to = characters.toNextBoundary())
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(from, to - from), Qt::NoModifier);
}

// Each way by name, as the message of a paste or a drop cut at a box's length names what it cut
// (none for typing, which is not told).
struct Way
{
    const char* name;
    void (*put)(QLineEdit*, const QString&);
    const char* told;
};

inline constexpr Way Ways[] = {
    {"paste", paste, "粘贴的内容"},
    {"drop", drop, "拖入的内容"},
    {"input method", commit, nullptr},
    {"keys", keys, nullptr},
};

}  // namespace ClerkTextInput
