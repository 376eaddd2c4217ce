/*
 * Builds one category statement that serves both the list and the check of typed text, so the two
 * cannot disagree on which categories may be chosen.
 */
#include "SelCplb.h"

#include "MasterFormsClasses.h"
#include "ProductCategories.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelCplb);

SelCplb::SelCplb(QWidget* parent) : ListPicker(QStringLiteral("SelCplb"), QStringLiteral("产品类别"), parent) {}

QString SelCplb::categoryQuery(QVariantMap& values) const
{
    // The condition that is true for each row lets the later ones start with "and". The statement
    // carries no order, because Validate still adds a condition before sorting.
    QString sql = QStringLiteral("select 类别ID,类别编码,类别名称,对应科目编号 from pdmcplb where 1=1");
    const QStringList kinds = ProductCategories::kindsOf(parameterText(QStringLiteral("对应科目编号")));
    if (!kinds.isEmpty())
        sql += QStringLiteral(" and") + ProductCategories::kindIn(QStringLiteral("对应科目编号"), kinds, values);
    if (ValueConverter::ToLong(parameterText(QStringLiteral("pdmsfmx"))) == 1)
        sql += QStringLiteral(" and 是否明细=1");
    return sql;
}

QString SelCplb::listQuery(QVariantMap& values) const
{
    return categoryQuery(values) + QStringLiteral(" order by 类别编码");
}

QList<ListPicker::Column> SelCplb::columns() const
{
    return {{QStringLiteral("类别编码"), QStringLiteral("类别编码")}, {QStringLiteral("类别名称"), QStringLiteral("类别名称")}};
}

void SelCplb::take(const Record& record)
{
    // An empty record, meaning no choice, gives the number 0 as the value, not an empty one.
    m_value = record.isEmpty() ? QVariant(0) : QVariant(ValueConverter::ToLong(record.field(QStringLiteral("类别ID"))));
    m_text = record.text(QStringLiteral("类别名称"));
}

bool SelCplb::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    QVariantMap values;
    // The two comparisons share the placeholder typed, so one trimmed value serves code and name.
    QString sql = categoryQuery(values) + QStringLiteral(" and (类别编码=:typed or 类别名称=:typed) order by 类别编码");
    values.insert(QStringLiteral("typed"), psText.trimmed());
    lookUp(sql, values, sReturnField_Code, sReturnField_Name);
    // The result is false whether or not something was found; callers go by the two return fields.
    return false;
}

#include "moc_SelCplb.cpp"
