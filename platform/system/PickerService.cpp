/*
 * Runs one lookup window on behalf of a form. Prepare must succeed first: it resolves the class,
 * creates the object, wires its edit request and initialises it, and later calls for the same
 * program reuse it. Show and ValidateText then work on that object and leave its record in
 * m_selection. m_object and m_picker are two views of the same instance, so they are set and
 * dropped together. Show lends the widget to a temporary dialog and takes it back afterwards.
 */
#include "PickerService.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "ClassRegistry.h"
#include "Database.h"
#include "DialogService.h"
#include "FormEvents.h"
#include "IPickerUI.h"
#include "SystemObject.h"

namespace {

// Only ever grows, and counts a window before it opens; a caller compares the values before and
// after a lookup.
quint64 g_windowsShown = 0;

// Sees the keys of the whole application while its dialog is open, before any control does.
class EscapeCloses : public QObject
{
public:
    // The dialog is also the parent, so the filter dies with it and Qt then drops it from the
    // application's filter list.
    explicit EscapeCloses(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter also sees events sent to objects that are not widgets, such as the
        // native window. Passing those by is what makes the cast to QWidget below valid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        // A menu or drop-down list is a window of its own, so window() differs from the dialog
        // there and the key goes on to the popup.
        if (static_cast<QWidget*>(watched)->window() != m_dialog || !m_dialog->isVisible())
            return false;
        m_dialog->reject();
        return true;
    }

private:
    QDialog* m_dialog;
};

} // namespace

void PickerService::closeOnEscape(QDialog* dialog)
{
    if (dialog && qApp)
        qApp->installEventFilter(new EscapeCloses(dialog));
}

PickerService::PickerService(SystemObject* system, const QString& name, QObject* parent)
    : QObject(parent), m_system(system), m_name(name)
{
}

// With m_classIdRead set from the start, Prepare skips the database; a blank classId therefore
// ends in its "no picker" error.
PickerService::PickerService(SystemObject* system, const QString& name, const QString& classId, QObject* parent)
    : QObject(parent), m_system(system), m_name(name), m_classId(classId.trimmed()), m_classIdRead(true)
{
}

PickerService::~PickerService()
{
    Clear();
}

// The picker is told to clear while its object still exists, and m_picker is nulled before the
// delete so that it never points at a destroyed object. The class identifier stays, so the next
// Prepare needs no new read. m_error stays too, which lets Prepare set its message before calling
// this.
void PickerService::Clear()
{
    if (m_picker)
        m_picker->Clear();
    m_picker = nullptr;
    m_selection = nullptr;
    m_notFoundNote.clear();
    m_typedRefused = false;
    delete m_object.data();
    m_object = nullptr;
    m_progId = 0;
}

// Kept once read: the registrations do not change while the program runs.
bool PickerService::readClassId()
{
    // Without a database m_classIdRead stays false: this Prepare reports that the name has no
    // picker, and the next one tries again.
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return true;
    const QVariant classId = db->Command(QStringLiteral("SELECT progClsID FROM xt_pickers WHERE lower(pickername) = :name"))
                                 .bind(QStringLiteral(":name"), m_name.toLower())
                                 .Scalar();
    m_error = db->Errors().Description();
    db->ReleaseConnection();
    if (!m_error.isEmpty()) {
        DialogService::MsgBox(m_error, DialogService::Critical, QStringLiteral("错误："));
        return false;
    }
    // A name with no row gives an empty text, which is remembered like any other answer.
    m_classId = classId.toString().trimmed();
    m_classIdRead = true;
    return true;
}

bool PickerService::Prepare(int progId)
{
    m_error.clear();
    m_notFoundNote.clear();
    m_typedRefused = false;
    if (!m_classIdRead && !readClassId())
        return false;
    if (m_classId.isEmpty()) {
        m_error = QStringLiteral("[%1]没有对应的选择窗口").arg(m_name);
        return false;
    }
    // A picker keeps the program it was initialised for (its layout file is named after it).
    if (m_picker && m_progId != progId)
        Clear();
    // Init runs once per created object, not once per lookup.
    if (m_picker)
        return true;

    QString error;
    QObject* object = ClassRegistry::instance().create(m_classId, nullptr, &error);
    IPickerUI* picker = object ? qobject_cast<IPickerUI*>(object) : nullptr;
    if (!picker) {
        m_error = object ? QStringLiteral("[%1]不是选择窗口").arg(m_classId) : error;
        delete object;
        return false;
    }
    m_object = object;
    m_picker = picker;
    m_progId = progId;
    // The event is looked up on the object's own class, so a picker without an EditForm is still
    // accepted.
    const QMetaMethod editForm = findFormEvent(object->metaObject(), FormEvents::EditForm);
    if (editForm.isValid()) {
        // indexOfSlot wants the normalised signature, hence QVariant for const QVariant&. The text
        // must follow any change to relayEditForm: a mismatch shows up only at run time, as -1.
        const int slot = metaObject()->indexOfSlot("relayEditForm(int,QVariant,ParameterCollection*,int)");
        QObject::connect(object, editForm, this, metaObject()->method(slot), Qt::DirectConnection);
    }
    if (!m_picker->Init(m_system, progId, m_name)) {
        m_error = QStringLiteral("[%1]初始化失败").arg(m_classId);
        Clear();
        return false;
    }
    return true;
}

PickerParameters* PickerService::Parameters() const
{
    return m_picker ? m_picker->Parameters() : nullptr;
}

bool PickerService::Show(const QVariant& a, const QVariant& b, QString& text, QVariant& value, int mode,
                         const QString& extra)
{
    Q_UNUSED(a)
    Q_UNUSED(b)
    Q_UNUSED(mode)
    Q_UNUSED(extra)
    auto* widget = qobject_cast<QWidget*>(m_object.data());
    if (!m_picker || !widget) {
        m_error = m_picker ? QStringLiteral("[%1]不是窗口控件").arg(m_classId) : QStringLiteral("选择窗口没有准备好");
        return false;
    }
    m_picker->Refresh();
    if (!text.isEmpty())
        m_picker->setText(text);
    const int result = showPickerWindow(widget, widget->windowTitle());
    // The modal loop handles other events, and one of them may have cleared this service, so
    // m_picker is tested again before it is read.
    if (result != QDialog::Accepted || !m_picker) {
        m_selection = nullptr;
        return false;
    }
    text = m_picker->Text();
    value = m_picker->Value();
    m_selection = m_picker->Objects();
    return true;
}

quint64 PickerService::windowsShown()
{
    return g_windowsShown;
}

int PickerService::showPickerWindow(QWidget* picker, const QString& title)
{
    ++g_windowsShown;
    // The picker's own size (as its form gave it, or as the user left it last time), not the
    // least its layout needs: the columns of its list are what the clerk chooses by.
    const QPointer<QWidget> widget(picker);
    // Parent and size are noted before addWidget, which moves the picker into the dialog and lets
    // the layout resize it.
    QWidget* const formerParent = picker->parentWidget();
    const QSize designed = picker->size();
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PickerDialog"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker);
    picker->show();
    // The larger of both sizes in each direction, then at most 95% of the free screen: designed
    // 1200x500 with a hint of 400x600 gives 1200x600, and a free area of 1000x800 cuts that to
    // 950x600.
    QSize size = designed.expandedTo(dialog.sizeHint());
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    dialog.resize(size);
    closeOnEscape(&dialog);
    // Connected by name because QWidget declares neither signal; the picker's actual class has to.
    const auto accepted = QObject::connect(picker, SIGNAL(DoSelect()), &dialog, SLOT(accept()));
    const auto rejected = QObject::connect(picker, SIGNAL(DoCancel()), &dialog, SLOT(reject()));
    const int result = DialogService::showModal(&dialog, dialog.parentWidget());
    QObject::disconnect(accepted);
    QObject::disconnect(rejected);
    // The picker outlives the window: its data stays loaded for the next lookup.
    if (widget) {
        // This must happen before the dialog goes out of scope, since a dialog destroys the
        // children it still has. The QPointer is null if the picker was deleted while the window
        // was open.
        layout->removeWidget(widget);
        widget->hide();
        widget->setParent(formerParent);
    }
    return result;
}

bool PickerService::ValidateText(const QString& text, const QString& text2, const QString& text3,
                                 const QString& current, QString& code, QString& name)
{
    if (!m_picker) {
        m_error = QStringLiteral("选择窗口没有准备好");
        return false;
    }
    const bool result = m_picker->Validate(text, text2, text3, current, code, name);
    m_selection = m_picker->Objects();
    // Reset first, because both answers are optional: a picker lacking the method would otherwise
    // keep the answer of an earlier lookup.
    m_notFoundNote.clear();
    m_typedRefused = false;
    if (m_object && m_object->metaObject()->indexOfMethod("notFoundNote()") >= 0)
        QMetaObject::invokeMethod(m_object, "notFoundNote", Qt::DirectConnection, Q_RETURN_ARG(QString, m_notFoundNote));
    if (m_object && m_object->metaObject()->indexOfMethod("typedRefused()") >= 0)
        QMetaObject::invokeMethod(m_object, "typedRefused", Qt::DirectConnection, Q_RETURN_ARG(bool, m_typedRefused));
    return result;
}

// Forms connect to the service, so their connection survives when the picker behind it is
// replaced.
void PickerService::relayEditForm(int progId, const QVariant& innerId, ParameterCollection* parameters, int type)
{
    emit EditForm(progId, innerId, parameters, type);
}

#include "moc_PickerService.cpp"
