/*
 * Builds the partner select once and uses it two ways: the list adds an order, and a typed text
 * adds a condition that matches name or code. A row found or chosen passes through take(), which
 * fills the clsWldw record and copies id and name from it, so the record and the picker's value
 * and text agree.
 */
#include "SelWldw.h"

#include "Database.h"
#include "MasterFormsClasses.h"
#include "PartnerFilter.h"
#include "Recordset.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "clsWldw.h"

MASTERFORMS_CLASS(SelWldw);

SelWldw::SelWldw(QWidget* parent) : ListPicker(QStringLiteral("SelWldw"), QStringLiteral("往来单位"), parent)
{
    m_record = new clsWldw(this);
}

QObject* SelWldw::Objects()
{
    return m_record;
}

QString SelWldw::partnerQuery(QVariantMap& values) const
{
    // Without a system there is no database to build conditions for; the empty text tells both
    // users of this query to add nothing to it. The filter must bring the where clause itself,
    // since Validate continues the text with "and".
    if (!system())
        return QString();
    return QStringLiteral("select A.往来ID,公司编号,公司名称,地址,联系人,电话号码,联系类型 from vtpdmwldw A")
           + PartnerFilter::conditions(*system()->Database(), PartnerFilter::visibleStaff(system()),
                                       parameterText(QStringLiteral("属性")), QString(), values);
}

QString SelWldw::listQuery(QVariantMap& values) const
{
    const QString sql = partnerQuery(values);
    // The id settles the order among partners that share a code.
    return sql.isEmpty() ? sql : sql + QStringLiteral(" order by 公司编号,A.往来ID");
}

QList<ListPicker::Column> SelWldw::columns() const
{
    return {{QStringLiteral("公司编号"), QStringLiteral("编号")},   {QStringLiteral("公司名称"), QStringLiteral("名称")},
            {QStringLiteral("联系人"), QStringLiteral("联系人")},   {QStringLiteral("电话号码"), QStringLiteral("联系电话")},
            {QStringLiteral("地址"), QStringLiteral("地址")},       {QStringLiteral("联系类型"), QStringLiteral("联系类型")}};
}

void SelWldw::take(const Record& record)
{
    if (record.isEmpty()) {
        m_record->clearLookup();
    } else {
        // fillFrom reads the current row of a Recordset, so the single record is wrapped in one
        // and moved onto its row first.
        Recordset row(record.names, QVector<QVariant>(record.values.cbegin(), record.values.cend()));
        row.MoveFirst();
        m_record->fillFrom(row);
    }
    m_value = m_record->l往来ID;
    m_text = m_record->s公司名称;
}

bool SelWldw::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    // A new record: a caller may still hold the one of the last choice.
    m_record = new clsWldw(this);
    QVariantMap values;
    QString sql = partnerQuery(values);
    if (!sql.isEmpty()) {
        sql += QStringLiteral(" and ")
               + SqlCondition::sameTextInAny(system()->Database()->dialect(),
                                             {QStringLiteral("公司名称"), QStringLiteral("公司编号")}, QStringLiteral(":typed"))
               + QStringLiteral(" order by 公司编号");
        values.insert(QStringLiteral("typed"), psText.trimmed());
    }
    // The result travels through the two reference strings; the false returned below is the same
    // for a hit and a miss.
    lookUp(sql, values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_SelWldw.cpp"
