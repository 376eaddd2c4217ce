#include "SelBm.h"

#include "MasterFormsClasses.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelBm);

namespace {

const QString Departments = QStringLiteral("select 部门ID,部门名称 from pdmbm");
const QString Order = QStringLiteral(" order by 部门ID");

} // namespace

SelBm::SelBm(QWidget* parent) : ListPicker(QStringLiteral("SelBm"), QStringLiteral("部门"), parent) {}

QString SelBm::listQuery(QVariantMap&) const
{
    return Departments + Order;
}

QList<ListPicker::Column> SelBm::columns() const
{
    return {{QStringLiteral("部门名称"), QStringLiteral("部门名称")}};
}

void SelBm::take(const Record& record)
{
    m_value = record.isEmpty() ? 0 : ValueConverter::ToLong(record.field(QStringLiteral("部门ID")));
    m_text = record.text(QStringLiteral("部门名称"));
}

bool SelBm::Validate(const QString&, const QString&, const QString&, const QString& psText,
                     QString& sReturnField_Code, QString& sReturnField_Name)
{
    lookUp(Departments + QStringLiteral(" where 部门名称=:typed") + Order, {{QStringLiteral("typed"), psText.trimmed()}},
           sReturnField_Code, sReturnField_Name);
    return false;
}
