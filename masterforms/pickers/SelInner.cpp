/*
 * Runs a select written by the calling form, both as the list and, with a condition added, as the
 * look-up of typed text. records wraps the select as a derived table, so conditions and order can
 * follow whatever clauses it has of its own. Field positions, not names, decide what becomes text
 * and value.
 */
#include "SelInner.h"

#include <QRegularExpression>
#include <QTreeWidget>

#include "MasterFormsClasses.h"

MASTERFORMS_CLASS(SelInner);

namespace {

const QString Typed = QStringLiteral("'@'");

} // namespace

SelInner::SelInner(QWidget* parent) : ListPicker(QStringLiteral("SelInner"), QStringLiteral("选择"), parent) {}

// The check is on the text alone: a ";" inside a quoted literal also refuses the statement, and so
// does a line break directly after select.
QString SelInner::records() const
{
    const QString sql = parameterText(QStringLiteral("SQL"));
    // One statement that only reads: the picker runs what the form wrote, nothing more.
    if (!sql.startsWith(QLatin1String("select "), Qt::CaseInsensitive) || sql.contains(QLatin1Char(';')))
        return QString();
    return QStringLiteral("select * from (") + sql + QStringLiteral(") R");
}

// Only word characters, spaces, commas and dots pass, so "编号 desc, 名称" is used while "len(编号)" is
// dropped and the list goes unordered. The Unicode option is what lets \w match Chinese field
// names.
QString SelInner::orderBy() const
{
    static const QRegularExpression plainFields(QStringLiteral("^[\\w\\s,.]+$"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QString order = parameterText(QStringLiteral("Order"));
    return plainFields.match(order).hasMatch() ? QStringLiteral(" order by ") + order : QString();
}

bool SelInner::Refresh()
{
    const QString caption = parameterText(QStringLiteral("FieldName"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("选择") : caption);
    const bool loaded = ListPicker::Refresh();
    // Follows the base's Refresh, which fills the list, and is skipped when the list has no
    // column.
    if (!caption.isEmpty() && list()->columnCount() > 0)
        list()->headerItem()->setText(0, caption);
    return loaded;
}

QString SelInner::listQuery(QVariantMap&) const
{
    const QString sql = records();
    return sql.isEmpty() ? sql : sql + orderBy();
}

// For "select 名称, ID" the text is 名称 and the value ID; with a single field, that field serves as
// both.
void SelInner::take(const Record& record)
{
    m_text = record.text(record.names.value(0));
    m_value = record.isEmpty() ? QVariant() : record.at(record.values.size() > 1 ? 1 : 0);
}

bool SelInner::Validate(const QString&, const QString&, const QString&, const QString& psText,
                        QString& sReturnField_Code, QString& sReturnField_Name)
{
    QString valid = parameterText(QStringLiteral("Valid"));
    QString sql = records();
    QVariantMap values;
    if (sql.isEmpty() || !valid.contains(Typed) || valid.contains(QLatin1Char(';'))) {
        sql.clear();
    } else {
        // The quotes are replaced along with the @, since a placeholder within quotes would be
        // plain text: 名称='@' becomes 名称=:typed. A pattern such as '%@%' does not contain the
        // marker, so it alone leads to no search.
        valid.replace(Typed, QStringLiteral(":typed"));
        sql += QStringLiteral(" where ") + valid + orderBy();
        values.insert(QStringLiteral("typed"), psText.trimmed());
    }
    lookUp(sql, values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_SelInner.cpp"
