#pragma once

#include "FilterField.h"
#include "FindCriteria.h"

#include <QList>
#include <QString>

class IFormUI;
class QWidget;
class VSFlexGrid;

// The editor's own find and filter: it asks the user through its dialogs which field, comparison
// and value, keeps the last criteria of both kinds, and hands the form both of them together as
// the criteria array of FindCriteria (the filter at kind 0, the find at kind 1).
//
// Which fields the dialogs offer:
//  - the form's "findFields" property when the form has one (a Q_PROPERTY or a dynamic property):
//    a QVariantList of QVariantMaps { "field": column name, "caption": text shown (the field when
//    empty), "type": "text", "number", "integer" or "date" (text when absent) }. It wins over the grid, so a
//    card without a list, or a form whose grid columns are not its columns, names its own fields;
//    an empty list offers none.
//  - else the columns of the grid the form names in its "listGrid" property (the grid's
//    objectName), when it has one of that name;
//  - else the columns of the form's first list grid (VSFlexGrid) whose key names a plain column:
//    the key comes from the grid's invokable ColKey(int col), the caption from the first fixed
//    row, the type from ColDataType. Hidden columns are left out.
// Entries whose field is no plain column name ("name" or "table.name") are never offered, so the
// array the form receives only holds names it can take.
class EditorFind
{
public:
    static QList<FilterField> fieldsOf(const QWidget* form);
    static QList<FilterField> fieldsOfGrid(const VSFlexGrid* grid);

    // Show the dialog over `form` and, when the user confirms, call the form with both kinds.
    // A form with no field to offer is called with Null (it searches in its own way), unless it
    // declared an empty findFields: that is refused (the reason is then in refusal()). False when
    // the user cancelled or confirmed an empty find; otherwise the form's answer.
    bool find(IFormUI* formUi, QWidget* form);
    bool filter(IFormUI* formUi, QWidget* form);

    // The same dialogs over the columns of a grid that no form searches for itself (a report's
    // result grid), applied to the grid: the find makes the first row that meets it current, the
    // filter hides the rows that do not meet it. False when the grid offers no field, the user
    // cancelled, or the find met no row.
    bool findInGrid(VSFlexGrid* grid);
    bool filterGrid(VSFlexGrid* grid);

    // The reason the last find or filter did not ask; empty when it asked.
    QString refusal() const { return m_refusal; }

    const FindCriteria& criteria() const { return m_criteria; }
    void clear() { m_criteria.clear(); }

private:
    QList<FilterField> offered(const QWidget* form, const QString& reason);
    QList<FilterField> offeredByGrid(const VSFlexGrid* grid, const QString& reason);
    // Show the dialog over `owner`, filled with the kept criteria still offered; on confirming keep
    // what was chosen. False when the user cancelled or confirmed a find without a value.
    bool askFind(const QList<FilterField>& fields, QWidget* owner);
    bool askFilter(const QList<FilterField>& fields, QWidget* owner);
    // The kept criteria of a kind, each with the grid column of its field as fieldIndex.
    QList<FilterCriterion> onGrid(const VSFlexGrid* grid, FindCriteria::Kind kind) const;

    FindCriteria m_criteria;
    QString m_refusal;
};
