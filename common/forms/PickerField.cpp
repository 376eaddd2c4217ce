/*
 * Runs a named picker for a form field, either by showing it or by resolving typed text, and hands
 * back a value, a display text and, on request, the record chosen. Both ways first go through
 * prepare, which readies the picker and fills its parameters, and read the record from the
 * picker's selection afterwards. bindBox ties both to the signals of a text box.
 */
#include "PickerField.h"

#include "PickerObjects.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

namespace {

void setAll(PickerParameters* parameters, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        parameters->Item(it.key())->setValue(it.value());
}

} // namespace

PickerService* PickerField::prepare(SystemObject* system, int progId) const
{
    PickerService* picker = system && isSet() ? system->Picker(name) : nullptr;
    if (!picker || !picker->Prepare(progId))
        return nullptr;
    // Clearing has to precede both fills or it would wipe them. moreParameters is called anew on
    // each prepare and applied last, so its value wins for a key that both maps hold.
    if (freshParameters)
        picker->Parameters()->Clear();
    setAll(picker->Parameters(), parameters);
    if (moreParameters)
        setAll(picker->Parameters(), moreParameters());
    return picker;
}

bool PickerField::pick(SystemObject* system, int progId, const QVariant& a, const QVariant& b, QString* text,
                       QVariant* value, QObject** record) const
{
    if (record)
        *record = nullptr;
    PickerService* picker = prepare(system, progId);
    if (!picker || !picker->Show(a, b, *text, *value))
        return false;
    if (record)
        *record = firstRecord(picker->Selection());
    return true;
}

PickerField::LookUp PickerField::lookUp(SystemObject* system, int progId, const QString& text, const QString& text2,
                         const QString& text3, const QString& current, QVariant* value, QString* display,
                         QObject** record) const
{
    if (record)
        *record = nullptr;
    QString code;
    QString found;
    PickerService* picker = prepare(system, progId);
    if (picker)
        picker->ValidateText(text, text2, text3, current, code, found);
    const qint64 id = ValueConverter::ToId(code);
    bool matched = false;
    // The modes differ in what counts as a match and what a miss leaves behind. An id of -3
    // matches under KeepTyped, becomes 0 under IdOrZero, and under IdWhenFound leaves the caller's
    // value and display untouched. Without a picker, the first two modes still store the typed
    // text before NoPicker is returned.
    switch (typed) {
    case KeepTyped:
        matched = id != 0;
        *value = matched ? QVariant(code) : QVariant(text);
        *display = matched ? found : text;
        break;
    case NameOrTyped:
        matched = !found.isEmpty();
        *value = matched ? QVariant(code) : QVariant(text);
        *display = matched ? found : text;
        break;
    case NameWhenFound:
        if (!picker)
            return NoPicker;
        matched = !found.isEmpty();
        if (matched) {
            *value = code;
            *display = found;
        }
        break;
    case IdOrZero:
        if (!picker)
            return NoPicker;
        matched = id > 0;
        *value = matched ? QVariant(id) : QVariant(0);
        *display = found;
        break;
    case CodeAsText:
        if (!picker)
            return NoPicker;
        matched = !code.isEmpty();
        *value = code;
        *display = found;
        break;
    case IdWhenFound:
        if (!picker)
            return NoPicker;
        matched = id > 0;
        if (matched) {
            *value = id;
            *display = found;
        }
        break;
    }
    if (!picker)
        return NoPicker;
    // Runs after the switch because it overrides what any mode has stored, including the text that
    // KeepTyped and NameOrTyped would keep.
    if (picker->typedRefused()) {
        // An entry the list keeps but no longer offers (a stopped employee) is no free text either.
        matched = false;
        *value = QVariant();
        display->clear();
    }
    if (matched && record)
        *record = firstRecord(picker->Selection());
    return matched ? Found : NotFound;
}

QString PickerField::notFoundNote(SystemObject* system) const
{
    PickerService* picker = system && isSet() ? system->Picker(name) : nullptr;
    return picker ? picker->notFoundNote() : QString();
}

void PickerField::bindBox(jqTxt_S* box, std::function<SystemObject*()> system, std::function<int()> progId) const
{
    // The lambdas outlive this call, so they hold a copy of the field instead of the this pointer.
    // system and progId are called at each signal, not once here. The connections are direct
    // because the slots write through the signal's pointers, which must be filled before the emit
    // returns.
    const PickerField field = *this;
    QObject::connect(box, &jqTxt_S::HelpRequest, box,
                     [field, system, progId](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
                         field.pick(system(), progId(), a, b, text, value);
                     },
                     Qt::DirectConnection);
    QObject::connect(box, &jqTxt_S::ValidateText, box,
                     [field, system, progId, box](int, const QString& text, const QString&, const QString&,
                                                  QVariant* value, QString* display) {
                         field.lookUp(system(), progId(), text, QString(), QString(), text, value, display);
                         box->setNotFoundNote(field.notFoundNote(system()));
                     },
                     Qt::DirectConnection);
}

QObject* PickerField::firstRecord(QObject* selection)
{
    // Items count from 1. A selection that counts no items is returned itself, so the result can
    // be null, which filled accepts.
    if (PickerObjects::count(selection) > 0)
        return PickerObjects::item(selection, 1);
    return selection;
}

QString PickerField::filled(QObject* record, const QString& property)
{
    return record ? ValueConverter::ToText(record->property(property.toUtf8().constData())) : QString();
}
