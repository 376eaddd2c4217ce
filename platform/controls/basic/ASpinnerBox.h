#pragma once

#include <QSpinBox>

// A whole number with up and down arrows. Change is raised for every new value, whether typed,
// spun or set by the program, so that a form can wrap a value (month 13 back to 1) in its
// handler. The range is wide by default: forms that wrap values must see the value past the end.
//
// Change carries the box's index in its control array ("Spinner(1)" gives 1, -1 outside one).
class ASpinnerBox : public QSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)

public:
    explicit ASpinnerBox(QWidget* parent = nullptr);

    int Value() const { return value(); }
    int Min() const { return minimum(); }
    void setMin(int min) { setMinimum(min); }
    int Max() const { return maximum(); }
    void setMax(int max) { setMaximum(max); }

    Q_INVOKABLE int Index() const;
    Q_INVOKABLE QString typeName() const { return QStringLiteral("ASPINNERBOX"); }

signals:
    void Change(int Index, int Value);
};
