#pragma once

#include <QDialog>
#include <QList>

#include "FilterCriterion.h"
#include "FilterField.h"

class QComboBox;
class QLineEdit;

// Up to four conditions, all of which a row must meet ("过滤"): a field, a comparison and a value
// each. Rows without a value are left out; a value that does not suit its field's type (a number,
// a date) is refused with a message and the dialog stays open. Shown through the dialog service
// (UiHelper::ShowFilterDialog).
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 4;

    FilterDialog(const QList<FilterField>& fields, QWidget* parent = nullptr);

    // Fills the rows from the top; criteria past the fourth are dropped.
    void setCriteria(const QList<FilterCriterion>& criteria);
    // The rows that hold a value, values converted to their field's type.
    QList<FilterCriterion> criteria() const;

    void accept() override;

    // The typed text as a value of the field's type; false with the reason in *problem when it
    // does not read as one (a number, a date). Text fields take the text as typed, and so does
    // "包含", which looks for the text in the field's text whatever the field's type.
    static bool readValue(const FilterField& field, FilterCriterion::Operator op, const QString& typed, QVariant* value,
                          QString* problem);

private:
    struct Row
    {
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
    };

    bool readRow(const Row& row, FilterCriterion* out, QString* problem) const;
    void clearValues();

    QList<FilterField> m_fields;
    QList<Row> m_rows;
};
