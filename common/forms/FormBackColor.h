#pragma once

class ParameterCollection;
class QWidget;

// A form fills its whole area with its window colour: the editor pages of several programs lie
// on top of each other, and a form that left its background to its parent would let the page
// below show through. Called once when the form is made.
void paintOwnBackground(QWidget* form);

// The form's back colour from the "backcolor" parameter the editor gives (a colour number, blue
// in the high byte); a system colour number leaves the form's own colour. Nothing without it.
void applyBackColor(QWidget* form, const ParameterCollection* parameters);
