#include "SelDjxz.h"

#include "Database.h"
#include "MasterFormsClasses.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelDjxz);

namespace {

const QString Natures =
    QStringLiteral("select code,caption from xt_billattribute where ProgID=:prog and attribute='单据性质'");
const QString Order = QStringLiteral(" order by code,autoid");

} // namespace

SelDjxz::SelDjxz(QWidget* parent) : ListPicker(QStringLiteral("SelDjxz"), QStringLiteral("单据性质"), parent) {}

QVariantMap SelDjxz::program() const
{
    const QString given = parameterText(QStringLiteral("ProgID"));
    return {{QStringLiteral("prog"), given.isEmpty() ? progId() : ValueConverter::ToLong(given)}};
}

QString SelDjxz::listQuery(QVariantMap& values) const
{
    values = program();
    return Natures + Order;
}

QList<ListPicker::Column> SelDjxz::columns() const
{
    return {{QStringLiteral("code"), QStringLiteral("编码")}, {QStringLiteral("caption"), QStringLiteral("单据性质")}};
}

void SelDjxz::take(const Record& record)
{
    m_value = record.text(QStringLiteral("code"));
    m_text = record.text(QStringLiteral("caption"));
}

bool SelDjxz::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    QVariantMap values = program();
    values.insert(QStringLiteral("typed"), psText.trimmed());
    const QString typed = system() ? QStringLiteral(" and ")
                                         + SqlCondition::sameTextInAny(system()->Database()->dialect(),
                                                                       {QStringLiteral("caption"), QStringLiteral("code")},
                                                                       QStringLiteral(":typed"))
                                   : QString();
    lookUp(Natures + typed + Order, values, sReturnField_Code, sReturnField_Name);
    return false;
}
