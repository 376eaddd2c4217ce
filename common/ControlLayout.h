#pragma once

class QWidget;

// Proportional layout of a form whose controls stand at fixed places. RecordControlLayout notes
// the form's size and writes each control's design place into its dynamic property "Tag" as
// "left top width height " in twips (a line: "x1 y1 x2 y2 "); ScaleControlLayout puts each
// control at its noted place times the form's present width and height ratios. Controls that a
// Qt layout places are left to it; controls in containers move within their container.

enum class LayoutRules
{
    // Text, combo and date boxes, scroll bars and graphical buttons keep their height; labels,
    // check boxes, option buttons and shapes only move; everything else scales fully.
    Card,
    // As Card, but toolbars, Button2 buttons and tab strips keep their height too, labels (with a
    // noted place) and option buttons keep their left, and a control without a noted place stays.
    DocumentList,
};

// Notes the design; then, on a screen wider than 9600 twips, grows the form by screen width /
// 9600 and screen height / 7200 (FitToScreen).
void RecordControlLayout(QWidget* form);
void FitToScreen(QWidget* form);
// Does nothing before RecordControlLayout. A control that cannot be placed is skipped.
void ScaleControlLayout(QWidget* form, LayoutRules rules = LayoutRules::Card);
