#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class SearchBinding;
class SearchField;

// The search line above a list. The user types; once the typing pauses (Settings(1): the pause
// in milliseconds, 500 unless set) or at Enter, Search is raised with the text and the filter
// mode; emptying the text (Escape, the clear button, deleting it) raises Reset. The list does the
// searching itself, in the checked fields (SearchFields) of the grid the box is bound to (a list
// that asks the database builds its condition from the text with SearchFilter); the
// field menu (the button at the left, F4 or Alt+Down) lets the user check fields.
//
// KeyDown and KeyUp pass the box's keys to its form first: a handler that sets *KeyCode to 0
// swallows the key (the lists move their grid with Up and Down that way).
class SearchBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Filter READ Filter WRITE setFilter)

public:
    explicit SearchBox(QWidget* parent = nullptr);

    QString Text() const;
    // Raises Search or Reset as typing would, so that a list follows a text set by the program.
    void setText(const QString& text);
    // Filter mode: the list hides rows that do not match instead of moving to the first match.
    bool Filter() const { return m_filter; }
    void setFilter(bool on) { m_filter = on; }

    SearchBinding* Binding() const { return m_binding; }
    // The checked fields, in field order.
    QList<SearchField*> SearchFields() const;

    // Setting 1 is the typing pause in milliseconds (0 searches at every change). False for a
    // setting the box does not have or a value that is no whole number of at least 0.
    Q_INVOKABLE bool setSettings(int index, const QString& value);
    Q_INVOKABLE QString Settings(int index) const;

    // The user's choice of fields as a text for the layout file, and back. GetStatus ignores an
    // empty or unreadable text and field numbers the binding does not have.
    Q_INVOKABLE QString SaveStatus() const;
    Q_INVOKABLE void GetStatus(const QString& status);

    Q_INVOKABLE void showFieldMenu();
    Q_INVOKABLE QString typeName() const { return QStringLiteral("SEARCHBOX"); }

    QLineEdit* editor() const { return m_edit; }
    QMenu* fieldMenu() const { return m_menu; }

signals:
    void Search(QString Text, bool Filter);
    void Reset();
    void KeyDown(int* KeyCode, int Shift);
    void KeyUp(int* KeyCode, int Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);
    void raiseSearch();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    QLineEdit* m_edit;
    QToolButton* m_fieldsButton;
    QMenu* m_menu;
    QTimer* m_pause;
    SearchBinding* m_binding;
    bool m_filter = false;
};
