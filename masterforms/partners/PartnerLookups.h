#pragma once

#include <QString>
#include <QVariant>

#include "PickerField.h"

class SystemObject;

// The look-up of the partner card's contact type: picker "pdmlxlx", limited to types without
// sub-types of the card's kind.
namespace PartnerLookups {

// The contact-type picker of a partner kind, offering only types without sub-types.
PickerField contactType(int kind);

// Shows the contact-type picker; false when there is none for this program.
bool typeHelp(SystemObject* system, int progId, int kind, QString* text, QVariant* value);

// Looks typed text up as a contact type; without a picker for contact types the type is found
// by its name or code among the types of that kind that have no sub-types. `value` and `shown`
// stay empty when nothing matches.
void typeValidate(SystemObject* system, int progId, int kind, const QString& text, const QString& current, QVariant* value,
                  QString* shown);

}  // namespace PartnerLookups
