#include "PartnerLookups.h"

#include "Database.h"
#include "PickerService.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

namespace PartnerLookups {

PickerField contactType(int kind)
{
    return {.name = QStringLiteral("pdmlxlx"),
            .parameters = {{QStringLiteral("pdmsfmx"), 1}, {QStringLiteral("pdmsx"), kind}},
            .typed = PickerField::IdWhenFound};
}

bool typeHelp(SystemObject* system, int progId, int kind, QString* text, QVariant* value)
{
    PickerService* picker = contactType(kind).prepare(system, progId);
    if (!picker)
        return false;
    picker->Show(QVariant(), QVariant(), *text, *value);
    return true;
}

// Typed text names a contact type of the card's kind that has no types below it, by its name or
// its code; without a picker for contact types the card looks it up itself.
void typeValidate(SystemObject* system, int progId, int kind, const QString& text, const QString& current, QVariant* value,
                  QString* shown)
{
    if (!system)
        return;
    if (contactType(kind).lookUp(system, progId, text, QString(), QString(), current, value, shown)
        != PickerField::NoPicker)
        return;
    Recordset rs = system->Database()
                       ->Command(QStringLiteral("select 联系类型ID,联系类型 from pdmlxlx where (联系类型=:t or 编码=:t)"
                                                " and 是否明细=1 and 属性=:kind order by 编码"))
                       .bind(QStringLiteral("t"), text.trimmed())
                       .bind(QStringLiteral("kind"), kind)
                       .Recordset();
    if (rs.isValid() && !rs.IsEmpty()) {
        *value = rs.Fields(0);
        *shown = ValueConverter::ToText(rs.Fields(1));
    }
}

}  // namespace PartnerLookups
