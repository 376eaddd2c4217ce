/*
 * A QSpinBox that passes each value change on as Change, with the index read from the object name
 * at that moment.
 */
#include "ASpinnerBox.h"

#include "EditTextRules.h"

ASpinnerBox::ASpinnerBox(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(-32768, 32767);
    setAccelerated(true);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { emit Change(Index(), v); });
}

int ASpinnerBox::Index() const
{
    return EditTextRules::controlIndex(objectName());
}

#include "moc_ASpinnerBox.cpp"
