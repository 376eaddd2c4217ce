#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "IDesignUI.h"
#include "IReportUI.h"

class Database;
class GridHelper;
class ParameterCollection;
class QLabel;
class QVBoxLayout;
class ReportOutline;
class SystemObject;
class VSFlexGrid;

// What the report forms share behind IReportUI: the result grid and its mouse event, the system
// object and program number from Init to Clear, the refresh around each report's own query (grid
// emptied and held from drawing, RefreshGetGridStatus, the saved grid layout, the errors raised as
// ErrMessage, the connection released in every case), the form-status file, and printing the
// grid as print data. A report supplies its controls, its query and its answers where they differ.
//
// Find, FindNext, Filter, the record moves and Help answer false; ReturnPrintName names the
// print-data file of the last print; Attributes answers every key with an empty text.
class ReportFrame : public QWidget, public IReportUI, public IDesignUI
{
    Q_OBJECT
    Q_INTERFACES(IReportUI IDesignUI)

public:
    // gridName: the result grid's control name; reportName: the report's own name in its error
    // texts ("<name>-->IRptUI_Refresh::"); title: the title of its errors and of its print.
    ReportFrame(const QString& gridName, const QString& reportName, const QString& title, QWidget* parent = nullptr);
    ~ReportFrame() override;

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

    VSFlexGrid* grid() const { return m_grid; }
    SystemObject* system() const { return m_system; }
    int progId() const { return m_progId; }
    QString title() const { return m_title; }
    // The form-status file the host named, or the report's own once a refresh made it.
    QString layoutFile() const { return m_layoutFile; }
    // The fold of a report whose rows form an outline (null for the others).
    ReportOutline* outline() const { return m_outline; }
    // A total row that the saved grid layout added (合计, 小计): it names no record.
    bool isLayoutTotalRow(int row) const;

    // <program folder>/selfPrn/Rpt<program number>.prn, its folder made: the report print file
    // that the print engine keeps for this report.
    QString reportPrintFile() const;
    // The date piece of a print subtitle: a TAB and "操作日期：从 <start> 到 <end>", "… 开始" with only
    // a start, "操作日期：到 <end> 结束" with only an end; empty without either.
    static QString periodSubtitle(const QString& start, const QString& end);

signals:
    void Message(const QString& psMsg);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    void VsMouseDown(int Button, int Shift, float x, float Y);
    void RefreshGetGridStatus();

protected:
    // The report's part of Init, after the system object, the program number and the grid helper
    // are kept. False ends Init with false.
    virtual bool initReport() { return true; }
    // The report's part of Clear, before the frame lets go of the system object.
    virtual void clearReport() {}
    // What Clear answers.
    virtual bool clearResult() const { return true; }
    // Queries and fills the grid, which holds only its fixed rows when called; false with the
    // database's text in *error when the query failed.
    virtual bool loadRows(Database* db, QString* error) = 0;
    // The layout file of the grid when the host named none (e.g. "FrmAlert<program>"); empty: the
    // report keeps no grid layout of its own.
    virtual QString defaultLayoutName() const { return QString(); }
    // The text of Message after a refresh that showed its rows.
    virtual QString refreshedMessage(int rows) const;
    // The print subtitle; the frame puts the carriage return in front.
    virtual QString printSubtitle() const { return QString(); }
    // Where the print data go: <program folder>/selfPrint/<report name><program number>.txt.
    virtual QString printDataFile() const;
    // DoPrint and PrintSetup both end here; the default writes the shown rows as print data and
    // names the file for the editor.
    virtual bool printReport(bool realPrint, bool setup);

    QVBoxLayout* frameLayout() const { return m_layout; }
    // The rows loaded are outline nodes (IsSubtotal, RowOutlineLevel) that fold by a click in
    // this column; each refresh shows them open.
    void setOutlineColumn(int col);
    GridHelper* gridHelper() const { return m_gridHelper; }
    // A bold title label of the report's system font.
    QLabel* makeTitleLabel(const QString& name, const QString& text, int pointSize);
    // Writes the grid's visible columns and rows with the title and subtitle fields to `file`.
    bool writeGridPrintData(const QString& file);
    // The host's design parameters name a print file of their own ("printfilename"): the host
    // prints, not the report.
    bool hostPrintsIt() const;
    // Whether the form-status file keeps the grid's sort, decimals and totals as well as its layout.
    virtual bool keepsGridView() const { return false; }

private:
    QPointer<SystemObject> m_system;
    QPointer<ParameterCollection> m_designParameters;
    GridHelper* m_gridHelper = nullptr;
    VSFlexGrid* m_grid = nullptr;
    ReportOutline* m_outline = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_progId = 0;
    QString m_reportName;
    QString m_title;
    QString m_layoutFile;
    QString m_printName;
};
