#pragma once

#include <QLineEdit>
#include <QValidator>

// The line edit of a text box and of a grid's cell. It keeps one line: a line break or a tab that
// an insertion brings (a paste, a drop, an input method's text) comes in as a space, as the line
// edit shows it.
//
// Held to a limit, it takes whole characters only, counted as a text column counts them
// (ColumnText): what an insertion brings past the limit is dropped, the cut falling between two
// characters a reader sees, and insertionCut says how much of it went in. A text shown whole
// (from code) is never cut; while it is longer than the limit an edit may shorten it, but adds
// nothing past the limit.
//
// It tells what is inserting into it while that runs: the clerk's typing (a key, an input
// method's text), a paste (the keys, the middle button), a drop, or else code.
class BoxLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class Insertion { Code, Typed, Pasted, Dropped };

    explicit BoxLineEdit(QWidget* parent = nullptr);

    Insertion insertion() const { return m_insertion; }

    // The most characters an edit leaves; 0: no limit.
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    // Shows a text from code whole, whatever the limit.
    void showWhole(const QString& text);

signals:
    // An insertion went past the limit: `kept` of its characters, as a reader counts them, went in;
    // `room` is how many characters, as the column counts them, the limit left it (0: the box was
    // full).
    void insertionCut(int kept, int room);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Judge;
    // The text an edit leaves, as the line edit's validator gets it: what the edit inserted kept
    // on one line and to the limit. Invalid when nothing of an insertion is left, so that the line
    // edit takes back the edit without a change.
    QValidator::State judge(QString& text, int& cursor);

    template <typename Handle>
    void inserting(Insertion insertion, bool replacesSelection, Handle&& handle);

    Insertion m_insertion = Insertion::Code;
    // How long the text inserted into was, less the selection the insertion replaces; -1 while
    // code inserts: the line edit does not say.
    int m_lengthBefore = -1;
    int m_limit = 0;
    bool m_whole = false;
    QString m_before;  // the text as the line edit showed it before the edit under way
    // What of a cut drop went in, to be selected: the line edit would select as much as was dropped.
    qsizetype m_keptFrom = -1;
    qsizetype m_keptTo = -1;
};
