#pragma once

#include "DialogScript.h"
#include "DialogService.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <ostream>

// Readable failures for the Qt types the tests compare (the QString printer is the suite's one, in
// TestDatabase.h).
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isValid() ? value.typeName() : "invalid") << ' ' << value.toString().toStdString();
}

// Message boxes answered by script for the length of a test, with the texts they showed.
class ScriptedBoxes
{
public:
    ScriptedBoxes() { DialogService::script().setEnabled(true); }
    ~ScriptedBoxes() { DialogService::script().setEnabled(false); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    QStringList texts() const
    {
        QStringList out;
        for (const ShownDialog& d : DialogService::script().shown())
            out << d.text;
        return out;
    }
    void clear() { DialogService::script().clear(); }
};

// Replaces the editor's text the way an input method delivers typing, so the control sees it
// as typed by the user.
inline void typeInto(QLineEdit* editor, const QString& text)
{
    editor->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Backspace);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
}

inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
}
