/*
 * Turns Qt widgets into the names, array indexes and control list that the form routines work
 * with. FormControls walks the widget tree through collect, which asks isContainer whether to go
 * inside a widget; isContainer may in turn ask ControlTypeName, so the name a widget reports can
 * open it to the walk. Name and index both come from the object name through one shared pattern.
 * No result is cached, so a renamed or added widget shows in the next call.
 */
#include "ControlNames.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

namespace {

const QRegularExpression& arrayName()
{
    // The first group is greedy, so the last pair of brackets counts: "Box(1)(2)" splits into
    // "Box(1)" and 2.
    static const QRegularExpression pattern(QStringLiteral("^(.*)\\((\\d+)\\)$"));
    return pattern;
}

QString classicName(const QObject* control)
{
    // qobject_cast accepts subclasses too, so the order matters: QTextEdit, QTreeView, QListView
    // and QLabel are all QFrames and must be tested before the frame case.
    if (qobject_cast<const QRadioButton*>(control))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QCheckBox*>(control))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QComboBox*>(control))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QDateTimeEdit*>(control))
        return QStringLiteral("DTPicker");
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control)
        || qobject_cast<const QPlainTextEdit*>(control))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QTreeView*>(control))
        return QStringLiteral("TreeView");
    if (qobject_cast<const QListView*>(control))
        return QStringLiteral("ListView");
    if (qobject_cast<const QLabel*>(control))
        return QStringLiteral("Label");
    if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control))
        return QStringLiteral("CommandButton");
    if (const auto* bar = qobject_cast<const QScrollBar*>(control))
        return bar->orientation() == Qt::Vertical ? QStringLiteral("VScrollBar") : QStringLiteral("HScrollBar");
    if (qobject_cast<const QGroupBox*>(control))
        return QStringLiteral("Frame");
    if (const auto* frame = qobject_cast<const QFrame*>(control)) {
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            return QStringLiteral("Line");
        // Compared by exact class name, since many widgets derive from QFrame and should fall
        // through to their own class name.
        if (qstrcmp(control->metaObject()->className(), "QFrame") == 0)
            return QStringLiteral("Frame");
    }
    if (qstrcmp(control->metaObject()->className(), "QWidget") == 0)
        return QStringLiteral("PictureBox");
    return QString::fromLatin1(control->metaObject()->className());
}

// Plain containers hold controls of the form; every other widget is one control, whatever
// widgets it is built of.
bool isContainer(const QWidget* widget)
{
    const char* name = widget->metaObject()->className();
    // The class name must match exactly, so a custom subclass of QWidget counts as one control,
    // and its inner widgets stay out of the list unless a test below lets it in. A QFrame drawn as
    // a line holds nothing and is no container.
    if (qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0 || qstrcmp(name, "QStackedWidget") == 0)
        return !(qobject_cast<const QFrame*>(widget)
                 && (static_cast<const QFrame*>(widget)->frameShape() == QFrame::HLine
                     || static_cast<const QFrame*>(widget)->frameShape() == QFrame::VLine));
    return qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QScrollArea*>(widget)
           || qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QSplitter*>(widget)
           || ControlTypeName(widget).compare(QLatin1String("PANEL"), Qt::CaseInsensitive) == 0;
}

void collect(QWidget* container, QWidgetList& out)
{
    QObjectList children = container->children();
    // Takes the content widget's children, which passes over the viewport and scroll bars; the
    // content widget itself is not listed.
    if (auto* area = qobject_cast<QScrollArea*>(container); area && area->widget())
        children = area->widget()->children();
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        // The pages replace the direct children, which are Qt's own tab bar and page stack.
        children.clear();
        for (int i = 0; i < tabs->count(); ++i)
            children.append(tabs->widget(i));
    }
    for (QObject* child : std::as_const(children)) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        // An unnamed container is left out of the list but still searched.
        if (!widget->objectName().isEmpty())
            out.append(widget);
        if (isContainer(widget))
            collect(widget, out);
    }
}

}  // namespace

qint16 GetControlIndex(const QObject* control)
{
    if (!control)
        return -1;
    const QRegularExpressionMatch match = arrayName().match(control->objectName());
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int index = match.captured(2).toInt(&ok);
    // An index above 32767, or one too long for int, counts as no array member here, though
    // ControlName still cuts its brackets off.
    return ok && index <= 32767 ? qint16(index) : qint16(-1);
}

QString ControlName(const QObject* control)
{
    if (!control)
        return QString();
    const QRegularExpressionMatch match = arrayName().match(control->objectName());
    return match.hasMatch() ? match.captured(1) : control->objectName();
}

QString ControlTypeName(const QObject* control)
{
    if (!control)
        return QString();
    const QMetaObject* meta = control->metaObject();
    // typeName() must be invokable and return a QString; a failed call or an empty name falls
    // through to the property. The direct connection runs it at once, so the result is there to
    // read.
    const int method = meta->indexOfMethod("typeName()");
    if (method >= 0) {
        QString name;
        if (meta->method(method).invoke(const_cast<QObject*>(control), Qt::DirectConnection, Q_RETURN_ARG(QString, name))
            && !name.isEmpty())
            return name;
    }
    const QVariant property = control->property("typeName");
    if (property.isValid() && !property.toString().isEmpty())
        return property.toString();
    return classicName(control);
}

QWidgetList FormControls(QWidget* form)
{
    QWidgetList controls;
    if (form)
        collect(form, controls);
    return controls;
}
