/*
 * Shows the alert reports as tabs and starts each report only when its tab comes up. Ux_Init
 * clears the window, loads the programs the user may open and adds an empty page for each;
 * showReport then puts a report editor into a page the first time it is needed. The program list,
 * the report list and the tabs share one index, so they must be filled and emptied together.
 */
#include "oalert.h"

#include "Database.h"
#include "SystemObject.h"
#include "report/oReport.h"

#include <QTabWidget>
#include <QVBoxLayout>

oalert::oalert(QWidget* parent) : EditorBase(parent)
{
    setObjectName(QStringLiteral("oalert"));
    setWindowTitle(QStringLiteral("预警"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabAlert"));
    mainLayout()->addWidget(m_tabs, 1);
    connect(m_tabs, &QTabWidget::currentChanged, this, &oalert::showReport);
}

oalert::~oalert() = default;

QList<oalert::AlertProgram> oalert::loadAlertPrograms(SystemObject* system, QString* error)
{
    QList<AlertProgram> programs;
    if (!system || !system->Database()) {
        if (error)
            *error = QStringLiteral("编辑器启动失败：没有系统对象");
        return programs;
    }
    Database* db = system->Database();
    Recordset rows = db->Command(QStringLiteral(
        "SELECT a.ProgID, o.progName FROM xt_alert a INNER JOIN xt_objects o ON o.ProgID = a.ProgID "
        "WHERE a.inActive = 0 ORDER BY a.lOrder, a.autoid")).Recordset();
    if (!rows.isValid()) {
        if (error)
            *error = db->Errors().Description();
        return programs;
    }
    for (; !rows.Eof(); rows.MoveNext()) {
        const int progId = rows.Fields(QStringLiteral("ProgID")).toInt();
        if (system->Rights(progId).CanOpen())
            programs.append({progId, rows.Fields(QStringLiteral("progName")).toString().trimmed()});
    }
    db->ReleaseConnection();
    // An empty list is no error by itself, so the text is emptied here; Ux_Init tells the two
    // cases apart by it.
    if (error)
        error->clear();
    return programs;
}

bool oalert::Ux_Init(SystemObject* pcSystem, int ProgID, ParameterCollection* cParameters)
{
    Clear();
    Q_UNUSED(ProgID); // the window is the same whichever menu item opened it
    QString error;
    m_programs = loadAlertPrograms(pcSystem, &error);
    if (!error.isEmpty())
        return fail(error);
    if (m_programs.isEmpty())
        return fail(QStringLiteral("当前系统无任何可预警的报表"));
    m_alertSystem = pcSystem;
    m_parameters = cParameters;
    // Adding the first tab makes it current and would call showReport before m_reports has its
    // entry. The signals stay blocked to the end of the method, which is why the first report is
    // started by hand below.
    const QSignalBlocker quiet(m_tabs);
    for (const AlertProgram& program : std::as_const(m_programs)) {
        auto* page = new QWidget(m_tabs);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(page, program.name);
        m_reports.append(nullptr);
    }
    m_tabs->setCurrentIndex(0);
    showReport(0);
    return true;
}

bool oalert::Ux_Init(SystemObject* pcSystem, int ProgID)
{
    return Ux_Init(pcSystem, ProgID, nullptr);
}

oReport* oalert::reportAt(int index) const
{
    return index >= 0 && index < m_reports.size() ? m_reports.at(index).data() : nullptr;
}

void oalert::showReport(int index)
{
    // A report already started is left as it is, so going back to a tab does not run it again;
    // index -1, which Qt gives for no tab, is turned away too.
    if (index < 0 || index >= m_programs.size() || m_reports.at(index) || !m_alertSystem)
        return;
    QWidget* page = m_tabs->widget(index);
    auto* report = new oReport(page);
    page->layout()->addWidget(report);
    // Kept before Ux_Init runs, so that a second call for this tab during the start stops at the
    // check above.
    m_reports[index] = report;
    // The reports speak to the host through the alert window.
    connect(report, &EditorBase::message, this, &EditorBase::message);
    connect(report, &EditorBase::errmessage, this, &EditorBase::errmessage);
    connect(report, &EditorBase::unload, this, &EditorBase::unload);
    connect(report, &EditorBase::detaile, this, &EditorBase::detaile);
    connect(report, &EditorBase::detailes, this, &EditorBase::detailes);
    connect(report, &EditorBase::detailerpt, this, &EditorBase::detailerpt);
    connect(report, &EditorBase::filenew, this, &EditorBase::filenew);
    connect(report, &EditorBase::fileedit, this, &EditorBase::fileedit);
    connect(report, &EditorBase::editform, this, &EditorBase::editform);
    connect(report, &EditorBase::sendmessage, this, &EditorBase::sendmessage);
    const AlertProgram& program = m_programs.at(index);
    report->Ux_Init(m_alertSystem, program.progId, program.name, m_parameters);
}

void oalert::Clear()
{
    for (const QPointer<oReport>& report : std::as_const(m_reports)) {
        if (report)
            report->Clear();
    }
    // Removing the current tab makes another one current; unblocked, that would start a report not
    // shown so far in the middle of clearing.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        // removeTab leaves the page alive, so it is deleted separately, and the report, its child,
        // goes with it.
        m_tabs->removeTab(0);
        page->deleteLater();
    }
    m_reports.clear();
    m_programs.clear();
    m_alertSystem = nullptr;
    m_parameters = nullptr;
    EditorBase::Clear();
}

#include "moc_oalert.cpp"
