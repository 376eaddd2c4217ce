#include "oedit.h"

#include "AppSettings.h"
#include "AuditRun.h"
#include "CheckAction.h"
#include "CheckParameters.h"
#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "GridCommands.h"
#include "IDesignUI.h"
#include "IFormToolUI.h"
#include "IFormUI.h"
#include "IPropUI.h"
#include "OpenMode.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "ParameterCollection.h"
#include "ProgramTools.h"
#include "RenderDesigner.h"
#include "SystemObject.h"
#include "ToolMenu.h"
#include "ValueConverter.h"
#include "VSFlexGrid.h"
#include "LogLevel.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaClassInfo>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

constexpr int TwipsPerPixel = 15;

struct CommandInfo
{
    const char* key;
    const char* caption;
    int group;  // commands of one group stand together between separators
};

// The toolbar, in the order a user reads it.
const CommandInfo commands[] = {
    {"new", "新建", 0},      {"edit", "修改", 0},     {"save", "保存", 0},    {"cancel", "取消", 0},
    {"delete", "删除", 0},   {"first", "首张", 1},    {"previous", "上张", 1}, {"next", "下张", 1},
    {"last", "末张", 1},     {"check", "审核", 2},    {"uncheck", "弃审", 2},  {"find", "查找", 3},
    {"filter", "过滤", 3},   {"refresh", "刷新", 3},  {"print", "打印", 4},   {"preview", "预览", 4},
    {"tools", "工具", 5},    {"close", "关闭", 6},
};

// Commands that only make sense on an entry form; a list offers its own buttons for them.
bool entryOnly(const QString& key)
{
    // A list's audit button raises Command with its entry program, which the editor answers there.
    static const QStringList keys{"new",  "edit", "save", "cancel", "delete",
                                  "first", "previous", "next", "last", "check", "uncheck"};
    return keys.contains(key);
}

// The entry commands a list answers itself, named in its class info "listCommands" (a master-data
// list hands new and edit to its card, deletes its own rows and moves through its tree).
QStringList listCommands(const QObject* form)
{
    const QMetaObject* meta = form->metaObject();
    const int index = meta->indexOfClassInfo("listCommands");
    return index < 0 ? QStringList()
                     : QString::fromLatin1(meta->classInfo(index).value()).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

oedit::oedit(QWidget* parent) : EditorBase(parent) {}

oedit::~oedit()
{
    release();
}

bool oedit::Ux_Init(SystemObject* pcSystem, int ProgID, const QVariant& ID, int OpenMode,
                    ParameterCollection* cParameters)
{
    if (form())
        Clear();
    if (!beginStart(pcSystem, ProgID))
        return false;

    QString error;
    QWidget* widget = createWidget(program().ClassName(), &error);
    if (!widget) {
        release();
        return fail(QStringLiteral("创建窗体[%1]失败：%2").arg(program().ClassName(), error));
    }
    m_formUi = qobject_cast<IFormUI*>(widget);
    if (!m_formUi) {
        delete widget;
        release();
        return fail(QStringLiteral("窗体[%1]不是单据窗体").arg(program().ClassName()));
    }

    m_listCommands = isList() ? listCommands(widget) : QStringList();
    buildToolBar();
    attachForm(widget);
    if (auto* design = qobject_cast<IDesignUI*>(widget))
        design->setDesignParameters(cParameters);
    if (!m_formUi->Init(pcSystem, ProgID, ValueConverter::ToLong(ID))) {
        Clear();
        return fail(QStringLiteral("窗体[%1]初始化失败").arg(program().ClassName()));
    }
    if (!startPanel()) {
        Clear();
        return false;
    }

    // A list's first Refresh only arms it; DoGetFormStatus then restores its filters and loads.
    // An entry form loads its document in that first Refresh.
    if (OpenMode == OpenModeNew && !isList()) {
        runCommand(QStringLiteral("new"));
    } else {
        m_formUi->Refresh();
        if (OpenMode == OpenModeEdit && !isList())
            runCommand(QStringLiteral("edit"));
    }
    if (formStatusEnabled()) {
        m_formUi->DoGetFormStatus();
        m_statusRestored = true;
    }
    if (!isList())
        showPanelFor(m_formUi->GetID());
    updateActions();
    return true;
}

void oedit::Clear()
{
    release();
    EditorBase::Clear();
}

void oedit::release()
{
    if (m_formUi && m_statusRestored)
        m_formUi->DoSaveFormStatus();
    m_statusRestored = false;
    if (m_panelUi)
        m_panelUi->Clear();
    m_panelUi = nullptr;
    if (m_panel)
        m_panel->deleteLater();
    m_panel = nullptr;
    m_panelId = 0;
    m_formUi = nullptr;
    m_find.clear();
    m_editing = false;
    m_failureShown = false;
    if (m_toolBar) {
        m_toolBar->deleteLater();
        m_toolBar = nullptr;
    }
    m_actions.clear();
}

bool oedit::formStatusEnabled() const
{
    // The options window stores "0" to switch the saved layouts off; anything else keeps them.
    if (!system() || !system()->AppSettings())
        return true;
    return system()->AppSettings()->Item(QStringLiteral("settings.unformstatus")).toString().trimmed()
           != QStringLiteral("0");
}

void oedit::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbEdit"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    int group = -1;
    for (const CommandInfo& command : commands) {
        const QString key = QString::fromLatin1(command.key);
        if (isList() && entryOnly(key) && !m_listCommands.contains(key))
            continue;
        if (group >= 0 && command.group != group)
            m_toolBar->addSeparator();
        group = command.group;
        QAction* action = m_toolBar->addAction(QString::fromUtf8(command.caption));
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
        m_actions.insert(key, action);
    }
    mainLayout()->insertWidget(0, m_toolBar);
}

QString oedit::refusal(const QString& key, int progId) const
{
    const UserRights granted = progId == this->progId() || !system() ? rights() : system()->Rights(progId);
    if (key == QLatin1String("new") && !granted.CanAdd())
        return QStringLiteral("没有新建单据的权限！");
    if (key == QLatin1String("edit") && !granted.CanEdit())
        return QStringLiteral("没有修改单据的权限！");
    if (key == QLatin1String("delete") && !granted.CanDelete())
        return QStringLiteral("没有删除单据的权限！");
    if (key == QLatin1String("check") && !granted.CanCheck())
        return QStringLiteral("没有审核单据的权限！");
    if (key == QLatin1String("uncheck") && !granted.CanUnCheck())
        return QStringLiteral("没有取消审核的权限！");
    if ((key == QLatin1String("print") || key == QLatin1String("preview")) && !granted.CanPrint())
        return QStringLiteral("没有打印单据的权限！");
    return QString();
}

bool oedit::refuse(const QString& reason)
{
    DialogService::MsgBox(reason, DialogService::Information, QStringLiteral("提示："));
    showFailure(reason);
    return false;
}

void oedit::showFailure(const QString& text)
{
    emit message(text);
    m_failureShown = true;
}

// The words of what failed before no longer hold.
void oedit::succeeded()
{
    if (std::exchange(m_failureShown, false))
        emit message(QString());
}

void oedit::onFormMessage(const QString& text)
{
    m_failureShown = false;
    EditorBase::onFormMessage(text);
}

void oedit::updateActions()
{
    if (!m_formUi)
        return;
    const bool shown = m_formUi->GetID() > 0;
    const bool audited = shown && !isList() && m_formUi->CheckStatus(QStringLiteral("check"));
    const bool idle = !m_editing;
    auto set = [this](const char* key, bool stateAllows) {
        QAction* action = m_actions.value(QLatin1String(key));
        if (!action)
            return;
        const QString reason = refusal(QLatin1String(key), progId());
        action->setEnabled(stateAllows && reason.isEmpty());
        action->setToolTip(reason.isEmpty() ? action->text() : reason);
    };
    // A list that edits and deletes through its own grid says itself when no row is chosen.
    set("new", idle);
    set("edit", idle && (shown || isList()) && !audited);
    set("save", m_editing);
    set("cancel", m_editing);
    set("delete", idle && (shown || isList()) && !audited);
    for (const char* key : {"first", "previous", "next", "last"})
        set(key, idle);
    set("check", idle && shown && !audited);
    set("uncheck", idle && shown && audited);
    set("find", idle && m_formUi->Attributes(QStringLiteral("97")) != QLatin1String("nofind"));
    set("filter", idle);
    set("refresh", idle);
    // A list prints what it shows, whether or not a row is current; it answers itself when it
    // has nothing to print.
    set("print", idle && (shown || isList()));
    set("preview", idle && (shown || isList()));
    set("tools", idle);
    set("close", true);
}

bool oedit::runCommand(const QString& key)
{
    if (!m_formUi)
        return false;
    const QString reason = refusal(key, progId());
    if (!reason.isEmpty())
        return refuse(reason);

    bool done = false;
    // A list never edits in place: its new and edit open the entry form.
    if (key == QLatin1String("new")) {
        done = m_formUi->FileNew();
        m_editing = !isList() && (m_editing || done);
    } else if (key == QLatin1String("edit")) {
        done = m_formUi->FileEdit();
        m_editing = !isList() && (m_editing || done);
    } else if (key == QLatin1String("save")) {
        // A failed save leaves the form editing with what the user typed.
        done = m_formUi->FileSave();
        m_editing = m_editing && !done;
    } else if (key == QLatin1String("cancel")) {
        done = m_formUi->FileCancel();
        m_editing = false;
    } else if (key == QLatin1String("delete")) {
        done = m_formUi->FileDelete();
    } else if (key == QLatin1String("first")) {
        done = m_formUi->RecordTop();
    } else if (key == QLatin1String("previous")) {
        done = m_formUi->RecordPrevious();
    } else if (key == QLatin1String("next")) {
        done = m_formUi->RecordNext();
    } else if (key == QLatin1String("last")) {
        done = m_formUi->RecordBottom();
    } else if (key == QLatin1String("check") || key == QLatin1String("uncheck")) {
        done = audit(key == QLatin1String("uncheck"), progId());
    } else if (key == QLatin1String("find") || key == QLatin1String("filter")) {
        done = key == QLatin1String("find") ? m_find.find(m_formUi, form()) : m_find.filter(m_formUi, form());
        if (!m_find.refusal().isEmpty())
            refuse(m_find.refusal());
    } else if (key == QLatin1String("findnext")) {
        // Without a find yet there is nothing to go on with: ask for one, as a user expects.
        if (m_find.criteria().isEmpty(FindCriteria::FindKind))
            return runCommand(QStringLiteral("find"));
        done = m_formUi->FindNext();
    } else if (key == QLatin1String("refresh")) {
        done = m_formUi->Refresh();
    } else if (key == QLatin1String("print") || key == QLatin1String("preview")) {
        done = print(key == QLatin1String("preview"));
    } else if (key == QLatin1String("tools")) {
        // The toolbar is no child of the form: the menu drops below the button, told in the form's
        // coordinates as popupTools takes them.
        QWidget* button = m_toolBar ? m_toolBar->widgetForAction(m_actions.value(key)) : nullptr;
        const QPoint at = button ? form()->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height()))) : QPoint();
        done = popupTools(at.x() * TwipsPerPixel, at.y() * TwipsPerPixel);
    } else if (key == QLatin1String("close")) {
        return closeForm();
    }
    if (!m_formUi)
        return done;
    if (done)
        succeeded();
    if (!isList())
        showPanelFor(m_formUi->GetID());
    updateActions();
    return done;
}

bool oedit::audit(bool cancelAudit, int docProgId)
{
    const int documentId = m_formUi->GetID();
    if (documentId <= 0)
        return refuse(QStringLiteral("没有选择要审核的单据！"));
    // The form has the last word on whether its document may change state (void, already audited).
    CheckParameters parameters;
    const bool allowed = cancelAudit ? m_formUi->UnCheck(&parameters) : m_formUi->Check(&parameters);
    if (!allowed)
        return false;

    // Some forms audit their document in Check themselves (the member ledger forms post and audit
    // their own rows); their status then already shows the new state.
    const bool formChangedState = m_formUi->CheckStatus(QStringLiteral("check")) == !cancelAudit;
    AuditRun run(system());
    // A document form names its header row, which the run locks before the auditors read it.
    run.setHeader(m_formUi->Attributes(QStringLiteral("headertable")), m_formUi->Attributes(QStringLiteral("headerkey")));
    if (!run.run(docProgId, documentId, cancelAudit ? CheckActionCancel : CheckActionAudit, formChangedState)) {
        // The run has shown its box already; the host's error log would show the same text twice.
        showFailure(run.lastError());
        return false;
    }
    succeeded();
    // The form reads the document again (a list its row): the clerk sees the new state on the
    // document that took it. The captured id matters all the same, as a form whose display choice
    // no longer shows the document moves on to the next one.
    m_formUi->DoSetStatus(QStringLiteral("change"), !cancelAudit);
    emit sendmessage(docProgId, FormMessageDocument, QString::number(documentId),
                     cancelAudit ? DocumentActionAuditCancelled : DocumentActionAudited);
    return true;
}

bool oedit::print(bool preview)
{
    if (m_formUi->GetID() <= 0 && !isList())
        return refuse(QStringLiteral("没有可以打印的单据！"));
    // File times may trail the clock a little; a second's slack still tells this call's file from
    // one an earlier print left behind.
    const QDateTime called = QDateTime::currentDateTime().addSecs(-1);
    QString failure;
    const bool answered = writePrintData(preview, &failure);
    const QString path = m_formUi->ReturnPrintName().trimmed();
    // A form that wrote its file answers True; a list writes its row's data and answers False all
    // the same, so a file written by this very call counts too. A card that only names the file
    // has nothing to print.
    const QFileInfo file(path);
    const bool written = !path.isEmpty() && file.isFile() && (answered || file.lastModified() >= called);
    if (!written && !failure.isEmpty()) {
        // The form's writer has shown the database's trouble in its box already: that no file was
        // made would only hide what happened. The next print tries again.
        showFailure(failure);
        return false;
    }
    if (path.isEmpty())
        return refuse(QStringLiteral("当前窗体没有可打印的数据！"));
    if (!written)
        return refuse(QStringLiteral("没有可打印的数据：打印数据文件“%1”没有生成！").arg(path));
    succeeded();
    return presentPrintFile(path, preview);
}

bool oedit::writePrintData(bool preview, QString* failure)
{
    Database* db = system() ? system()->Database() : nullptr;
    QMetaObject::Connection watch;
    if (db) {
        watch = connect(db, &Database::errorRaised, this, [failure](const QString& description) {
            if (failure->isEmpty())
                *failure = description;
        });
    }
    const bool answered = m_formUi->DoPrint(!preview);
    disconnect(watch);
    return answered;
}

bool oedit::popupTools(int x, int y)
{
    if (!m_formUi)
        return false;
    std::unique_ptr<ToolMenu> menu;
    auto* formTools = qobject_cast<IFormToolUI*>(form());
    if (formTools)
        menu.reset(formTools->Tools());
    if (!menu)
        menu = std::make_unique<ToolMenu>();
    ProgramTools tools(system(), progId());
    if (!tools.load())
        return fail(tools.lastError());
    tools.addTo(*menu);
    if (menu->Count() == 0)
        return refuse(QStringLiteral("当前程序没有可用的工具！"));

    const QString key = menu->ShowAt(x, y, form());
    if (key.isEmpty())
        return false;
    const QString menuCode = ProgramTools::menuCodeOfKey(key);
    if (!menuCode.isEmpty())
        return runTool(menuCode);
    return formTools && formTools->Action(key);
}

bool oedit::runTool(const QString& menuCode)
{
    if (!m_formUi)
        return false;
    ProgramTools tools(system(), progId());
    connect(&tools, &ProgramTools::toolMessage, this, &oedit::sendmessage, Qt::DirectConnection);
    const bool done = tools.run(menuCode, m_formUi->GetID(), form());
    if (!done && !tools.lastError().isEmpty())
        emit errmessage(tools.lastError(), LogLevelError, QStringLiteral("错误："));
    if (m_formUi)
        updateActions();
    return done;
}

bool oedit::isModified()
{
    return m_formUi && m_formUi->IsDirty();
}

bool oedit::queryClose()
{
    if (!isModified())
        return true;
    const int answer = DialogService::MsgBox(QStringLiteral("单据已经修改，是否保存？"),
                                             DialogService::YesNoCancel | DialogService::Question,
                                             QStringLiteral("提示："));
    if (answer == DialogService::Cancel)
        return false;
    if (answer == DialogService::Yes) {
        if (!m_formUi->FileSave())
            return false;
        // The host may still keep the page (another page's answer was 取消): its toolbar follows.
        m_editing = false;
        updateActions();
    }
    return true;
}

bool oedit::closeForm()
{
    if (!queryClose())
        return false;
    emit unload(true);
    return true;
}

void oedit::onFormUnLoad(bool* pbReturn)
{
    // The form learns whether it is really going: the user may choose to stay.
    if (pbReturn && *pbReturn)
        *pbReturn = closeForm();
}

void oedit::onFormCommand(const QString& commandName, const QVariant& commandParam, int cmdProgId, bool* cancel)
{
    Q_UNUSED(cancel);
    if (!m_formUi)
        return;
    const QString name = commandName.toLower();
    if (name == QLatin1String("check") || name == QLatin1String("uncheck")) {
        const QString reason = refusal(name, cmdProgId);
        if (!reason.isEmpty()) {
            refuse(reason);
            return;
        }
        audit(name == QLatin1String("uncheck"), cmdProgId);
    } else if (name == QLatin1String("find") || name == QLatin1String("findnext") || name == QLatin1String("filter")
               || name == QLatin1String("preview") || name == QLatin1String("print")) {
        runCommand(name);
    } else if (name == QLatin1String("tool")) {
        static const QRegularExpression pattern(QStringLiteral("x\\s*=\\s*(-?\\d+)\\s*,\\s*y\\s*=\\s*(-?\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = pattern.match(commandParam.toString());
        popupTools(match.hasMatch() ? match.captured(1).toInt() : 0, match.hasMatch() ? match.captured(2).toInt() : 0);
    } else if (name == QLatin1String("onpopuptool")) {
        runTool(commandParam.toString());
    } else if (name == QLatin1String("render")) {
        designColorScheme(cmdProgId > 0 ? cmdProgId : progId(), commandParam.value<QObject*>());
    } else if (name == QLatin1String("copycell") || name == QLatin1String("showvslist")
               || name == QLatin1String("saveasxls")) {
        GridCommands grid(this, rights());
        grid.setListName(program().ProgName());
        if (!grid.run(name, commandParam.value<QObject*>()))
            if (!grid.lastError().isEmpty())
                refuse(grid.lastError());
    }
}

bool oedit::designColorScheme(int listProgId, QObject* grid)
{
    RenderDesigner designer(system(), listProgId, qobject_cast<VSFlexGrid*>(grid), this);
    if (!designer.load())
        return false;
    if (DialogService::showModal(&designer, this) != QDialog::Accepted)
        return false;
    // The list colours its rows as it loads them; a reload shows the new scheme at once.
    if (m_formUi)
        m_formUi->Refresh();
    return true;
}

void oedit::onFormVsMouseDown(int button, int, float x, float y, QWidget* grid)
{
    // A list that passes its grid on a press leaves the grid menu to its editor.
    constexpr int RightButton = 2;
    if (button != RightButton || !grid || !m_formUi || !isList())
        return;
    const bool officeLook = system() && system()->AppSettings()
                            && ValueConverter::ToDouble(system()->AppSettings()->Item(
                                   QStringLiteral("settings.menuofficexpstyle"))) == 1.0;
    const QString command = GridCommands(this, rights()).chooseFromMenu(grid, qRound(x), qRound(y), officeLook);
    if (command.isEmpty())
        return;
    bool cancel = false;
    onFormCommand(command, QVariant::fromValue<QObject*>(grid), progId(), &cancel);
}

void oedit::onFormProperty(const QString& name, const QVariant& value, bool autoUpdate)
{
    Q_UNUSED(name);
    Q_UNUSED(autoUpdate);
    // A list names its current document through Property; the panel follows it.
    if (isList())
        showPanelFor(ValueConverter::ToLong(value));
}

bool oedit::startPanel()
{
    const QString classId = programOption(QStringLiteral("prop")).trimmed();
    if (classId.isEmpty())
        return true;
    QString error;
    QWidget* panel = createWidget(classId, &error);
    auto* panelUi = qobject_cast<IPropUI*>(panel);
    if (!panelUi) {
        delete panel;
        return fail(QStringLiteral("创建属性面板[%1]失败：%2").arg(classId, error));
    }
    if (!panelUi->Init(system(), progId(), program().CommandLine())) {
        panelUi->Clear();
        delete panel;
        return fail(QStringLiteral("属性面板[%1]初始化失败").arg(classId));
    }
    m_panel = panel;
    m_panelUi = panelUi;
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splPanel"));
    mainLayout()->replaceWidget(form(), m_splitter);
    m_splitter->addWidget(form());
    m_splitter->addWidget(panel);
    m_splitter->setStretchFactor(0, 1);
    mainLayout()->setStretchFactor(m_splitter, 1);
    return true;
}

void oedit::showPanelFor(int documentId)
{
    if (!m_panelUi || documentId == m_panelId)
        return;
    m_panelId = documentId;
    PanelParameters* parameters = m_panelUi->Parameters();
    if (!parameters)
        return;
    if (PanelParameter* item = parameters->Item(QStringLiteral("QXID")))
        item->setValue(documentId);
    else
        parameters->Add(progId(), QStringLiteral("QXID"), QStringLiteral("QXID"), QString(), documentId, 0, 0);
    m_panelUi->Refresh();
}

#include "moc_oedit.cpp"
