/*
 * Lists a product's batches with their summed stock and finds a typed batch among them. Both uses
 * go through batches, so a typed batch is found only under the same product, period and warehouse
 * as the list shows. The batch number serves as both value and text.
 */
#include "SelPc.h"

#include "MasterFormsClasses.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelPc);

SelPc::SelPc(QWidget* parent) : ListPicker(QStringLiteral("SelPc"), QStringLiteral("批次"), parent) {}

// more is placed before the group by, so it must be empty or a condition starting with " and ".
// Each batch gives one row: stocks of 5 and 7 in two warehouses show as 12 when no warehouse is
// named.
QString SelPc::batches(QVariantMap& values, const QString& more) const
{
    values.insert(QStringLiteral("product"), ValueConverter::ToId(parameterText(QStringLiteral("产品ID"))));
    values.insert(QStringLiteral("period"), ValueConverter::ToLong(parameterText(QStringLiteral("会计期间"))));
    QString sql = QStringLiteral("select 产品批次, SUM(库存数量) AS 库存数量 from jxcgoodszztz"
                                 " where 产品ID=:product and 会计期间=:period and 产品批次<>''");
    const qint64 warehouse = ValueConverter::ToId(parameterText(QStringLiteral("仓库ID")));
    // A missing or non-positive id leaves the condition out, and the sum then runs over all
    // warehouses.
    if (warehouse > 0) {
        values.insert(QStringLiteral("warehouse"), warehouse);
        sql += QStringLiteral(" and 仓库ID=:warehouse");
    }
    return sql + more + QStringLiteral(" group by 产品批次 order by 产品批次");
}

QString SelPc::listQuery(QVariantMap& values) const
{
    return batches(values, QString());
}

QList<ListPicker::Column> SelPc::columns() const
{
    return {{QStringLiteral("产品批次"), QStringLiteral("批次号")}, {QStringLiteral("库存数量"), QStringLiteral("库存数")}};
}

void SelPc::take(const Record& record)
{
    m_text = record.text(QStringLiteral("产品批次"));
    m_value = m_text;
}

bool SelPc::Validate(const QString&, const QString&, const QString&, const QString& psText, QString& sReturnField_Code,
                     QString& sReturnField_Name)
{
    // The typed value is put in first and batches adds its own to the same map; the names differ,
    // so none is overwritten.
    QVariantMap values{{QStringLiteral("typed"), psText.trimmed()}};
    lookUp(batches(values, QStringLiteral(" and 产品批次=:typed")), values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_SelPc.cpp"
