#include "SelJldw.h"

#include "MasterFormsClasses.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelJldw);

namespace {

const QString Units = QStringLiteral("select 计量单位ID,计量单位编码,计量单位 from pdmjldw");
const QString Order = QStringLiteral(" order by 计量单位编码,计量单位ID");

} // namespace

SelJldw::SelJldw(QWidget* parent) : ListPicker(QStringLiteral("SelJldw"), QStringLiteral("计量单位"), parent) {}

QString SelJldw::listQuery(QVariantMap&) const
{
    return Units + Order;
}

QList<ListPicker::Column> SelJldw::columns() const
{
    return {{QStringLiteral("计量单位编码"), QStringLiteral("编码")}, {QStringLiteral("计量单位"), QStringLiteral("计量单位")}};
}

void SelJldw::take(const Record& record)
{
    m_value = record.isEmpty() ? 0 : ValueConverter::ToLong(record.field(QStringLiteral("计量单位ID")));
    m_text = record.text(QStringLiteral("计量单位"));
}

bool SelJldw::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    lookUp(Units + QStringLiteral(" where 计量单位=:typed or 计量单位编码=:typed") + Order,
           {{QStringLiteral("typed"), psText.trimmed()}}, sReturnField_Code, sReturnField_Name);
    return false;
}
