#pragma once

#include <QString>
#include <QVariant>

#include "PickerBase.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The contact-type picker ("pdmlxlx"): the contact types as a tree of their codes, narrowed to one
// partner kind (parameter "pdmsx") and, with "pdmsfmx" = 1, letting only types without sub-types
// be chosen, as partners are filed under those alone. The choice goes back as the type's id
// (Value) and its name (Text); Validate resolves a typed name or code the same way.
class SelLxlx : public PickerBase
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LeafRole };

    explicit SelLxlx(QWidget* parent = nullptr);
    ~SelLxlx() override;

    // IPickerUI
    bool Refresh() override;
    void setText(const QString& RHS) override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

    QTreeWidget* tree() const { return m_tree; }

private:
    // The kind asked for, -1 for every kind; whether only leaf types may be chosen.
    int kind() const;
    bool leavesOnly() const;
    QString conditions() const;
    void confirm(QTreeWidgetItem* item);
    void selectByName(const QString& name);


    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
