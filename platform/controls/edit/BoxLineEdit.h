#pragma once

#include <QLineEdit>

// The line edit of a text box. It tells what is inserting into it while that runs: the clerk's
// typing (a key, an input method's text), a paste (the keys, the middle button), a drop, or else
// code; and how long the text it inserts into was, less the selection the insertion replaces.
class BoxLineEdit : public QLineEdit
{
public:
    enum class Insertion { Code, Typed, Pasted, Dropped };

    explicit BoxLineEdit(QWidget* parent = nullptr);

    Insertion insertion() const { return m_insertion; }
    // -1 while code inserts: the line edit does not say.
    int lengthBefore() const { return m_lengthBefore; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    template <typename Handle>
    void inserting(Insertion insertion, bool replacesSelection, Handle&& handle);

    Insertion m_insertion = Insertion::Code;
    int m_lengthBefore = -1;
};
