/*
 * A QCheckBox that passes toggled on as Click with the index from its object name; setting the
 * value it already has raises nothing.
 */
#include "CheckBox_XP.h"

#include "EditTextRules.h"

CheckBox_XP::CheckBox_XP(QWidget* parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(Index()); });
}

void CheckBox_XP::setValue(int value)
{
    if (value != 0 && value != 1)
        return;
    setChecked(value == 1);
}

int CheckBox_XP::Index() const
{
    return EditTextRules::controlIndex(objectName());
}

#include "moc_CheckBox_XP.cpp"
