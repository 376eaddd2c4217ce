#pragma once

#include <QList>

#include "CardForm.h"
#include "PartnerVehicles.h"

class QLabel;
class jqGrid;

// The card of one business partner (customer, supplier or outside processing shop): its contact
// type, code, name, address, contact, telephone, remark and disabled flag, and in a grid its
// vehicles. Lists open it with the parameters "lLx" (kind), "lLbID" (contact type) and "lProgID"
// (the list's program number, sent back with every change as 1025 added, 1026 changed, 1027
// deleted; a card opened without it, from the menu, sends its own program number).
class Wldw : public CardForm
{
    Q_OBJECT

public:
    explicit Wldw(QWidget* parent = nullptr);
    ~Wldw() override;

    // A row of the vehicle grid with a plate: the vehicle's id (0: a new row), the plate as the
    // cell holds it (trimmed), its key and whether the clerk typed it (PartnerVehicles::plateTyped).
    struct GridPlate
    {
        int row = 0;
        qint64 vehicle = 0;
        QString text;
        QString key;
        bool typed = false;
    };

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool initCard() override;
    void takeParameters(ParameterCollection* parameters) override;
    SqlCondition recordSet() const override;
    void showRecord(const Recordset& rs) override;
    void clearRecord() override;
    void newStarted(bool copied) override;
    bool canSave() override;
    QList<ValueLock::Value> typedValues() const override;
    bool typedValuesFree(bool isNew, QString* error) override;
    bool writeLines(qint64 id, bool isNew, QString* error) override;
    bool canRemoveLine(qint64 vehicle) override;
    bool deleteRecord(qint64 id, QStringList* done, QString* error) override;
    QString recordName() const override;

private:
    void buildControls();
    void buildVehicleGrid();
    void setCaptionsByKind();
    // The rows that hold a vehicle, in the grid's order.
    QList<GridPlate> gridPlates() const;
    void sendGridTo(int row);
    void refuseVehicleChange(int row, qint64 vehicle, const FieldWriteBack::Conflict& conflict);

    int m_kind = 0;
    qint64 m_typeId = 0;
    QString m_typeName;
    QString m_typeCode;
    QList<qint64> m_restriction;

    QLabel* m_lbl = nullptr;
    QList<jqTxt_S*> m_txt;
    jqGrid* m_grid = nullptr;
    PartnerVehicles m_vehicles;
};
