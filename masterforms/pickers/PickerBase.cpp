/*
 * Keeps the state the pickers share: the system, the program number, the parameters and the
 * current choice. Init supplies the system and Clear drops it again, while derived pickers read
 * the caller's wishes through parameterText. System and parameters are held by QPointer, so both
 * can become null while the picker lives.
 */
#include "PickerBase.h"

#include "ControlNames.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "SystemObject.h"
#include "ValueConverter.h"

PickerBase::PickerBase(const QString& name, const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    m_parameters = new PickerParameters(this);
}

PickerBase::~PickerBase() = default;

// False only when there is no system; the program number is stored either way.
bool PickerBase::Init(SystemObject* pcSystem, int plProgID, const QString&)
{
    m_system = pcSystem;
    m_progId = plProgID;
    return m_system != nullptr;
}

// Empties the set in use, even when it is one the caller handed in through setParameters. The
// value, text and program number stay.
void PickerBase::Clear()
{
    if (m_parameters)
        m_parameters->Clear();
    m_system = nullptr;
}

PickerParameters* PickerBase::Parameters()
{
    // Parameters set by a caller go with the caller; the picker then starts an empty set of its own.
    if (!m_parameters)
        m_parameters = new PickerParameters(this);
    return m_parameters;
}

// Null is ignored, so the present set stays in use. The new set is not reparented: its owner
// remains responsible for it.
void PickerBase::setParameters(PickerParameters* RHS)
{
    if (RHS)
        m_parameters = RHS;
}

// A missing parameter and a blank one both read as empty text, so derived pickers cannot tell them
// apart.
QString PickerBase::parameterText(const QString& name) const
{
    if (!m_parameters || !m_parameters->Exists(name))
        return QString();
    return ValueConverter::ToText(m_parameters->Item(name)->Value()).trimmed();
}

QWidgetList PickerBase::Controls()
{
    return FormControls(this);
}

void PickerBase::setDesignParameters(ParameterCollection* RHS)
{
    applyBackColor(this, RHS);
}

void PickerBase::showError(const QString& text, const QString& title) const
{
    DialogService::MsgBox(text, DialogService::Critical, title);
}

// Without a system the rights stay as UserRights starts them and no message appears; a message is
// shown only when reading them failed.
UserRights PickerBase::cardRights(int cardProgram) const
{
    UserRights rights;
    QString error;
    if (m_system && !m_system->readRights(cardProgram, &rights, &error))
        showError(error);
    return rights;
}

// Null before Init, after Clear and once the system object is destroyed, so callers test it before
// use.
SystemObject* PickerBase::system() const
{
    return m_system;
}

#include "moc_PickerBase.cpp"
