/*
 * Lists the natures of one document program and resolves typed text against the same rows. Both
 * the list and the look-up start from natures, which chooses the program and fills the values, and
 * both end in the same order. The chosen row reaches the caller through take.
 */
#include "SelDjxz.h"

#include "Database.h"
#include "MasterFormsClasses.h"
#include "ProgramAttributes.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelDjxz);

namespace {

// Rows with equal codes are put in a fixed order by autoid. The leading space lets the text be
// appended directly.
const QString Order = QStringLiteral(" order by code,autoid");

} // namespace

SelDjxz::SelDjxz(QWidget* parent) : ListPicker(QStringLiteral("SelDjxz"), QStringLiteral("单据性质"), parent) {}

// The parameter wins over the picker's own program whenever it is not blank. The statement is
// returned without an order, so that Validate can still add a condition to it.
QString SelDjxz::natures(QVariantMap& values) const
{
    const QString given = parameterText(QStringLiteral("ProgID"));
    const qint64 program = given.isEmpty() ? progId() : ValueConverter::ToLong(given);
    return ProgramAttributes::itemsQuery(program, QStringLiteral("单据性质"), values);
}

QString SelDjxz::listQuery(QVariantMap& values) const
{
    return natures(values) + Order;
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

// The incoming statement and field names are not used; the outcome goes back through the two
// reference texts, not the return value. The typed condition needs the database's dialect and is
// therefore built only when there is a system.
bool SelDjxz::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    QVariantMap values;
    const QString natureList = natures(values);
    values.insert(QStringLiteral("typed"), psText.trimmed());
    const QString typed = system() ? QStringLiteral(" and ")
                                         + SqlCondition::sameTextInAny(system()->Database()->dialect(),
                                                                       {QStringLiteral("caption"), QStringLiteral("code")},
                                                                       QStringLiteral(":typed"))
                                   : QString();
    lookUp(natureList + typed + Order, values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_SelDjxz.cpp"
