/*
 * Gives a form its background: filling is switched on for the form's own area, and a plain colour
 * number in the parameters also replaces the palette's Window colour.
 */
#include "FormBackColor.h"

#include "ControlCodes.h"
#include "ParameterCollection.h"
#include "ValueConverter.h"

#include <QPalette>
#include <QWidget>

void paintOwnBackground(QWidget* form)
{
    if (form)
        form->setAutoFillBackground(true);
}

void applyBackColor(QWidget* form, const ParameterCollection* parameters)
{
    if (!form || !parameters || !parameters->Exists(QStringLiteral("backcolor")))
        return;
    const quint32 colour = quint32(ValueConverter::ToDouble(parameters->value(QStringLiteral("backcolor"))));
    if (ControlCodes::isSystemColor(colour))
        return;
    // The form's other palette roles are carried over unchanged.
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, ControlCodes::rgbColor(colour));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}
