#pragma once

#include "BoxLineEdit.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QToolButton;
class TextBoxSetup;

// The forms' text box: a caption, the text and a lookup button. Besides the shown Text a box
// holds a Value, the id behind a looked-up name. What the box takes is set through Setup().
//
// Typed text is judged when the box is left, on Enter and when the form asks IsValid: a number
// or date box refuses text that is no number or date (a number box also a number beyond what
// Money keeps exactly or outside its Domain) (the previous text comes back and the error text is
// shown), a list box text that is none of its choices; then ValidateText lets the form look the
// text up. IsValid also refuses a number outside the domain's least and most that the form put
// into the box. A box judged by that event (JudgeType 2) whose handler finds nothing
// keeps the typed text with an empty Value, shows its error text and is not valid.
//
// Events carry the box's index in its control array first (-1 outside an array), taken from an
// objectName "name(i)". By-reference arguments are pointers: connect directly.
class jqTxt_S : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)

public:
    explicit jqTxt_S(QWidget* parent = nullptr);
    ~jqTxt_S() override;

    QString Text() const;
    void setText(const QString& text);
    QVariant Value() const { return m_value; }
    void setValue(const QVariant& value);
    QString Caption() const;
    void setCaption(const QString& caption);
    // The caption as a message names the box: without its colon and the blanks that spread it
    // over the box's width ("备    注:" is 备注).
    QString Name() const;
    // A locked box takes no typing and opens no lookup.
    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    // Whether the box is judging what was typed into it: its form's lookup may have a window up
    // meanwhile (a choice among the records the text names), and the form's boxes lose the focus
    // to it without the clerk leaving them.
    bool judging() const { return m_judging; }
    // 0 left, 1 right, 2 centred.
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);

    TextBoxSetup* Setup() const { return m_setup; }

    // The most characters the column the box is saved to keeps (0: no limit), set by the form that
    // saves it, counted as the column counts them (ColumnText). Typing stops there, or at the
    // setup's MaxLength when that is less; without either a box takes a text of any length. A key
    // at the limit is not taken; what a paste or a drop would add past it is dropped, never half a
    // character, and the box says how many of the characters the clerk sees it kept. Text put in
    // by code (and a choice or a formatted number or date the box makes itself) is never cut: the
    // save that meets a longer one refuses it, naming the box. The box keeps one line: a pasted
    // line break or tab comes in as a space (BoxLineEdit).
    int ColumnLength() const { return m_columnLength; }
    void setColumnLength(int length);

    // Active: the box takes input (enabled and not locked).
    Q_INVOKABLE bool IsActive() const;
    // Judges text still waiting to be judged; false (after showing the box's own message and
    // taking the focus) while the box holds text that was not accepted, or nothing while required.
    Q_INVOKABLE bool IsValid();
    // Shows the box's wrong-input text (its setup's error message, else its caption's) and takes the
    // focus, as a refused typed text does: for a form that refuses what the box stands for.
    void showWrongInput();
    // What the ValidateText handler says of text it did not find (which list lacks it, who fills
    // that list): shown under the box's error text for as long as that text stays unfound. Each
    // judgement of typed text starts without one.
    void setNotFoundNote(const QString& note) { m_notFoundNote = note; }

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("jqTxt_S"); }

    QLineEdit* editor() const { return m_edit; }

signals:
    // a: the help key, b: the help query of the setup. text and value start as the box's and are
    // taken by the box when the handler changes them.
    void HelpRequest(int Index, QVariant a, QVariant b, QString* text, QVariant* value);
    // text: the typed text; text2, text3: the help key and query. A handler that finds the text
    // fills value and display; the box then shows display and holds value.
    void ValidateText(int Index, QString text, QString text2, QString text3, QVariant* value, QString* display);
    // On the context-menu gesture. v: the box's Value; a, b: help key and query; c: its Text.
    void PopupRequest(int Index, QVariant v, QVariant a, QVariant b, QVariant c);
    void TextChanged(int Index);
    void LostFocus(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applySetup();
    // The most characters typing gives the box: the column's length or the setup's MaxLength,
    // whichever is less; 0: no limit.
    int typingLimit() const;
    // Shows a text from code, or one the box made itself (a choice, a formatted number or date),
    // whole whatever the limit.
    void showWhole(const QString& text);
    // Tells, once the edit under way is over, that a paste, a drop or an insertion by code was cut
    // at the limit, keeping `kept` of its characters as the clerk counts them, with `room` left for
    // it; typing past the limit is not told.
    void tellCut(int kept, int room);
    void applyColors();
    bool judgeTyped();
    bool withinDomain() const;
    bool refuse(const QString& message);
    void showError(const QString& message);
    QString errorText() const;
    // The error text of a text the lookup did not find, with the handler's note.
    QString notFoundText() const;
    void openHelp();
    QToolButton* helpButton();
    void raiseHelpRequest();
    void showCalendar();
    void showList();
    void takeChoice(const QString& text);
    void moveFocusOn();

    QLabel* m_caption = nullptr;
    BoxLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;  // made when the box first offers help
    TextBoxSetup* m_setup = nullptr;

    QVariant m_value;
    QString m_judgedText;    // the text last taken; a refused text brings it back
    bool m_typed = false;    // typed text waits to be judged
    bool m_invalid = false;  // the text shown was not found by the lookup
    QString m_notFoundNote;  // the handler's note on that text
    bool m_judging = false;
    int m_setCount = 0;      // counts Text and Value writes, to see a handler fill the box itself
    bool m_locked = false;
    int m_columnLength = 0;
    bool m_lengthTold = false;  // a message of the limit waits for the edit to end
    int m_alignment = 0;
    qint64 m_foreColor = -1;
    qint64 m_backColor = -1;
};
