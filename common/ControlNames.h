#pragma once

#include <QString>
#include <QWidgetList>

class QObject;
class QWidget;

// How the shared form routines name the controls of a form. A control array member carries the
// object name "name(i)"; a control's type name is the classic name that layout files and the
// scaling rules compare without regard to case: the name a control reports through its
// invokable typeName(), else a dynamic property "typeName", else the classic name of the Qt
// widget it is (TextBox, ComboBox, CheckBox, OptionButton, DTPicker, TreeView, ListView, Label,
// CommandButton, VScrollBar, HScrollBar, Line, Frame, PictureBox), else its class name.

// The control's index in its control array; -1 for a control in no array (or no control).
qint16 GetControlIndex(const QObject* control);

// The object name without the "(i)" of a control array member.
QString ControlName(const QObject* control);

QString ControlTypeName(const QObject* control);

// The controls of a form in the order of its Controls collection: the named child widgets, and
// inside plain containers (QWidget, QFrame, QGroupBox, Panel, QSplitter, QScrollArea contents,
// tab pages) theirs, each container before what it holds. The parts of a composite control (a grid's view, a text
// box's editor) are not controls of the form.
QWidgetList FormControls(QWidget* form);
