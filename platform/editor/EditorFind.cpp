/*
 * Asks the user for find or filter criteria and has a form or a grid carry them out. Each command
 * first collects the searchable fields, which also sets or clears m_refusal, then shows a modal
 * dialog, and runs only if that was confirmed. Criteria are kept in m_criteria by kind, so the
 * next dialog opens with the earlier choice as far as its fields are still offered. Forms receive
 * the criteria as a variant; for grids the field names are first turned into column numbers.
 */
#include "EditorFind.h"

#include "DialogService.h"
#include "FilterDialog.h"
#include "FindDialog.h"
#include "GridHelper.h"
#include "IFormUI.h"
#include "VSFlexGrid.h"

#include <QMetaMethod>
#include <QVariantMap>

namespace {

// The grid's data-type codes (those of a variant) as the dialogs' field types.
FilterField::Type typeOfColumn(int dataType)
{
    // A code not listed here is treated as text.
    switch (dataType) {
    case 2: case 3: case 17: case 20:
        return FilterField::WholeNumber;
    case 4: case 5: case 6: case 14:
        return FilterField::Number;
    case 7:
        return FilterField::Date;
    default:
        return FilterField::Text;
    }
}

// Blanks and case do not matter, so " Date " is a date; a missing or unknown name gives text.
FilterField::Type typeOfName(const QVariant& type)
{
    const QString name = type.toString().trimmed().toLower();
    if (name == QLatin1String("number"))
        return FilterField::Number;
    if (name == QLatin1String("integer"))
        return FilterField::WholeNumber;
    if (name == QLatin1String("date"))
        return FilterField::Date;
    return FilterField::Text;
}

// The kept criteria whose field is still offered, matched by name: the fields may have changed
// since (a column hidden or shown), so positions are not trusted.
QList<FilterCriterion> stillOffered(const QList<FilterCriterion>& kept, const QList<FilterField>& fields)
{
    QList<FilterCriterion> result;
    for (FilterCriterion criterion : kept) {
        // -1 marks a field not found yet and ends up dropping the criterion. With fields code,
        // name, qty, a criterion kept for name at position 2 comes back with position 1.
        criterion.fieldIndex = -1;
        for (int f = 0; f < fields.size() && criterion.fieldIndex < 0; ++f) {
            if (fields[f].expression == criterion.field)
                criterion.fieldIndex = f;
        }
        if (criterion.fieldIndex >= 0)
            result.append(criterion);
    }
    return result;
}

} // namespace

QList<FilterField> EditorFind::fieldsOfGrid(const VSFlexGrid* grid)
{
    QList<FilterField> fields;
    if (!grid)
        return fields;
    // Fixed columns and hidden ones are not offered. The caption comes from the top fixed row
    // alone, and the column's key stands in when it is blank.
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        if (grid->ColHidden(col))
            continue;
        const QString caption = grid->FixedRows() > 0 ? grid->TextMatrix(0, col).trimmed() : QString();
        const QString key = GridHelper::columnField(grid, col);
        if (!FilterCriterion::isPlainColumnName(key))
            continue;
        fields.append({caption.isEmpty() ? key : caption, key, typeOfColumn(grid->ColDataType(col))});
    }
    return fields;
}

// Three sources in order: the form's findFields property, the grid named by listGrid, then the
// first grid that yields any field.
QList<FilterField> EditorFind::fieldsOf(const QWidget* form)
{
    QList<FilterField> fields;
    if (!form)
        return fields;
    const QVariant declared = form->property("findFields");
    // A declared list is final even when it is empty or all its entries are unusable; the grids
    // are then not consulted.
    if (declared.isValid()) {
        for (const QVariant& entry : declared.toList()) {
            const QVariantMap map = entry.toMap();
            const QString field = map.value(QStringLiteral("field")).toString().trimmed();
            if (!FilterCriterion::isPlainColumnName(field))
                continue;
            const QString caption = map.value(QStringLiteral("caption")).toString().trimmed();
            fields.append({caption.isEmpty() ? field : caption, field, typeOfName(map.value(QStringLiteral("type")))});
        }
        return fields;
    }
    // A form with more grids than its list (a document list's line tabs) names its list grid.
    const QString listGrid = form->property("listGrid").toString();
    if (!listGrid.isEmpty()) {
        // A named grid that exists settles the matter even without fields; only a name that
        // matches no grid falls through to the search below.
        if (const auto* grid = form->findChild<const VSFlexGrid*>(listGrid))
            return fieldsOfGrid(grid);
    }
    for (const VSFlexGrid* grid : form->findChildren<VSFlexGrid*>()) {
        fields = fieldsOfGrid(grid);
        if (!fields.isEmpty())
            break;
    }
    return fields;
}

QList<FilterField> EditorFind::offered(const QWidget* form, const QString& reason)
{
    // Only a form that names its fields, and names none, is refused; any other form without
    // fields is handed the command without criteria.
    const QList<FilterField> fields = fieldsOf(form);
    const bool declared = form && form->property("findFields").isValid();
    // Assigned on every call, so a refusal from an earlier command does not linger.
    m_refusal = fields.isEmpty() && declared ? reason : QString();
    return fields;
}

bool EditorFind::askFind(const QList<FilterField>& fields, QWidget* owner)
{
    FindDialog dialog(fields, owner);
    const QList<FilterCriterion> previous = stillOffered(m_criteria.criteria(FindCriteria::FindKind), fields);
    // The find dialog takes a single criterion, so only the first kept one is restored.
    if (!previous.isEmpty())
        dialog.setCriterion(previous.first());
    if (DialogService::showModal(&dialog, owner ? owner->window() : nullptr) != QDialog::Accepted)
        return false;
    const FilterCriterion chosen = dialog.criterion();
    // Confirming without a value counts as a cancel and leaves the kept criterion alone, unlike in
    // askFilter.
    if (!chosen.hasValue())
        return false;
    m_criteria.setCriteria(FindCriteria::FindKind, {chosen});
    return true;
}

bool EditorFind::askFilter(const QList<FilterField>& fields, QWidget* owner)
{
    FilterDialog dialog(fields, owner);
    dialog.setCriteria(stillOffered(m_criteria.criteria(FindCriteria::FilterKind), fields));
    if (DialogService::showModal(&dialog, owner ? owner->window() : nullptr) != QDialog::Accepted)
        return false;
    // Confirming without any value lifts the filter: an empty filter kind.
    m_criteria.setCriteria(FindCriteria::FilterKind, dialog.criteria());
    return true;
}

bool EditorFind::find(IFormUI* formUi, QWidget* form)
{
    const QList<FilterField> fields = offered(form, QStringLiteral("当前窗体没有可以查找的字段！"));
    if (!formUi || !m_refusal.isEmpty())
        return false;
    // A form that offers no field searches in its own way (a tree asks for a node's name).
    if (fields.isEmpty())
        return formUi->Find(QVariant());
    // A cancelled dialog returns false without calling the form; m_refusal is then empty, which
    // tells it from a refusal.
    return askFind(fields, form) && formUi->Find(m_criteria.toVariant());
}

bool EditorFind::filter(IFormUI* formUi, QWidget* form)
{
    const QList<FilterField> fields = offered(form, QStringLiteral("当前窗体没有可以过滤的字段！"));
    if (!formUi || !m_refusal.isEmpty())
        return false;
    if (fields.isEmpty())
        return formUi->Filter(QVariant());
    return askFilter(fields, form) && formUi->Filter(m_criteria.toVariant());
}

// A criterion's position counts the offered fields, not the grid's columns. With column 0 fixed
// and column 2 hidden, field 1 is column 3, so each position is looked up again by name, on a copy
// that leaves m_criteria unchanged.
QList<FilterCriterion> EditorFind::onGrid(const VSFlexGrid* grid, FindCriteria::Kind kind) const
{
    QList<FilterCriterion> criteria = m_criteria.criteria(kind);
    for (FilterCriterion& criterion : criteria)
        criterion.fieldIndex = GridHelper::columnOfField(grid, criterion.field);
    return criteria;
}

QList<FilterField> EditorFind::offeredByGrid(const VSFlexGrid* grid, const QString& reason)
{
    // No grid, nothing to say; a grid without a field to search is refused.
    const QList<FilterField> fields = fieldsOfGrid(grid);
    m_refusal = grid && fields.isEmpty() ? reason : QString();
    return fields;
}

// False covers a refusal and a cancel as well as what findRow reports; m_refusal is set only for
// the refusal.
bool EditorFind::findInGrid(VSFlexGrid* grid)
{
    const QList<FilterField> fields = offeredByGrid(grid, QStringLiteral("当前窗体没有可以查找的字段！"));
    if (fields.isEmpty() || !askFind(fields, grid))
        return false;
    return GridHelper::findRow(grid, onGrid(grid, FindCriteria::FindKind));
}

bool EditorFind::filterGrid(VSFlexGrid* grid)
{
    const QList<FilterField> fields = offeredByGrid(grid, QStringLiteral("当前窗体没有可以过滤的字段！"));
    if (fields.isEmpty() || !askFilter(fields, grid))
        return false;
    // Runs for an empty list too, since confirming without values is how the user lifts the
    // filter.
    GridHelper::applyFilter(grid, onGrid(grid, FindCriteria::FilterKind));
    return true;
}
