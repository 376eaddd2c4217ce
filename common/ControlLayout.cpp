/*
 * Scales a form's fixed-place controls along with the form. The record step stores the form's size
 * and each free control's place as dynamic properties, and the scaling step multiplies the stored
 * places by present size / recorded size. Because it starts from the stored design and not from
 * the last positions, repeated resizing adds up no rounding error. Recording has to come first,
 * while the controls still stand at their design places. FitToScreen resizes the form alone; the
 * controls follow with the next scaling call.
 */
#include "ControlLayout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QWidget>

#include "ControlNames.h"

namespace {

// Writing multiplies by this and reading divides by it, so a place survives the trip through Tag;
// it also makes 9600 and 7200 in FitToScreen stand for 640 and 480 pixels.
constexpr int kTwipsPerPixel = 15;
const char* const kDesignSize = "gdDesignSize";

// The orientation is written when the answer is true and left untouched otherwise.
bool isLine(const QWidget* widget, Qt::Orientation* orientation = nullptr)
{
    const auto* frame = qobject_cast<const QFrame*>(widget);
    if (!frame || (frame->frameShape() != QFrame::HLine && frame->frameShape() != QFrame::VLine))
        return false;
    if (orientation)
        *orientation = frame->frameShape() == QFrame::HLine ? Qt::Horizontal : Qt::Vertical;
    return true;
}

// A Qt layout or splitter places its own widgets; the proportional layout leaves them alone.
bool placedByLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    // A splitter places its children without a QLayout, so the indexOf test below would miss them.
    if (qobject_cast<const QSplitter*>(parent))
        return true;
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

QString placeText(const QWidget* widget)
{
    // Geometry is relative to the parent. A box at 10,20 sized 100 x 25 gives "150 300 1500 375 ";
    // a horizontal line at 10,20 sized 100 x 3 has its middle at 21 and gives "150 315 1650 315 ".
    const QRect r = widget->geometry();
    int a = r.x(), b = r.y(), c = r.width(), d = r.height();
    Qt::Orientation orientation;
    if (isLine(widget, &orientation)) {
        // A line is its two end points, drawn along the middle of its frame.
        if (orientation == Qt::Horizontal) {
            b = d = r.y() + r.height() / 2;
            c = r.x() + r.width();
        } else {
            a = c = r.x() + r.width() / 2;
            d = r.y() + r.height();
        }
    }
    QString text;
    for (int value : {a, b, c, d})
        text += QString::number(value * kTwipsPerPixel) + QLatin1Char(' ');
    return text;
}

// Up to four blank-separated numbers; a missing one is 0.
void readPlace(const QString& tag, double values[4])
{
    const QStringList parts = tag.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < 4; ++i)
        values[i] = i < parts.size() ? parts.at(i).toDouble() / kTwipsPerPixel : 0.0;
}

enum class Rule { Line, KeepHeight, MoveOnly, KeepLeft, Full, Stay };

// The order of the tests decides: the first ones hold for both rule sets, Card ends at its own
// return, and hasTag counts just for what comes after that.
Rule ruleFor(const QWidget* widget, LayoutRules rules, bool hasTag)
{
    if (isLine(widget))
        return Rule::Line;
    const QString type = ControlTypeName(widget).toUpper();
    const auto is = [&type](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (type == QLatin1String(name))
                return true;
        return false;
    };
    if (is({"COMBOBOX", "TEXTBOX", "DTPICKER", "VSCROLLBAR"}))
        return Rule::KeepHeight;
    // A button without a Style property reads as 0 and scales fully.
    if (is({"COMMANDBUTTON"}))
        return widget->property("Style").toInt() != 0 ? Rule::KeepHeight : Rule::Full;
    if (rules == LayoutRules::Card)
        return is({"LABEL", "CHECKBOX", "OPTIONBUTTON", "SHAPE"}) ? Rule::MoveOnly : Rule::Full;
    if (is({"NAVTOOLBAR", "TOOLBAR", "BUTTON2", "JQVSTABCTL", "TABSTRIP"}))
        return Rule::KeepHeight;
    if (is({"CHECKBOX", "SHAPE"}))
        return Rule::MoveOnly;
    if (is({"OPTIONBUTTON"}) || (is({"LABEL"}) && hasTag))
        return Rule::KeepLeft;
    return hasTag ? Rule::Full : Rule::Stay;
}

}  // namespace

void RecordControlLayout(QWidget* form)
{
    if (!form)
        return;
    // Taken before FitToScreen enlarges the form, so that the growth counts as a ratio above 1 in
    // the next scaling. A second call would take the enlarged form as the design.
    form->setProperty(kDesignSize, form->size());
    const QWidgetList controls = FormControls(form);
    for (QWidget* control : controls)
        if (!placedByLayout(control))
            control->setProperty("Tag", placeText(control));
    FitToScreen(form);
}

void FitToScreen(QWidget* form)
{
    if (!form)
        return;
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    if (size.width() * kTwipsPerPixel <= 9600)
        return;
    // On a 1920 x 1080 screen the factors are 28800 / 9600 = 3 and 16200 / 7200 = 2.25, so a 400 x
    // 300 form becomes 1200 x 675.
    form->resize(qRound(form->width() * (size.width() * kTwipsPerPixel / 9600.0)),
                 qRound(form->height() * (size.height() * kTwipsPerPixel / 7200.0)));
}

void ScaleControlLayout(QWidget* form, LayoutRules rules)
{
    if (!form)
        return;
    const QSize design = form->property(kDesignSize).toSize();
    // Without a recorded design toSize gives -1 x -1, which ends here; the test also keeps a zero
    // out of the divisions below.
    if (design.width() <= 0 || design.height() <= 0)
        return;
    const double rw = double(form->width()) / design.width();
    const double rh = double(form->height()) / design.height();
    const QWidgetList controls = FormControls(form);
    for (QWidget* control : controls) {
        if (placedByLayout(control))
            continue;
        const QString tag = control->property("Tag").toString();
        double v[4];
        readPlace(tag, v);
        const QRect now = control->geometry();
        switch (ruleFor(control, rules, !tag.trimmed().isEmpty())) {
        case Rule::Line: {
            Qt::Orientation orientation = Qt::Horizontal;
            isLine(control, &orientation);
            const int x1 = qRound(v[0] * rw), y1 = qRound(v[1] * rh), x2 = qRound(v[2] * rw), y2 = qRound(v[3] * rh);
            // Undoes the centring of placeText: with both ratios 2, a line noted as 10,21 to
            // 110,21 with a height of 3 gets left 20, top 42 - 1 = 41 and width 200. The thickness
            // stays, and the length does not fall below 1 pixel.
            if (orientation == Qt::Horizontal)
                control->setGeometry(x1, y1 - now.height() / 2, qMax(1, x2 - x1), now.height());
            else
                control->setGeometry(x1 - now.width() / 2, y1, now.width(), qMax(1, y2 - y1));
            break;
        }
        case Rule::KeepHeight:
            control->setGeometry(qRound(v[0] * rw), qRound(v[1] * rh), qRound(v[2] * rw), now.height());
            break;
        case Rule::MoveOnly:
            control->move(qRound(v[0] * rw), qRound(v[1] * rh));
            break;
        case Rule::KeepLeft:
            control->move(now.x(), qRound(v[1] * rh));
            break;
        case Rule::Full:
            control->setGeometry(qRound(v[0] * rw), qRound(v[1] * rh), qRound(v[2] * rw), qRound(v[3] * rh));
            break;
        case Rule::Stay:
            break;
        }
    }
}
