/*
 * Builds the SQL that lists and looks up the records of one table, leaving reading and display to
 * the base class. The list and typed look-ups share the same fields, narrowing and order, so a
 * typed text can only find a record the list also offers. Either way the result ends in take,
 * which sets id and text.
 */
#include "CodeNamePicker.h"

#include "Database.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "ValueConverter.h"

CodeNamePicker::CodeNamePicker(const QString& name, const QString& title, const Table& table, QWidget* parent)
    : ListPicker(name, title, parent), m_table(table)
{
}

QString CodeNamePicker::records() const
{
    QStringList fields{m_table.idField, m_table.nameField};
    if (!m_table.codeField.isEmpty())
        fields.insert(1, m_table.codeField);
    return QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + m_table.table;
}

// The id comes last to break ties, since reading in blocks needs unique sort keys: ids 7 and 3
// sharing one code come as 3, 7.
QString CodeNamePicker::order() const
{
    return QStringLiteral(" order by ")
           + (m_table.codeField.isEmpty() ? m_table.idField : m_table.codeField + QLatin1Char(',') + m_table.idField);
}

QString CodeNamePicker::narrowing(QVariantMap&) const
{
    return QString();
}

QString CodeNamePicker::listQuery(QVariantMap& values) const
{
    const QString narrowed = narrowing(values);
    return records() + (narrowed.isEmpty() ? QString() : QStringLiteral(" where ") + narrowed) + order();
}

QList<ListPicker::Column> CodeNamePicker::columns() const
{
    QList<Column> shown{{m_table.nameField, m_table.nameField}};
    if (!m_table.codeField.isEmpty())
        shown.prepend({m_table.codeField, m_table.codeCaption});
    return shown;
}

// An empty record, from a look-up that found nothing, resets the id to 0.
void CodeNamePicker::take(const Record& record)
{
    m_value = record.isEmpty() ? 0 : ValueConverter::ToLong(record.field(m_table.idField));
    m_text = record.text(m_table.nameField);
}

// The result is in the two output strings, not in the return value; sReturnField_Code receives the
// record's id as text, not its code.
bool CodeNamePicker::Validate(const QString&, const QString&, const QString&, const QString& psText,
                              QString& sReturnField_Code, QString& sReturnField_Name)
{
    QStringList fields{m_table.nameField};
    if (!m_table.codeField.isEmpty())
        fields << m_table.codeField;
    const QString condition = system() ? SqlCondition::sameTextInAny(system()->Database()->dialect(), fields,
                                                                     QStringLiteral(":typed"))
                                       : QString();
    // The base class reads the key "typed" for its not-found note, so narrowing must bind its
    // values under other names.
    QVariantMap values{{QStringLiteral("typed"), psText.trimmed()}};
    const QString narrowed = narrowing(values);
    // The brackets keep the narrowing in force for name and code matches alike.
    const QString where = narrowed.isEmpty() ? condition : narrowed + QStringLiteral(" and (") + condition + QLatin1Char(')');
    lookUp(records() + QStringLiteral(" where ") + where + order(), values, sReturnField_Code, sReturnField_Name);
    return false;
}

#include "moc_CodeNamePicker.cpp"
