#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include "PickerField.h"
#include "ReportFrame.h"

class FrmCar_Yj;
class PickerService;
class QPushButton;
class jqTxt_S;

// "车辆项目提醒": the vehicle reminder dates that are due (the warning days before the date have
// begun) and not yet handled, of the reminders that the card named by the report's option
// mxprogid keeps. Selected rows go to the processing window.
class Car_Yj : public ReportFrame
{
    Q_OBJECT

public:
    enum Column { ColPlate = 0, ColItem = 9, ColDue = 10, ColId = 11, ColumnCount = 12 };

    explicit Car_Yj(QWidget* parent = nullptr);
    ~Car_Yj() override;

    int sourceProgram() const { return m_source; }
    FrmCar_Yj* processingWindow() const { return m_window; }
    // "处理结果": the selected rows go to the processing window.
    void processSelected();

protected:
    bool initReport() override;
    void clearReport() override;
    bool loadRows(Database* db, QString* error) override;
    QString defaultLayoutName() const override;

private:
    void buildControls();
    void initVsControl();
    PickerField itemPicker() const;
    void itemLookup(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void itemTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value, QString* display);

    FrmCar_Yj* m_window = nullptr;
    int m_source = 0;

    jqTxt_S* m_item = nullptr;
    QPushButton* m_process = nullptr;
};
