#include "frmEdit.h"

#include "AppInfo.h"
#include "ClassRegistry.h"
#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "EditorComponents.h"
#include "EditorEventRelay.h"
#include "MessageBroadcast.h"
#include "ParameterCollection.h"
#include "ProgramOptions.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TextNumber.h"
#include "ThemeManager.h"
#include "Twips.h"
#include "ValueConverter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// A window opened while a modal window is up (a picker's 新增 or 编辑, a request of a dialog's own
// form) belongs to that modal window: as its child it is not held off by it and comes up in front
// of it, where a child of the main window would open behind the window that holds the input.
QWidget* parentFor(QWidget* owner)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : owner;
}

} // namespace

frmEdit::frmEdit(SystemObject* system, QWidget* owner)
    : QWidget(parentFor(owner), Qt::Window), m_system(system), m_owner(owner)
{
    setObjectName(QStringLiteral("frmEdit"));
    // Opened from a modal window, it holds the input in that window's place until it closes.
    if (parentWidget() && parentWidget() != owner)
        setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picHolder = new QWidget(this);
    picHolder->setObjectName(QStringLiteral("picHolder"));
    picHolder->setFocusPolicy(Qt::StrongFocus);
    auto* holderLayout = new QVBoxLayout(picHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picHolder, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (const char* key : {"msg", "period", "date", "user"}) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QString::fromLatin1(key));
        StatusBar->addWidget(panel, qstrcmp(key, "msg") == 0 ? 1 : 0);
    }
    layout->addWidget(StatusBar);

    // Load: the window takes the run's theme.
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    MessageBroadcast::addWindow(this);
}

frmEdit::~frmEdit()
{
    releaseEditor();
}

bool frmEdit::Ux_Init(int ProgID, const QString& Caption, int ProgType, const QVariant& vID,
                      ParameterCollection* Params, int OpenMode)
{
    try {
        SetStatus(QStringLiteral("正在加载窗体 -->") + Caption, 0);
        m_progId = ProgID;
        m_caption = Caption;
        m_progType = ProgType;
        if (vID.isNull())
            throw std::runtime_error("记录号无效");
        // A number written as a number becomes one; a code such as 001024 stays text.
        const QString idText = vID.toString().trimmed();
        bool whole = false;
        const qint64 id = idText.toLongLong(&whole);
        const double number = TextNumber::of(vID);
        m_vID = whole && QString::number(id) == idText           ? QVariant(id)
                : QString::number(number, 'g', 15) == idText ? QVariant(number)
                                                               : vID;
        m_openMode = OpenMode;

        m_params = new ParameterCollection(this);
        m_params->Add(QStringLiteral("menu.caption"), Caption, 0);
        m_params->Add(QStringLiteral("vID"), vID, 0);
        if (Params) {
            for (int i = 1; i <= Params->Count(); ++i) {
                const Parameter item = Params->Item(i);
                m_params->Add(item.Name(), item.Value(), item.Attribute());
            }
        }
        setWindowTitle(Caption);
        addProgramOptions();

        // A window whose editor could not start, or asked to go while starting, is of no use.
        const bool started = CreateEditor(ProgID, ProgType);
        if (m_editorUnloaded || !started) {
            close();
            return false;
        }

        SetStatus(ValueConverter::ShortDate(m_system->AppInfo()->LoginDate()), 1);
        SetStatus(m_system->AppInfo()->UserName(), 2);
        const QString module = TextNumber::text(
            m_system->Database()
                ->Command(QStringLiteral("select systemcode from xt_objects where progID=:prog"))
                .bind(QStringLiteral(":prog"), ProgID)
                .Scalar());
        const int period = m_system->ModuleInfo(module.trimmed(), 0).CurrentPeriod();
        if (period != 0)
            SetStatus(QString::number(period), 3);

        // The program's size and position options win; without them the window takes the room
        // of the main window it opens over, centred on it, rather than a fixed size in a corner.
        auto option = [this](const char* name) {
            const CommandLineOption item = m_options.Item(QString::fromLatin1(name));
            const double value = item.Exists() ? TextNumber::of(item.Value()) : 0;
            return value > 0 ? Twips::px(value) : 0;
        };
        if (!option("w") && !option("h"))
            fitToOwner();
        if (const int width = option("w"))
            resize(width, height());
        if (const int height = option("h"))
            resize(width(), height);
        if (!option("l") && !option("t"))
            centreOnOwner();
        if (const int left = option("l"))
            move(left, y());
        if (const int top = option("t"))
            move(x(), top);

        show();
        SetStatus(QString(), 0);
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("初始化时发生错误，原因：") + QString::fromUtf8(e.what()), DialogService::OKOnly);
        close();
        return false;
    }
    if (m_editor)
        m_editor->setFocus();
    return true;
}

// The area a page may take: the main window where it shows, else the screen's free area.
QRect frmEdit::ownerArea() const
{
    const QScreen* shown = screen();
    const QRect free = shown ? shown->availableGeometry() : QRect();
    const QWidget* owner = m_owner;
    if (!owner || !owner->isVisible())
        return free;
    const QRect area = free.isEmpty() ? owner->frameGeometry() : owner->frameGeometry().intersected(free);
    return area.isEmpty() ? free : area;
}

// A record opened from a list gets the room of the window it came from (most of it, so that
// the list stays in sight at the edges), never less than its fields ask for within that room.
void frmEdit::fitToOwner()
{
    const QRect area = ownerArea();
    if (area.isEmpty())
        return;
    const QSize roomy(area.width() * 9 / 10, area.height() * 9 / 10);
    resize(sizeHint().expandedTo(roomy).boundedTo(area.size()));
}

void frmEdit::centreOnOwner()
{
    const QRect area = ownerArea();
    if (area.isEmpty())
        return;
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(area.x() + qMax(0, (area.width() - frame.width()) / 2), area.y() + qMax(0, (area.height() - frame.height()) / 2));
}

void frmEdit::addProgramOptions()
{
    const QString text = TextNumber::text(m_system->Database()
                                              ->Command(QStringLiteral("SELECT progCommandLine From xt_objects Where ProgID=:prog"))
                                              .bind(QStringLiteral(":prog"), m_progId)
                                              .Scalar())
                             .trimmed();
    if (m_system->Database()->Errors().Description().size())
        throw std::runtime_error(m_system->Database()->Errors().Description().toStdString());
    m_options.Clear();
    if (text.isEmpty())
        return;
    m_options.Parse(text);
    ProgramOptions::addEditorParameters(m_options, m_params, m_progId);
}

bool frmEdit::CreateEditor(int ProgID, int ProgType)
{
    const QString classId = EditorComponents::classIdFor(ProgType, EditorComponents::Host::Window);
    if (classId.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
        m_editorUnloaded = true;
        return false;
    }
    QString error;
    QObject* created = ClassRegistry::instance().create(classId, picHolder, &error);
    auto* editor = qobject_cast<QWidget*>(created);
    if (!editor) {
        delete created;
        // The error record reaches the user through the log writer.
        StartupHooks::Log(QStringLiteral("加载动态控件时出错:") + error, LogLevelError);
        return false;
    }
    editor->setObjectName(QStringLiteral("edit"));
    editor->hide();
    picHolder->layout()->addWidget(editor);
    m_editor = editor;
    EditorComponents::connectEvents(editor, this, [this](QObject* sender, const QString& name, const QVariantList& args) {
        // Held while the editor starts: why it did not start is reported once, by this window.
        if (m_starting && name == QLatin1String("errmessage")) {
            m_startReports.append(args);
            return;
        }
        EditorEventRelay::dispatch(*this, sender, name, args);
    });

    EditorComponents::StartArguments arguments;
    arguments.system = m_system;
    arguments.progId = ProgID;
    arguments.id = m_vID.typeId() == QMetaType::QString ? QVariant(0) : m_vID;
    arguments.openMode = m_openMode;
    arguments.caption = m_caption;
    arguments.parameters = m_params;
    m_starting = true;
    m_startReports.clear();
    const bool started = EditorComponents::start(editor, ProgType, EditorComponents::Host::Window, arguments, &error);
    m_starting = false;
    const QList<QVariantList> reports = std::exchange(m_startReports, {});
    if (!started) {
        const QString reason = error.isEmpty() ? EditorComponents::startReason(reports) : error;
        if (m_quietFailure)
            EditorComponents::logStartFailure(ProgID, reason);
        else
            EditorComponents::reportStartFailure(ProgID, reason);
        return false;
    }
    for (const QVariantList& report : reports)
        EditorEventRelay::dispatch(*this, editor, QStringLiteral("errmessage"), report);
    if (m_editorUnloaded)
        return false;
    if ((ProgType == 100 || ProgType == 105) && m_vID.typeId() == QMetaType::QString) {
        // The editor started without a record; a record keyed by text reaches it this way.
        auto* textId = new ParameterCollection(this);
        textId->Add(QStringLiteral("sID"), m_vID, 203);
        QMetaObject::invokeMethod(editor, "setsParameters", Qt::DirectConnection,
                                  Q_ARG(ParameterCollection*, textId));
    }
    editor->show();
    return true;
}

void frmEdit::SetStatus(const QString& Text, int Panel)
{
    static const char* keys[] = {"msg", "date", "user", "period"};
    if (Panel < 0 || Panel > 3)
        return;
    auto* panel = StatusBar->findChild<QLabel*>(QString::fromLatin1(keys[Panel]));
    if (!panel)
        return;
    QString text = Text;
    if (Panel == 0 && Text.isEmpty())
        text = m_system ? m_system->GetText(QStringLiteral("/mdimain/statusbar/wait"), QStringLiteral("Ready..."))
                        : QStringLiteral("Ready...");
    else if (Panel == 3)
        text = (m_system ? m_system->GetText(QStringLiteral("/mdimain/statusbar/period"), QStringLiteral("会计期间"))
                         : QStringLiteral("会计期间"))
               + QStringLiteral("：") + Text;
    panel->setText(text);
    StatusBar->repaint();
}

QString frmEdit::statusText(const QString& panelKey) const
{
    auto* panel = StatusBar->findChild<QLabel*>(panelKey);
    return panel ? panel->text() : QString();
}

void frmEdit::bringForward()
{
    showNormal();
    raise();
    activateWindow();
}

int frmEdit::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    if (hWnd < 0 || !m_editor)
        return 0;
    try {
        int result = 0;
        QMetaObject::invokeMethod(m_editor, "IMessageUI_PostMessage", Qt::DirectConnection, Q_RETURN_ARG(int, result),
                                  Q_ARG(int, hWnd), Q_ARG(int, wMsg), Q_ARG(QString, wParam), Q_ARG(QVariant, lParam));
        return result;
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("IMessage Post Error:") + QString::fromUtf8(e.what()),
                              DialogService::Exclamation, QStringLiteral("错误"));
        return 0;
    }
}

void frmEdit::editorUnload(QObject*, bool flag)
{
    m_editorUnloaded = flag;
    // While the editor starts, Ux_Init closes the window once the start has returned.
    if (flag && !m_starting)
        close();
}

bool frmEdit::queryClose()
{
    if (m_editorUnloaded || !EditorComponents::isModified(m_editor))
        return true;
    bringForward();
    return EditorComponents::queryClose(m_editor);
}

void frmEdit::closeSettled()
{
    m_settled = true;
    close();
}

void frmEdit::closeEvent(QCloseEvent* event)
{
    // An editor that asked to go has had its question already; the close box asks here.
    if (!m_settled && !queryClose()) {
        event->ignore();
        return;
    }
    if (m_params)
        m_params->Clear();
    releaseEditor();
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    event->accept();
}

void frmEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_editor && picHolder->isVisible())
        m_editor->setFocus();
    // A changed date format shows in the status bar's date at once.
    if (event->type() == QEvent::LocaleChange && StatusBar && m_system && m_system->AppInfo())
        SetStatus(ValueConverter::ShortDate(m_system->AppInfo()->LoginDate()), 1);
    QWidget::changeEvent(event);
}

void frmEdit::releaseEditor()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    m_editor = nullptr;
    EditorComponents::clear(editor);
    editor->hide();
    editor->deleteLater();
}

#include "moc_frmEdit.cpp"
