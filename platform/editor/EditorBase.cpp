/*
 * Hosts one business form inside an editor component and carries its events to the host. An editor
 * class first calls beginStart, which loads the program record and the rights, then createWidget
 * and attachForm. From then on a form's signal arrives at a relay slot, the relay calls a virtual
 * hook, and the hook's default emits the host's signal or does nothing. Picker services hang on
 * the SystemObject and are connected by every started editor, so a process-wide list of editors
 * decides which one answers. Clear ends the run and releases the form.
 */
#include "EditorBase.h"

#include "ClassRegistry.h"
#include "CommandLine.h"
#include "FormEvents.h"
#include "IDesignUI.h"
#include "IFormUI.h"
#include "IMessageUI.h"
#include "LogLevel.h"
#include "ParameterCollection.h"
#include "PickerService.h"
#include "SystemObject.h"

#include <QApplication>
#include <QMetaMethod>
#include <QVBoxLayout>

namespace {

// One handler serves all editors of the process. As a function-local static it is built on first
// use, so installing it does not depend on the initialization order of other files.
EditorBase::PrintFileHandler& printFileHandler()
{
    static EditorBase::PrintFileHandler handler;
    return handler;
}

// A picker is shown modally on behalf of one form; its request to open a card belongs to the
// editor the user was last working in, not to every editor open on the same SystemObject. The
// editors are kept in the order the user last worked in them: when the one in front goes (a card
// opened from a picker is closed), the one the user worked in before it answers again.
QList<QPointer<EditorBase>>& workedIn()
{
    static QList<QPointer<EditorBase>> editors;
    return editors;
}

// Entries whose editor is already gone are dropped along with the given one, so
// forgetEditor(nullptr) is a pure clean-up.
void forgetEditor(EditorBase* editor)
{
    workedIn().removeIf([editor](const QPointer<EditorBase>& e) { return e.isNull() || e == editor; });
}

// Removing before appending keeps each editor in the list once, with the latest at the end:
// working in A, B and then A again leaves B, A.
void makeCurrent(EditorBase* editor)
{
    forgetEditor(editor);
    workedIn().append(editor);
}

EditorBase* currentEditor()
{
    forgetEditor(nullptr);
    return workedIn().isEmpty() ? nullptr : workedIn().last().data();
}

} // namespace

// Focus moving to a widget inside this editor puts it in front. A null `now` (the application lost
// focus) changes nothing, nor does focus in a separate window such as a modal picker, because
// isAncestorOf stops at window boundaries. So the editor that opened a picker stays current while
// the picker is in use.
EditorBase::EditorBase(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            makeCurrent(this);
    });
}

// Done here, while the QPointer in the list still points to this object and can be matched.
EditorBase::~EditorBase()
{
    forgetEditor(this);
}

// Replaces the handler for every editor at once; an empty function uninstalls it, and
// presentPrintFile then reports a failure.
void EditorBase::setPrintFileHandler(PrintFileHandler handler)
{
    printFileHandler() = std::move(handler);
}

void EditorBase::Clear()
{
    // The form's own Clear runs while it is still connected, so events it raises there still reach
    // the hooks.
    if (m_form) {
        if (auto* formUi = qobject_cast<IFormUI*>(m_form.data()))
            formUi->Clear();
        // The form lives on until the event loop runs again, so its signals are cut off first.
        // deleteLater rather than delete, because Clear may be reached from one of the form's own
        // signals, which are connected directly, and the form must survive until that call
        // returns.
        m_form->disconnect(this);
        m_form->hide();
        m_form->deleteLater();
    }
    // With the pointer null a second Clear skips the block above. m_progId and m_program keep
    // their last values.
    m_form = nullptr;
    m_system = nullptr;
    m_sParameters = nullptr;
    m_rights = UserRights();
    forgetEditor(this);
}

void EditorBase::setsParameters(ParameterCollection* parameters)
{
    m_sParameters = parameters;
}

int EditorBase::IMessageUI_PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    // The cast yields null both when no form is attached and when the form does not implement the
    // interface.
    if (auto* messageUi = qobject_cast<IMessageUI*>(m_form.data()))
        return messageUi->PostMessage(hWnd, wMsg, wParam, lParam);
    return 0;
}

// The command line is parsed anew on each call, so the answer follows the record loaded last.
QString EditorBase::programOption(const QString& key) const
{
    CommandLine options;
    options.setFlag(true);
    options.Parse(m_program.CommandLine());
    return options.Item(key).Value();
}

bool EditorBase::beginStart(SystemObject* system, int progId)
{
    if (!system || !system->Database())
        return fail(QStringLiteral("编辑器启动失败：没有系统对象"));
    m_system = system;
    m_progId = progId;
    // A fresh record bound to this system's database replaces that of any earlier start.
    m_program = ProgramRecord(system->Database());
    if (!m_program.Load(progId))
        return fail(m_program.lastError());
    m_rights = system->Rights(progId);
    // The host tests the open right before it starts us; tested again here because the editor
    // can be started by name from elsewhere.
    if (!m_rights.CanOpen())
        return fail(QStringLiteral("当前菜单没有操作权限！"));
    // Reached only when every test has passed. The editor counts as the one in use from here on,
    // so a picker can be answered before any widget inside it has received focus.
    makeCurrent(this);
    connectPickers();
    // connectPickers covers the pickers that exist now, this connection those added later.
    // UniqueConnection keeps a second start on the same system from relaying a picker twice.
    connect(system, &SystemObject::pickerAdded, this, &EditorBase::relayPicker, Qt::UniqueConnection);
    return true;
}

// The object is created as a child of this editor, so one that turns out not to be a widget is
// deleted at once instead of lingering until the editor goes.
QWidget* EditorBase::createWidget(const QString& classId, QString* error)
{
    if (classId.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("程序[%1]没有指定类标识").arg(m_progId);
        return nullptr;
    }
    QObject* object = ClassRegistry::instance().create(classId, this, error);
    auto* widget = qobject_cast<QWidget*>(object);
    if (object && !widget) {
        delete object;
        if (error)
            *error = QStringLiteral("类[%1]不是窗体").arg(classId);
    }
    return widget;
}

// Adding the form to the layout makes it a child of this editor. The slot signatures are plain
// text checked only at run time: one that no longer matches its relay below leaves that event
// silently unconnected.
void EditorBase::attachForm(QWidget* form)
{
    m_form = form;
    m_layout->addWidget(form, 1);
    connectEvent(form, FormEvents::Message, "relayMessage(QString)");
    connectEvent(form, FormEvents::ErrMessage, "relayErrMessage(QString,int,QString)");
    connectEvent(form, FormEvents::UnLoad, "relayUnLoad(bool*)");
    connectEvent(form, FormEvents::Detaile, "relayDetaile(int,int,ParameterCollection*)");
    connectEvent(form, FormEvents::FileNew, "relayFileNew(int,ParameterCollection*)");
    connectEvent(form, FormEvents::FileEdit, "relayFileEdit(int,int,ParameterCollection*)");
    connectEvent(form, FormEvents::SendMessage, "relaySendMessage(int,int,QString,QVariant)");
    connectEvent(form, FormEvents::Command, "relayCommand(QString,QVariant,int,bool*)");
    connectEvent(form, FormEvents::Property, "relayProperty(QString,QVariant,bool)");
    connectEvent(form, FormEvents::FormRefreshed, "relayFormRefreshed(ParameterCollection*)");
    connectEvent(form, FormEvents::EditForm, "relayEditFormEvent(int,QVariant,ParameterCollection*,int)");
    connectEvent(form, FormEvents::VsMouseDown, "relayVsMouseDown(int,int,float,float,QWidget*)");
}

void EditorBase::relayEditForm(QObject* source)
{
    connectEvent(source, FormEvents::EditForm, "relayEditFormEvent(int,QVariant,ParameterCollection*,int)");
}

void EditorBase::relayPicker(PickerService* picker)
{
    relayEditForm(picker);
}

void EditorBase::connectPickers()
{
    if (!m_system)
        return;
    for (PickerService* picker : m_system->findChildren<PickerService*>())
        relayEditForm(picker);
}

// Connects by name through the meta-object, since the form's class is not known here. An event the
// source does not have is skipped without a message, so a form need only declare the signals it
// raises.
void EditorBase::connectEvent(QObject* source, const char* event, const char* slotSignature)
{
    if (!source)
        return;
    const QMetaMethod signal = findFormEvent(source->metaObject(), event);
    if (!signal.isValid())
        return;
    // Normalizing gives the text the spelling the meta-object uses. The lookup includes inherited
    // and private slots, so the relays are found from any derived editor class.
    const int slotIndex = metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slotSignature).constData());
    if (slotIndex < 0)
        return;
    const QMetaMethod slot = metaObject()->method(slotIndex);
    // Forms differ a little in their argument lists; an event whose arguments do not fit is one
    // the editor cannot read, so it is left unconnected rather than read wrongly.
    if (!QMetaObject::checkConnectArgs(signal, slot))
        return;
    // Direct: by-pointer arguments must be answered before the raising call returns.
    QObject::connect(source, signal, this, slot, Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

// Always returns false so that a caller can report and leave in one statement.
bool EditorBase::fail(const QString& text)
{
    emit errmessage(text, LogLevelError, QStringLiteral("错误："));
    return false;
}

bool EditorBase::presentPrintFile(const QString& path, bool preview)
{
    if (!printFileHandler())
        return fail(QStringLiteral("没有可用的打印预览窗口"));
    return printFileHandler()(this, path, preview);
}

void EditorBase::onFormMessage(const QString& text)
{
    emit message(text);
}

void EditorBase::onFormErrMessage(const QString& text, int level, const QString& title)
{
    emit errmessage(text, level, title);
}

// The flag goes out by value, a null pointer counting as false; nothing is written back to
// *pbReturn. An editor that has to answer the form overrides this hook.
void EditorBase::onFormUnLoad(bool* pbReturn)
{
    emit unload(pbReturn ? *pbReturn : false);
}

void EditorBase::onFormDetaile(int progId, int recordId, ParameterCollection* parameters)
{
    emit detaile(progId, recordId, parameters);
}

void EditorBase::onFormFileNew(int progId, ParameterCollection* parameters)
{
    emit filenew(progId, parameters);
}

void EditorBase::onFormFileEdit(int progId, int recordId, ParameterCollection* parameters)
{
    emit fileedit(progId, recordId, parameters);
}

void EditorBase::onFormSendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam)
{
    emit sendmessage(hWnd, msg, wParam, lParam);
}

void EditorBase::onEditForm(int progId, const QVariant& recordId, ParameterCollection* parameters, int type)
{
    emit editform(progId, recordId, parameters, type);
}

// The default leaves *cancel as the form set it.
void EditorBase::onFormCommand(const QString&, const QVariant&, int, bool*) {}

void EditorBase::onFormProperty(const QString&, const QVariant&, bool) {}

void EditorBase::onFormRefreshed(ParameterCollection*) {}

void EditorBase::onFormVsMouseDown(int, int, float, float, QWidget*) {}

// The relays are the fixed slots that connectEvent finds by signature; each only calls its virtual
// hook, so a derived class can override the hook without declaring a slot.
void EditorBase::relayMessage(const QString& text)
{
    onFormMessage(text);
}

void EditorBase::relayErrMessage(const QString& text, int level, const QString& title)
{
    onFormErrMessage(text, level, title);
}

void EditorBase::relayUnLoad(bool* pbReturn)
{
    onFormUnLoad(pbReturn);
}

void EditorBase::relayDetaile(int progId, int recordId, ParameterCollection* parameters)
{
    onFormDetaile(progId, recordId, parameters);
}

void EditorBase::relayFileNew(int progId, ParameterCollection* parameters)
{
    onFormFileNew(progId, parameters);
}

void EditorBase::relayFileEdit(int progId, int recordId, ParameterCollection* parameters)
{
    onFormFileEdit(progId, recordId, parameters);
}

void EditorBase::relaySendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam)
{
    onFormSendMessage(hWnd, msg, wParam, lParam);
}

// For a form the sender is no PickerService, so its request passes whichever editor is current.
// With editors A and B open and B used last, a picker's signal reaches both and only B goes on to
// onEditForm.
void EditorBase::relayEditFormEvent(int progId, const QVariant& recordId, ParameterCollection* parameters, int type)
{
    // Pickers are shared by every editor on the SystemObject; only the one in use answers.
    if (qobject_cast<PickerService*>(sender()) && currentEditor() != this)
        return;
    onEditForm(progId, recordId, parameters, type);
}

void EditorBase::relayCommand(const QString& commandName, const QVariant& commandParam, int progId, bool* cancel)
{
    onFormCommand(commandName, commandParam, progId, cancel);
}

void EditorBase::relayProperty(const QString& name, const QVariant& value, bool autoUpdate)
{
    onFormProperty(name, value, autoUpdate);
}

void EditorBase::relayFormRefreshed(ParameterCollection* parameters)
{
    onFormRefreshed(parameters);
}

// A connection needs a signal with at least the slot's arguments, so a form whose event lacks the
// grid never gets here.
void EditorBase::relayVsMouseDown(int button, int shift, float x, float y, QWidget* grid)
{
    onFormVsMouseDown(button, shift, x, y, grid);
}

#include "moc_EditorBase.cpp"
