#pragma once

#include "ReportFrame.h"

class QLabel;

// "汽车保养提醒": the open maintenance items of the vehicles that fall due within the reminder
// days (setting "byyj" of section "COP", 15 without one) from the work date, overdue ones
// included, earliest first, with the vehicle, the item and the owner's contact.
class vqAlert_By : public ReportFrame
{
    Q_OBJECT

public:
    enum Column {
        ColDue = 0, ColLast, ColMileage, ColPlate, ColItemCode, ColItemName, ColCraft, ColOwner, ColContact, ColPhone,
        ColumnCount
    };

    explicit vqAlert_By(QWidget* parent = nullptr);

    int reminderDays() const { return m_days; }

    // The query of the report: the rows due on or before the limit day, whatever their time of day
    // (bound as :after, the day after the limit), earliest first; and the count of those rows.
    static QString dueSelect();
    static QString dueCount();

protected:
    bool initReport() override;
    bool clearResult() const override { return false; }
    bool loadRows(Database* db, QString* error) override;
    QString defaultLayoutName() const override;

private:
    void buildControls();
    void setUpGrid();

    QLabel* m_daysLabel = nullptr;
    int m_days = 15;
};
