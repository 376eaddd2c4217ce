#include "ReportEditor.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "DialogService.h"
#include "IDesignUI.h"
#include "IReportUI.h"
#include "LogLevel.h"
#include "ProgramRecord.h"
#include "ProgramTools.h"
#include "SystemObject.h"
#include "ToolMenu.h"
#include "VSFlexGrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The program types served by report editors; a Detaile towards one of them opens a report.
bool isReportType(int progType)
{
    return progType == 101 || progType == 102 || progType == 103;
}
}

ReportEditor::ReportEditor(QWidget* parent) : EditorBase(parent)
{
    buildToolBar();
}

ReportEditor::~ReportEditor()
{
    release(false);
}

void ReportEditor::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbReport"));
    const struct { const char* key; const char* text; } commands[] = {
        {"refresh", "刷新"}, {"find", "查找"}, {"preview", "预览"}, {"print", "打印"},
        {"printsetup", "打印设置"}, {"close", "关闭"}};
    for (const auto& command : commands) {
        const QString key = QString::fromLatin1(command.key);
        QAction* action = m_toolBar->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QStringLiteral("act_") + key);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
        m_actions.insert(key, action);
    }
    mainLayout()->addWidget(m_toolBar);
}

bool ReportEditor::startReport(SystemObject* system, int progId, const QString& caption,
                               ParameterCollection* parameters)
{
    if (m_report)
        Clear();
    if (!beginStart(system, progId))
        return false;
    m_caption = caption.isEmpty() ? program().ProgName() : caption;
    setWindowTitle(m_caption);

    QString error;
    QWidget* widget = createWidget(program().ClassName(), &error);
    if (!widget)
        return fail(error);
    auto* report = qobject_cast<IReportUI*>(widget);
    if (!report) {
        delete widget;
        return fail(QStringLiteral("类[%1]不是报表").arg(program().ClassName()));
    }
    // Connected before Init, so that what the report says while it builds reaches the host.
    attachForm(widget);
    m_report = report;

    if (auto* design = qobject_cast<IDesignUI*>(widget); design && parameters)
        design->setDesignParameters(parameters);
    if (!m_report->Init(system, progId)) {
        release(false);
        EditorBase::Clear();
        return fail(QStringLiteral("报表[%1]初始化失败").arg(m_caption));
    }
    // Reports require the parameters that opened them before their saved state is read.
    if (parameters)
        m_report->setParameters(parameters);
    if (formStatusEnabled())
        m_report->DoGetFormStatus(formStatusFile());
    m_report->Refresh();
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(true);
    return true;
}

QString ReportEditor::formStatusFile() const
{
    if (!system() || !system()->AppInfo())
        return QString();
    const QString folder = QDir(system()->AppInfo()->AppPath()).filePath(QStringLiteral("selfbb"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("rpt%1.txt").arg(progId()));
}

bool ReportEditor::formStatusEnabled() const
{
    // The options window stores "0" to switch the saved layouts off; anything else keeps them.
    if (!system() || !system()->AppSettings())
        return true;
    return system()->AppSettings()->Item(QStringLiteral("settings.unformstatus")).toString().trimmed()
           != QStringLiteral("0");
}

bool ReportEditor::runCommand(const QString& key)
{
    if (!m_report)
        return false;
    if ((key == QLatin1String("print") || key == QLatin1String("preview") || key == QLatin1String("printsetup"))
        && !rights().CanPrint())
        return refuse(QStringLiteral("没有打印报表的权限！"));
    if (key == QLatin1String("refresh"))
        return m_report->Refresh();
    if (key == QLatin1String("find")) {
        bool ok = false;
        const QString text = DialogService::InputBox(QStringLiteral("请输入要查找的内容："), m_caption, {}, &ok);
        if (!ok || text.isEmpty())
            return false;
        return m_report->Find(text);
    }
    if (key == QLatin1String("preview"))
        return print(true);
    if (key == QLatin1String("print"))
        return print(false);
    if (key == QLatin1String("printsetup"))
        return m_report->PrintSetup();
    if (key == QLatin1String("close")) {
        // The host clears and removes the editor; its Clear saves the report's state.
        emit unload(true);
        return true;
    }
    return false;
}

bool ReportEditor::print(bool preview)
{
    // Reports print their grid themselves; one that writes a print-data file instead names it.
    const bool printed = m_report->DoPrint(!preview);
    const QString file = m_report->ReturnPrintName();
    // A report that neither printed nor named a file has nothing to print; the user hears so.
    if (file.isEmpty())
        return printed || refuse(QStringLiteral("当前报表没有可打印的内容！"));
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("打印数据文件不存在：%1").arg(file));
    return presentPrintFile(file, preview);
}

bool ReportEditor::refuse(const QString& reason)
{
    DialogService::MsgBox(reason, DialogService::Information, QStringLiteral("提示："));
    emit message(reason);
    return false;
}

void ReportEditor::onFormDetaile(int progId, int recordId, ParameterCollection* parameters)
{
    ProgramRecord target(system() ? system()->Database() : nullptr);
    if (target.Load(progId) && isReportType(target.ProgType()))
        emit detailerpt(progId, parameters);
    else
        emit detaile(progId, recordId, parameters);
}

void ReportEditor::onFormCommand(const QString& commandName, const QVariant& commandParam, int, bool*)
{
    if (!m_report)
        return;
    const QString name = commandName.toLower();
    // A report's own Find and Filter leave its grid alone: a report that asks for them (the
    // member list's toolbar) is answered in its grid, as the editor answers a list.
    if (name == QLatin1String("find") || name == QLatin1String("filter")) {
        VSFlexGrid* grid = reportGrid();
        if (name == QLatin1String("find"))
            m_find.findInGrid(grid);
        else
            m_find.filterGrid(grid);
        if (!m_find.refusal().isEmpty())
            refuse(m_find.refusal());
    } else if (name == QLatin1String("popuptool")) {
        static const QRegularExpression position(QStringLiteral("^\\s*(-?\\d+)\\s*,\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = position.match(commandParam.toString());
        popupTools(match.hasMatch() ? match.captured(1).toInt() : 0, match.hasMatch() ? match.captured(2).toInt() : 0);
    }
}

VSFlexGrid* ReportEditor::reportGrid() const
{
    return m_report && form() ? qobject_cast<VSFlexGrid*>(m_report->oTable()) : nullptr;
}

bool ReportEditor::popupTools(int x, int y)
{
    if (!m_report)
        return false;
    ProgramTools tools(system(), progId());
    if (!tools.load())
        return fail(tools.lastError());
    ToolMenu menu;
    tools.addTo(menu);
    if (menu.Count() == 0)
        return refuse(QStringLiteral("当前程序没有可用的工具！"));
    const QString menuCode = ProgramTools::menuCodeOfKey(menu.ShowAt(x, y, form()));
    if (menuCode.isEmpty())
        return false;
    connect(&tools, &ProgramTools::toolMessage, this, &ReportEditor::sendmessage, Qt::DirectConnection);
    // A report shows many records and has none of its own: the tool gets no document.
    const bool done = tools.run(menuCode, 0, form());
    if (!done && !tools.lastError().isEmpty())
        emit errmessage(tools.lastError(), LogLevelError, QStringLiteral("错误："));
    return done;
}

void ReportEditor::Clear()
{
    release(true);
    EditorBase::Clear();
}

void ReportEditor::release(bool saveState)
{
    // A form already deleted elsewhere (the base holds it weakly) has nothing left to save or clear.
    if (m_report && form()) {
        if (saveState && formStatusEnabled())
            m_report->DoSaveFormStatus(formStatusFile());
        m_report->Clear();
    }
    m_report = nullptr;
    m_find.clear();
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(false);
}

#include "moc_ReportEditor.cpp"
