#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "FilterCriterion.h"
#include "FilterField.h"

class QComboBox;
class QLineEdit;

// Asks for the text to find ("查找"). Shown through the dialog service (UiHelper::ShowFindDialog).
// Given fields, it also asks in which field and with which comparison to look (`cboField`,
// `cboOperator`, "包含" first); a value that does not suit the field's type is refused with a
// message and the dialog stays open, as in the filter dialog.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent = nullptr);
    explicit FindDialog(const QList<FilterField>& fields, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // With fields: the chosen field, comparison and the value converted to the field's type; no
    // value when the text is empty.
    FilterCriterion criterion() const;
    // Chooses the criterion's field (by fieldIndex, else by expression) and comparison and shows
    // its value.
    void setCriterion(const FilterCriterion& criterion);

    void accept() override;

private:
    void build();

    QList<FilterField> m_fields;
    QComboBox* m_field = nullptr;
    QComboBox* m_op = nullptr;
    QLineEdit* m_text;
};
