#pragma once

#include <functional>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "DocumentListModel.h"
#include "DocumentListRows.h"
#include "GridHelper.h"
#include "IFormToolUI.h"
#include "ListColorScheme.h"
#include "ListForm.h"

class ColorLegend;
class DocumentLinesPane;
class IniFile;
class ListFilterBoxes;
class NavToolbar;
class NavToolbarButton;
class QHBoxLayout;
class QLabel;
class QSplitter;

// The list of one document program: its documents newest first in the list grid Vs(3), narrowed
// by the filter boxes and the display option, the lines of the current document in the tabs
// below, a button bar across the top. It never writes a document: it opens the entry form and the
// sister programs through the host (Detaile, filenew), asks the editor to audit, find, filter,
// print and run tools (Command), and keeps its rows current from the document messages of the
// programs it follows. A list says what differs in its DocumentListModel, acts on its own
// buttons (buttonClicked) and works out cells of its rows (rowsLoaded).
//
// Loading: Init loads nothing; the editor's first Refresh only arms the list, and the state that
// DoGetFormStatus restores (filters, display option, layouts) is what the next load uses. When
// DoGetFormStatus comes before any Refresh it loads at once, so that no load is lost.
class DocumentListForm : public ListForm, public IFormToolUI
{
    Q_OBJECT
    Q_INTERFACES(IFormUI IDesignUI IMessageUI IFormToolUI)

public:
    // IFormUI
    bool Clear() override;
    bool FileNew() override { return false; }
    bool FileEdit() override { return false; }
    bool FileDelete() override { return false; }
    bool Find(const QVariant& pvData) override;
    bool FindNext() override;
    bool Filter(const QVariant& pvData) override;
    bool Refresh() override;
    bool RecordPrevious() override { return false; }
    bool RecordNext() override { return false; }
    bool Check(CheckParameters*) override { return true; }
    bool UnCheck(CheckParameters*) override { return true; }
    bool DoPrint(bool pbRealPrint) override;
    bool PrintSetup() override { return DoPrint(false); }
    bool DoSetStatus(const QString& psStatusName, bool pbStatus) override;
    int GetID() override;
    // "check": whether the current document is audited, as the editor asks an entry form.
    bool CheckStatus(const QString& psStatusName) override;
    QString ReturnPrintName() override { return m_printName; }
    void DoGetFormStatus() override;
    void DoSaveFormStatus() override;
    QString Attributes(const QString& psName) override;

    // IMessageUI
    int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) override;

    // IFormToolUI
    ToolMenu* Tools() override;
    bool Action(const QString& psKey) override;

    // The row colours by the program's stored scheme (ListColorScheme).
    bool sfSetColorScheme(int plCzID, QObject* pVs, SystemObject* pcSystem);
    bool sfSetColorSchemeByRow(int plCzID, QObject* pVs, int lRow, SystemObject* pcSystem);
    bool sfSetColorDemo(int plCzID, QObject* pVs, SystemObject* pcSystem);

    // Places the list at the left x and the splitter handle at the top Y (twips of the control),
    // each held inside ListSplitLimits; with bReSize the lines keep their height at the bottom and
    // Y is not read.
    Q_INVOKABLE void SizeControls(float x, float Y, bool bReSize);

    // Loads the list with the filters shown; false after a failure, which has been shown.
    bool LoadData();
    // The lines of the current document; false when a statement failed (reported as ErrMessage).
    bool LoadDataMx();

    const DocumentListModel& documentModel() const { return m_doc; }
    int displayOption() const { return m_display; }
    // The program of a sister key; 0 for a key the model does not name.
    int sisterProgram(const QString& key) const { return m_sisters.value(key); }
    int entryProgram() const;
    // The program a double-click opens (DocumentListModel::openKey).
    int openProgram() const;
    NavToolbar* toolbar() const { return m_toolbar; }
    ListFilterBoxes* filters() const { return m_filters; }
    // The row of the filter boxes, where a list adds controls of its own.
    QHBoxLayout* filterRow() const { return m_filterRow; }
    DocumentLinesPane* lines() const { return m_lines; }
    ColorLegend* legend() const { return m_legend; }
    QLabel* recordCount() const { return m_count; }
    QSplitter* splitter() const { return m_splitter; }

signals:
    void Detaile(int plCzID, int plID, ParameterCollection* cParameters);
    void UnLoad(bool* pbReturn);
    void Command(const QString& commandName, const QVariant& commandParam, int ProgID, bool* Cancel);

protected:
    DocumentListForm(const DocumentListModel& model, QWidget* parent);

    // The buttons a document list's bar ends with, after those of its own: find and filter,
    // preview and print, the hidden 维修历史 and 作废, refresh, tools and close. The frame answers
    // them all.
    static QList<DocumentListModel::Button> closingButtons();
    // The filter boxes of the lists of vehicle documents on the header table `table`: the dates,
    // the plate (by the header's 车牌ID), the owner, the repair kind, the row count and the car name.
    static QList<DocumentListModel::FilterBox> vehicleFilters(const QString& table);
    // "只显示未审核记录" and "只显示已审核记录" by the header's state code.
    static QList<DocumentListModel::DisplayOption> stateDisplayOptions(const QString& table);

    // --- hooks ---------------------------------------------------------------------------------
    // A button the frame does not answer itself (new, find, filter, preview, print, tool, refresh
    // and close are the frame's).
    virtual void buttonClicked(const QString& /*key*/) {}
    // At Init, after the rights have set the buttons: the list's own visibility rules.
    virtual void setUpButtons() {}
    // Conditions of the list's own, written in code, each " AND …", after the filter boxes'.
    virtual QString ownConditions() const { return QString(); }
    // "审核": the frame asks the editor to audit the current document, or to cancel the audit when
    // its state code says audited. A list whose documents may be in a state that allows neither
    // refuses here, with the refusal shown (true).
    virtual bool refusesAudit(const QString& /*mark*/) { return false; }
    // The program the editor's audit runs under: the entry program's auditors by default.
    virtual int auditProgram() const { return entryProgram(); }
    // Whether the filter boxes and the row count narrow the list now; a list whose view hides
    // them lists without them.
    virtual bool filtersApply() const { return true; }
    // How the rows are ordered: newest document first by default.
    virtual QString listOrder() const;

    // --- what a list uses ----------------------------------------------------------------------
    // The document id of the current row; 0 without a current data row.
    qint64 currentId() const;
    int currentRow() const;
    // Opens a program through the host; a program whose form is not part of the installation yet
    // says so ("该菜单功能未完成！") and opens nothing.
    void openDocument(int program, qint64 id, ParameterCollection* parameters);
    void openNew(int program, ParameterCollection* parameters);
    bool programAvailable(int program) const;
    // The state code (smark) of a document; empty when it cannot be read.
    QString documentMark(qint64 id) const;
    // The current document read again after a tool changed it (a collection, its cancellation): its
    // state with its colours, what `more` reads of its row, then its lines. The first read that
    // fails is told once, the row keeping what it showed, and false is returned; the next try
    // reads it all again.
    bool readCurrentAgain(const std::function<bool(QString*)>& more = {});
    // Raises Command as the list's buttons do.
    bool raiseCommand(const QString& name, const QVariant& parameter, int program, bool cancel);
    // A refusal of a button: the information icon, "操作提示".
    static void refuse(const QString& text);

    void resizeEvent(QResizeEvent* event) override;

    // ListForm
    void setUpGrid() override;
    bool initList(const CommandLine& options) override;
    void rowDoubleClicked() override;
    QVariant rowProperty(const QString& idText) const override;
    // A document list has no tree and deletes nothing: ListForm's tree and delete hooks stay idle.
    QTreeWidgetItem* fillTree() override { return nullptr; }
    QString rowsStatement(QTreeWidgetItem*, QVariantMap*) override { return QString(); }
    QString rowStatement() const override;
    bool belongsToShownNode(qint64) override { return false; }
    bool inUse(qint64, bool* used, QString*) override { *used = false; return true; }
    bool deleteRecord(qint64, QStringList*, QString* error) override;
    QString rowName(int) const override { return QString(); }

private:
    void buildFrame();
    void buildToolbar();
    void onButton(NavToolbarButton* button);
    void audit();
    // The splitter's panes keep the dragged bar inside its limits.
    void limitSplitter();
    VSFlexGrid* focusedGrid() const;
    void showRecordCount();
    void setWheelRange();
    // The statement of the list, its values bound by name, and the most rows the user asked to
    // see (0: all); false with the reason.
    bool listStatement(QString* sql, QVariantMap* values, int* limit, QString* error);
    // LoadData and LoadDataMx on the layout file as read by the caller.
    bool load(const IniFile& layout);
    bool loadLines(const IniFile& layout);
    bool readLines(const IniFile& layout, QString* error);
    // The current row's state as stored, with its colours; a read that fails leaves the row as it
    // was and gives the reason.
    bool showStoredStatus(QString* error);
    void tellNotReadAgain();
    void workOutUnnumberedRows();

    const DocumentListModel::Reaction* reactionTo(int sender, int wMsg, int action) const;
    bool react(const DocumentListModel::Reaction& reaction, qint64 id, QString* error);

    DocumentListModel m_doc;
    DocumentListRows m_rows;
    QHash<QString, int> m_sisters;
    NavToolbar* m_toolbar = nullptr;
    ListFilterBoxes* m_filters = nullptr;
    QHBoxLayout* m_filterRow = nullptr;
    QSplitter* m_splitter = nullptr;
    DocumentLinesPane* m_lines = nullptr;
    ColorLegend* m_legend = nullptr;
    QLabel* m_count = nullptr;
    ListColorScheme m_scheme;
    GridHelper m_gridHelper;
    QPointer<VSFlexGrid> m_focused;
    int m_findColumn = -1;
    QString m_findText;
    int m_findPosition = 1;
    int m_display = 0;
    bool m_firstRefresh = false;
    bool m_quiet = false;  // the rows change in code: the current row's lines follow afterwards
    QString m_printName;
};
