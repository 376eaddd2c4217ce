#pragma once

class ParameterCollection;
class QWidget;

// The form's back colour from the "backcolor" parameter the editor gives (a colour number, blue
// in the high byte); a system colour number leaves the form's own colour. Nothing without it.
void applyBackColor(QWidget* form, const ParameterCollection* parameters);
