#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "IDesignUI.h"
#include "IPickerUI.h"

class ParameterCollection;
class PickerParameters;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SystemObject;

// The contact-type picker ("pdmlxlx"): the contact types as a tree of their codes, narrowed to one
// partner kind (parameter "pdmsx") and, with "pdmsfmx" = 1, letting only types without sub-types
// be chosen, as partners are filed under those alone. The choice goes back as the type's id
// (Value) and its name (Text); Validate resolves a typed name or code the same way.
class SelLxlx : public QWidget, public IPickerUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IPickerUI IDesignUI)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LeafRole };

    explicit SelLxlx(QWidget* parent = nullptr);
    ~SelLxlx() override;

    // IPickerUI
    bool Init(SystemObject* pcSystem, int plProgID, const QString& psHostName) override;
    void Clear() override;
    bool Refresh() override;
    bool IsDirty() override { return false; }
    void setIsDirty(bool) override {}
    void DoGetFormStatus() override {}
    void DoSaveFormStatus() override {}
    QString Attributes(const QString&) override { return QString(); }
    PickerParameters* Parameters() override;
    void setParameters(PickerParameters* RHS) override;
    QVariant Value() override { return m_value; }
    void setValue(const QVariant& RHS) override { m_value = RHS; }
    QString Text() override { return m_text; }
    void setText(const QString& RHS) override;
    QObject* Objects() override { return nullptr; }
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    QTreeWidget* tree() const { return m_tree; }

signals:
    void EditForm(int ProgID, const QVariant& innerID, ParameterCollection* pcParameter, int plType);
    void DoSelect();
    void DoCancel();

private:
    // The kind asked for, -1 for every kind; whether only leaf types may be chosen.
    int kind() const;
    bool leavesOnly() const;
    QString conditions() const;
    void confirm(QTreeWidgetItem* item);
    void selectByName(const QString& name);

    QPointer<SystemObject> m_system;
    QPointer<PickerParameters> m_parameters;  // may be the caller's: forgotten when it goes
    int m_progId = 0;
    QVariant m_value;
    QString m_text;

    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
