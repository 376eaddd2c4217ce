#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "IDesignUI.h"
#include "PickerField.h"
#include "IReportUI.h"

class FrmCar_Yj;
class GridHelper;
class ParameterCollection;
class PickerService;
class QPushButton;
class SystemObject;
class VSFlexGrid;
class jqTxt_S;

// "车辆项目提醒": the vehicle reminder dates that are due (the warning days before the date have
// begun) and not yet handled, of the reminders that the card named by the report's option
// mxprogid keeps. Selected rows go to the processing window.
class Car_Yj : public QWidget, public IReportUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IReportUI IDesignUI)

public:
    enum Column { ColPlate = 0, ColItem = 9, ColDue = 10, ColId = 11, ColumnCount = 12 };

    explicit Car_Yj(QWidget* parent = nullptr);
    ~Car_Yj() override;

    // IReportUI
    bool Init(SystemObject* pcSystem, int plCzID) override;
    bool Clear() override;
    bool Find(const QVariant&) override { return false; }
    bool FindNext() override { return false; }
    bool Filter(const QVariant&) override { return false; }
    bool Refresh() override;
    bool RecordTop() override { return false; }
    bool RecordPrevious() override { return false; }
    bool RecordNext() override { return false; }
    bool RecordBottom() override { return false; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override;
    bool Help() override { return false; }
    QString ReturnPrintName() override { return m_printName; }
    void DoGetFormStatus(const QString& psFile) override;
    void DoSaveFormStatus(const QString& psFile) override;
    QString Attributes(const QString&) override { return QString(); }
    QWidget* oTable() override;
    ParameterCollection* Parameters() override { return nullptr; }
    void setParameters(ParameterCollection*) override {}

    // IDesignUI
    QWidgetList Controls() override;
    ParameterCollection* DesignParameters() override { return nullptr; }
    void setDesignParameters(ParameterCollection* RHS) override;

    int sourceProgram() const { return m_source; }
    VSFlexGrid* grid() const { return m_grid; }
    FrmCar_Yj* processingWindow() const { return m_window; }
    // "处理结果": the selected rows go to the processing window.
    void processSelected();

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float x, float Y);

private:
    void buildControls();
    void initVsControl();
    PickerField itemPicker() const;
    void itemLookup(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void itemTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value, QString* display);
    bool writePrintData();

    QPointer<SystemObject> m_system;
    GridHelper* m_gridHelper = nullptr;
    FrmCar_Yj* m_window = nullptr;
    int m_progId = 0;
    int m_source = 0;
    QString m_layoutFile;
    QString m_printName;

    jqTxt_S* m_item = nullptr;
    QPushButton* m_process = nullptr;
    VSFlexGrid* m_grid = nullptr;
};
