#include "QxHeader.h"

#include "Database.h"
#include "DialogService.h"
#include "DocumentForm.h"
#include "PickerService.h"
#include "QxForm.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "UiHelper.h"
#include "VehiclePlate.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace {

qint64 idOf(const QVariant& value)
{
    return ValueConverter::ToId(value);
}

} // namespace

QxHeader::QxHeader(QxForm* form, const Layout& layout, QObject* parent)
    : QObject(parent), m_form(form), m_layout(layout)
{
}

jqTxt_S* QxHeader::box(int index) const
{
    return m_form->headerBox(index);
}

void QxHeader::connectBoxes()
{
    const auto direct = Qt::DirectConnection;
    auto help = [this](void (QxHeader::*handler)(const QVariant&, const QVariant&, QString*, QVariant*)) {
        return [this, handler](int, const QVariant& a, const QVariant& b, QString* text, QVariant* value) {
            (this->*handler)(a, b, text, value);
        };
    };
    auto typed = [this](void (QxHeader::*handler)(const QString&, const QString&, const QString&, QVariant*, QString*)) {
        return [this, handler](int, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                               QString* display) { (this->*handler)(text, text2, text3, value, display); };
    };
    connect(box(QxBox::Plate), &jqTxt_S::HelpRequest, this, help(&QxHeader::plateHelp), direct);
    connect(box(QxBox::Plate), &jqTxt_S::ValidateText, this, typed(&QxHeader::plateTyped), direct);
    connect(box(QxBox::Owner), &jqTxt_S::HelpRequest, this, help(&QxHeader::ownerHelp), direct);
    connect(box(QxBox::Owner), &jqTxt_S::ValidateText, this, typed(&QxHeader::ownerTyped), direct);
    connect(box(QxBox::Nature), &jqTxt_S::HelpRequest, this, help(&QxHeader::natureHelp), direct);
    connect(box(QxBox::Nature), &jqTxt_S::ValidateText, this, typed(&QxHeader::natureTyped), direct);
    // Only what the user types is looked up; the number the form fills in is the card's already.
    connect(box(m_layout.memberBox)->editor(), &QLineEdit::textEdited, this, [this] { m_memberTyped = true; });
    connect(box(QxBox::Plate)->editor(), &QLineEdit::textEdited, this, [this] { m_plateTyped = true; });
    for (int index : std::initializer_list<int>{QxBox::Plate, QxBox::Owner, m_layout.memberBox})
        connect(box(index), &jqTxt_S::LostFocus, this, [this](int index) { boxLeft(index); });
}

void QxHeader::followMemberKey(QWidget* form, bool boxHelpsYield)
{
    m_keysOf = form;
    m_boxHelpsYield = boxHelpsYield;
    qApp->installEventFilter(this);
}

bool QxHeader::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F3
        || !m_keysOf || !m_form->formEditing())
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_keysOf->isAncestorOf(widget) || !widget->hasFocus())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyRelease) {
        UiHelper::FocusNext(box(m_layout.memberBox));
        return QObject::eventFilter(watched, event);
    }
    // A press in a header box: the box's own help (a date's calendar) would take the key first.
    auto* inBox = qobject_cast<jqTxt_S*>(widget->parentWidget());
    if (!m_boxHelpsYield || !inBox)
        return QObject::eventFilter(watched, event);
    UiHelper::FocusNext(box(m_layout.memberBox));
    return true;
}

bool QxHeader::unmatched(const jqTxt_S* box)
{
    const QString text = box->Text();
    const QVariant value = box->Value();
    const bool noValue = !value.isValid() || value.isNull() || ValueConverter::ToText(value).isEmpty();
    return (noValue && !text.isEmpty()) || (!text.isEmpty() && ValueConverter::ToText(value) == text);
}

void QxHeader::setBox(int index, const QVariant& value, const QString& text)
{
    if (jqTxt_S* target = box(index)) {
        target->setValue(value);
        target->setText(text);
    }
}

void QxHeader::report(const QString& routine, const QString& error)
{
    DialogService::MsgBox(routine + error, DialogService::OKOnly);
}

// The header's pickers; vehicles and owners are customers' (属性 2).
PickerField QxHeader::pickerOf(const QString& name) const
{
    if (name == QLatin1String("pdmdjxz"))
        return {.name = name, .parameters = {{QStringLiteral("ProgID"), m_form->formProgram()}}};
    return {.name = name, .parameters = {{QStringLiteral("属性"), 2.0}}};
}

PickerService* QxHeader::picker(const QString& name)
{
    return pickerOf(name).prepare(m_form->formSystem(), m_form->formProgram());
}

PickerService* QxHeader::lookUp(const QString& name, const QString& text, const QString& text2, const QString& text3,
                                QString* code, QString* found)
{
    PickerService* service = picker(name);
    if (service)
        service->ValidateText(text, text2, text3, text, *code, *found);
    return service && !found->isEmpty() ? service : nullptr;
}

// --- vehicle, owner, member ---------------------------------------------------------------------

void QxHeader::setVehicle(const QxVehicle::Vehicle& vehicle)
{
    setBox(QxBox::Plate, vehicle.id, vehicle.plate);
    box(QxBox::Engine)->setText(vehicle.engine);
    box(QxBox::Frame)->setText(vehicle.frame);
    box(m_layout.nameBox)->setText(vehicle.name);
    box(QxBox::Model)->setText(vehicle.model);
}

void QxHeader::fillVehicle(const QObject* record)
{
    if (!record)
        return;
    m_plateTyped = false;
    // The vehicle shown chosen again: the clerk's changes of it stay, the rest is read anew.
    const qint64 chosen = idOf(record->property("l车辆ID"));
    if (m_layout.addsNewRecords && m_shown.read && chosen == m_shown.vehicle.id && chosen == idOf(box(QxBox::Plate)->Value())) {
        rereadVehicle();
        return;
    }
    auto text = [record](const char* name) { return record->property(name).toString(); };
    setVehicle({idOf(record->property("l车辆ID")), text("s车牌号"), text("s发动机号"), text("s车架号"), text("s车名"),
                text("s车型")});
    setBox(QxBox::Owner, idOf(record->property("l往来ID")), text("s公司名称"));
    box(QxBox::Sender)->setText(text("s联系人"));
    box(QxBox::Phone)->setText(text("s电话"));
    rememberVehicle(true);
}

bool QxHeader::loadHy()
{
    QxVehicle::Member member;
    QString error;
    if (!QxVehicle::memberOf(*m_form->formSystem()->Database(), idOf(box(QxBox::Owner)->Value()), &member, &error)) {
        report(QStringLiteral("LoadHy::"), error);
        return false;
    }
    setBox(m_layout.memberBox, member.id, member.number);
    return true;
}

bool QxHeader::loadCar()
{
    Database& db = *m_form->formSystem()->Database();
    const qint64 owner = idOf(box(QxBox::Owner)->Value());
    const qint64 shown = idOf(box(QxBox::Plate)->Value());
    QString error;
    qint64 ownerOfShown = 0;
    if (shown > 0 && !QxVehicle::ownerOf(db, shown, &ownerOfShown, &error)) {
        report(QStringLiteral("LoadCar::"), error);
        return false;
    }
    // The vehicle shown stays when it is the owner's.
    if (shown <= 0 || ownerOfShown != owner) {
        QxVehicle::Vehicle vehicle;
        if (!QxVehicle::firstVehicleOf(db, owner, &vehicle, &error)) {
            report(QStringLiteral("LoadCar::"), error);
            return false;
        }
        setVehicle(vehicle);
        if (vehicle.id <= 0) {
            setBox(QxBox::Plate, 0, QString());
            setBox(QxBox::PlateBefore, 0, QString());
        }
        rememberVehicle();
    }
    QxVehicle::Contact contact;
    if (!QxVehicle::contactOf(db, owner, &contact, &error)) {
        report(QStringLiteral("LoadCar::"), error);
        return false;
    }
    if (!contact.person.isEmpty() || !contact.phone.isEmpty()) {
        box(QxBox::Sender)->setText(contact.person);
        box(QxBox::Phone)->setText(contact.phone);
    }
    return true;
}

bool QxHeader::loadHYMess()
{
    Database& db = *m_form->formSystem()->Database();
    const QString typed = box(m_layout.memberBox)->Text().trimmed();
    const qint64 owner = idOf(box(QxBox::Owner)->Value());
    QString error;
    QxVehicle::Card ofOwner;
    if (owner > 0 && !QxVehicle::cardOfOwner(db, typed, &ofOwner, &error)) {
        report(QStringLiteral("LoadHYMess::"), error);
        return false;
    }
    if (owner > 0 && ofOwner.ownerId == owner) {
        // The card of the owner shown: the box names the card, not the text typed.
        setBox(m_layout.memberBox, ofOwner.member.id, ofOwner.member.number);
    } else {
        QxVehicle::Card card;
        if (!QxVehicle::cardOf(db, typed, &card, &error)) {
            report(QStringLiteral("LoadHYMess::"), error);
            return false;
        }
        if (card.member.id > 0) {
            setBox(m_layout.memberBox, card.member.id, card.member.number);
            setBox(QxBox::Owner, card.ownerId, card.ownerName);
            box(QxBox::Sender)->setText(card.contact.person);
            box(QxBox::Phone)->setText(card.contact.phone);
            setVehicle(card.vehicle);
            rememberVehicle();
        } else {
            // A number that names no active card: member, owner and vehicle go.
            for (int index : std::initializer_list<int>{m_layout.memberBox, QxBox::Owner, QxBox::Plate, QxBox::PlateBefore})
                setBox(index, 0, QString());
            for (int index : std::initializer_list<int>{QxBox::Sender, QxBox::Phone, QxBox::Engine, QxBox::Frame, m_layout.nameBox, QxBox::Model})
                box(index)->setText(QString());
        }
    }
    m_memberTyped = false;
    return true;
}

void QxHeader::lockVehicleBoxes()
{
    if (!m_layout.addsNewRecords)
        return;
    if (unmatched(box(QxBox::Plate))) {
        releaseVehicleBoxes();
        return;
    }
    for (int index : std::initializer_list<int>{QxBox::Engine, QxBox::Frame, m_layout.nameBox, QxBox::Model, QxBox::Owner})
        box(index)->setLocked(true);
}

void QxHeader::releaseVehicleBoxes()
{
    for (int index : std::initializer_list<int>{QxBox::Engine, QxBox::Frame, m_layout.nameBox, QxBox::Model}) {
        box(index)->setLocked(false);
        box(index)->setText(QString());
    }
    box(QxBox::Owner)->setLocked(false);
    for (int index : std::initializer_list<int>{QxBox::Owner, m_layout.memberBox})
        setBox(index, 0, QString());
    for (int index : std::initializer_list<int>{QxBox::Sender, QxBox::Phone})
        box(index)->setText(QString());
}

// --- lookups ------------------------------------------------------------------------------------

void QxHeader::plateHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    PickerService* vehicles = picker(QStringLiteral("pdmcar"));
    if (!vehicles || !vehicles->Show(a, b, *text, *value))
        return;
    fillVehicle(vehicles->Selection());
    *text = box(QxBox::Plate)->Text();
    *value = box(QxBox::Plate)->Value();
    loadHy();
    lockVehicleBoxes();
}

QxHeader::PlateLookup QxHeader::lookUpPlate(const QString& text, const QString& text2, const QString& text3,
                                            QObject** record)
{
    QString code;
    QString name;
    const quint64 toldBefore = DialogService::messageBoxesShown();
    const quint64 askedBefore = PickerService::windowsShown();
    PickerService* vehicles = lookUp(QStringLiteral("pdmcar"), text, text2, text3, &code, &name);
    if (vehicles && vehicles->Selection()) {
        *record = vehicles->Selection();
        return PickerService::windowsShown() != askedBefore ? PlateLookup::Chosen : PlateLookup::Found;
    }
    if (DialogService::messageBoxesShown() != toldBefore)
        return PlateLookup::Failed;
    return PickerService::windowsShown() != askedBefore ? PlateLookup::Cancelled : PlateLookup::NotFound;
}

void QxHeader::plateTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value,
                          QString* display)
{
    // Longer than any plate (a paste of a whole column): told now in the program's words, where the
    // server's index would refuse it at the save in its own.
    if (m_layout.addsNewRecords && VehiclePlate::tooLong(text)) {
        DialogService::MsgBox(VehiclePlate::tooLongText(), DialogService::Information, DocumentForm::operationTitle());
        return;
    }
    QObject* record = nullptr;
    const PlateLookup found = lookUpPlate(text, text2, text3, &record);
    if (found == PlateLookup::Found || found == PlateLookup::Chosen) {
        fillVehicle(record);
        loadHy();
    } else if (found == PlateLookup::Failed) {
        // The vehicles could not be read, and the clerk was told: the plate is no new vehicle for
        // that, and the box looks it up again at its next check.
        return;
    } else if (m_layout.addsNewRecords && found == PlateLookup::Cancelled) {
        // The clerk was asked which of the vehicles sharing the plate is meant and chose none: none
        // is taken, and the plate is no vehicle to add either, which would be one more car of that
        // plate beside theirs. The box is emptied for the plate to be typed again.
        setBox(QxBox::Plate, 0, QString());
        releaseVehicleBoxes();
        return;
    } else if (m_layout.addsNewRecords) {
        // Not in the master data: the typed plate stands for a vehicle to add.
        setBox(QxBox::Plate, text, text);
    } else {
        // Left to the box: the typed plate stays, and the box refuses it.
        return;
    }
    *value = box(QxBox::Plate)->Value();
    *display = box(QxBox::Plate)->Text();
    lockVehicleBoxes();
}

void QxHeader::ownerChosen()
{
    if (m_layout.ownerBringsVehicle || box(QxBox::Plate)->Text().trimmed().isEmpty())
        loadCar();
    loadHy();
}

void QxHeader::ownerHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    PickerService* partners = picker(QStringLiteral("pdmwldw"));
    if (!partners || !partners->Show(a, b, *text, *value))
        return;
    setBox(QxBox::Owner, *value, *text);
    ownerChosen();
}

void QxHeader::ownerTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value,
                          QString* display)
{
    QString code;
    QString name;
    if (lookUp(QStringLiteral("pdmwldw"), text, text2, text3, &code, &name) && idOf(code) > 0) {
        setBox(QxBox::Owner, idOf(code), name);
        ownerChosen();
    } else if (m_layout.addsNewRecords) {
        // Not in the master data: the typed name stands for a customer to add.
        setBox(QxBox::Owner, text, text);
    } else {
        return;
    }
    *value = box(QxBox::Owner)->Value();
    *display = box(QxBox::Owner)->Text();
}

void QxHeader::natureHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value)
{
    if (PickerService* natures = picker(QStringLiteral("pdmdjxz")))
        natures->Show(a, b, *text, *value);
}

void QxHeader::natureTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value,
                           QString* display)
{
    QString code;
    QString name;
    if (PickerService* natures = picker(QStringLiteral("pdmdjxz")))
        natures->ValidateText(text, text2, text3, text, code, name);
    if (code.isEmpty() || name.isEmpty()) {
        code = text;
        name = text;
    }
    *value = code;
    *display = name;
}

void QxHeader::boxLeft(int index)
{
    // A box that lost the focus to the window of the plate's lookup was not left by the clerk.
    if (!m_form->formEditing() || box(QxBox::Plate)->judging())
        return;
    if (index == m_layout.memberBox && m_memberTyped) {
        loadHYMess();
        return;
    }
    jqTxt_S* left = box(index);
    // The plate of the vehicle shown typed again, which the box takes as it stands: the vehicle
    // is read again as when it is chosen again in the picker.
    if (index == QxBox::Plate && std::exchange(m_plateTyped, false) && m_layout.addsNewRecords && m_shown.read
        && idOf(left->Value()) == m_shown.vehicle.id
        && VehiclePlate::stored(left->Text()) == VehiclePlate::stored(m_shown.vehicle.plate)) {
        rereadVehicle();
        return;
    }
    if (m_layout.addsNewRecords && (index == QxBox::Plate || index == QxBox::Owner)
        && ValueConverter::ToText(left->Value()) != left->Text())
        UiHelper::FocusNext(box(QxBox::Mileage));
}

// --- saving -------------------------------------------------------------------------------------

QxVehicle::Vehicle QxHeader::vehicle() const
{
    return {idOf(box(QxBox::Plate)->Value()), box(QxBox::Plate)->Text().trimmed(), box(QxBox::Engine)->Text().trimmed(),
            box(QxBox::Frame)->Text().trimmed(), box(m_layout.nameBox)->Text().trimmed(), box(QxBox::Model)->Text().trimmed()};
}

// `showStored`: the boxes take the vehicle's row as it is now, before the clerk types into them. A
// picker's record was read when its list loaded, an order's when it was shown; a field another
// workstation changed since would otherwise be shown old, and a clerk's change of another field
// would be refused for it.
void QxHeader::rememberVehicle(bool showStored)
{
    m_shown = {};
    if (!m_layout.addsNewRecords)
        return;
    const qint64 id = idOf(box(QxBox::Plate)->Value());
    if (id > 0) {
        QString error;
        if (!QxVehicle::storedOf(*m_form->formSystem()->Database(), id, &m_shown.stored, &m_shown.storedOwner,
                                 &m_shown.read, &error))
            report(QStringLiteral("LoadCar::"), error);
        else if (showStored && m_shown.read)
            setVehicle(m_shown.stored);
    }
    m_shown.vehicle = vehicle();
    m_shown.ownerId = idOf(box(QxBox::Owner)->Value());
}

bool QxHeader::rereadVehicle()
{
    const qint64 id = m_shown.vehicle.id;
    QxVehicle::Vehicle stored;
    qint64 owner = 0;
    bool found = false;
    QString error;
    if (!QxVehicle::storedOf(*m_form->formSystem()->Database(), id, &stored, &owner, &found, &error)) {
        report(QStringLiteral("LoadCar::"), error);
        return false;
    }
    if (!found)
        return true;
    const QxVehicle::Vehicle typed = vehicle();
    const QxVehicle::Vehicle& was = m_shown.vehicle;
    const struct
    {
        int box;
        QString QxVehicle::Vehicle::*field;
    } fields[] = {{QxBox::Engine, &QxVehicle::Vehicle::engine},
                  {QxBox::Frame, &QxVehicle::Vehicle::frame},
                  {m_layout.nameBox, &QxVehicle::Vehicle::name},
                  {QxBox::Model, &QxVehicle::Vehicle::model}};
    for (const auto& f : fields) {
        if (typed.*(f.field) == was.*(f.field))
            box(f.box)->setText(stored.*(f.field));
    }
    if (VehiclePlate::stored(typed.plate) == VehiclePlate::stored(was.plate))
        setBox(QxBox::Plate, id, stored.plate);
    // What the clerk kept counts as changed against the row as it stands now; the owner box is
    // the document's customer and stays as it is.
    const qint64 ownerShown = m_shown.ownerId;
    m_shown = {stored, ownerShown, true, stored, owner};
    for (const auto& f : fields)
        m_shown.vehicle.*(f.field) = (stored.*(f.field)).trimmed();
    m_shown.vehicle.plate = stored.plate.trimmed();
    return true;
}

QStringList QxHeader::changedVehicleFields() const
{
    return QxVehicle::changedFields(m_shown, vehicle(), idOf(box(QxBox::Owner)->Value()));
}

QxVehicle::Contact QxHeader::contact() const
{
    return {box(QxBox::Sender)->Text().trimmed(), box(QxBox::Phone)->Text().trimmed()};
}

bool QxHeader::confirmSave()
{
    const QString title = DocumentForm::operationTitle();
    jqTxt_S* plate = box(QxBox::Plate);
    // Blanks and the marks a paste brings are no plate: nothing of them would be stored.
    if (VehiclePlate::stored(plate->Text()).isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请输入车牌号码!"), DialogService::Information, title);
        UiHelper::FocusNext(plate);
        return false;
    }
    jqTxt_S* owner = box(QxBox::Owner);
    if (owner->Text().trimmed().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请输入") + owner->Caption() + QStringLiteral("!"), DialogService::Information,
                              title);
        UiHelper::FocusNext(owner);
        return false;
    }
    if (!m_layout.addsNewRecords)
        return true;
    if (!takeStoredPlate() || !takeStoredOwner())
        return false;
    const bool newPlate = unmatched(plate);
    const bool newOwner = unmatched(owner);
    if ((newPlate && !storedBeyondPickers(QxBox::Plate)) || (newOwner && !storedBeyondPickers(QxBox::Owner)))
        return false;
    const int asked = DialogService::Information | DialogService::YesNo;
    const QString question = QStringLiteral("操作问询");
    // A new plate brings its owner along without a question of its own.
    if (newPlate)
        return DialogService::MsgBox(QStringLiteral("车牌号码不存在于基础库，新建入基础库？"), asked, question)
               == DialogService::Yes;
    if (newOwner)
        return DialogService::MsgBox(QStringLiteral("车主不存在于基础库，新建入基础库？"), asked, question)
               == DialogService::Yes;
    return true;
}

// The plate box's own look-up, twins chosen among as there. The order's sender and phone stay as the
// clerk typed them; empty, they take the owner's contact as a plate typed now would. What the clerk
// typed of the vehicle fills the fields its row leaves empty, which the save then writes to it as
// the clerk's changes; a field the row holds keeps what it holds.
bool QxHeader::takeStoredPlate()
{
    jqTxt_S* plate = box(QxBox::Plate);
    if (!unmatched(plate))
        return true;
    QObject* record = nullptr;
    const PlateLookup found = lookUpPlate(plate->Text(), plate->Setup()->HelpKey(), plate->Setup()->HelpQuery(), &record);
    if (found == PlateLookup::NotFound)
        return true;
    if (found != PlateLookup::Found && found != PlateLookup::Chosen)
        return false;
    // A choice among twins listed their owners; a vehicle found alone is asked for where its owner
    // is not the one the clerk typed.
    if (found == PlateLookup::Found && !ownerIsTheTypedOne(record)
        && DialogService::MsgBox(QStringLiteral("车牌号码[%1]已在基础库中，车主为[%2]，不是本单的[%3]：是否改用基础库中的车辆及其车主？")
                                     .arg(record->property("s车牌号").toString(), record->property("s公司名称").toString(),
                                          box(QxBox::Owner)->Text().trimmed()),
                                 DialogService::Information | DialogService::YesNo, QStringLiteral("操作问询"))
               != DialogService::Yes)
        return false;
    const QxVehicle::Contact typed = contact();
    const QxVehicle::Vehicle typedVehicle = vehicle();
    fillVehicle(record);
    const std::pair<int, QString> kept[] = {{QxBox::Sender, typed.person},       {QxBox::Phone, typed.phone},
                                            {QxBox::Engine, typedVehicle.engine}, {QxBox::Frame, typedVehicle.frame},
                                            {m_layout.nameBox, typedVehicle.name}, {QxBox::Model, typedVehicle.model}};
    for (const auto& [index, text] : kept) {
        const bool ordersOwn = index == QxBox::Sender || index == QxBox::Phone;
        if (!text.isEmpty() && (ordersOwn || box(index)->Text().trimmed().isEmpty()))
            box(index)->setText(text);
    }
    lockVehicleBoxes();
    return loadHy();
}

// A customer of the typed name stored since is the order's, never added a second time.
bool QxHeader::takeStoredOwner()
{
    jqTxt_S* owner = box(QxBox::Owner);
    if (!unmatched(owner))
        return true;
    const quint64 toldBefore = DialogService::messageBoxesShown();
    QString code;
    QString name;
    if (lookUp(QStringLiteral("pdmwldw"), owner->Text(), owner->Setup()->HelpKey(), owner->Setup()->HelpQuery(), &code,
               &name)
        && idOf(code) > 0) {
        setBox(QxBox::Owner, idOf(code), name);
        ownerChosen();
    }
    return DialogService::messageBoxesShown() == toldBefore;
}

// The same customer, or the name typed for a customer to add.
bool QxHeader::ownerIsTheTypedOne(const QObject* vehicle) const
{
    const jqTxt_S* owner = box(QxBox::Owner);
    if (unmatched(owner))
        return owner->Text().trimmed() == vehicle->property("s公司名称").toString().trimmed();
    return idOf(owner->Value()) == idOf(vehicle->property("l往来ID"));
}

// What the pickers do not offer (the vehicle of a stopped customer or of a supplier, a name another
// kind of partner bears) is not the clerk's to take here, nor to add beside it: told in the cards'
// words.
bool QxHeader::storedBeyondPickers(int index)
{
    jqTxt_S* typed = box(index);
    const bool isPlate = index == QxBox::Plate;
    Database& db = *m_form->formSystem()->Database();
    bool stored = false;
    QString error;
    const bool read = isPlate ? QxVehicle::plateStored(db, typed->Text(), &stored, &error)
                              : QxVehicle::ownerStored(db, typed->Text(), &stored, &error);
    if (!read) {
        DialogService::MsgBox(QStringLiteral("Cansave中出错，原因：") + error, DialogService::Critical,
                              DocumentForm::operationTitle());
        return false;
    }
    if (!stored)
        return true;
    DialogService::MsgBox(isPlate ? QStringLiteral("车牌号已存在,请检查!") : QStringLiteral("公司名称重复,请检查!"),
                          DialogService::Information, QStringLiteral("提示："));
    UiHelper::FocusNext(typed);
    return false;
}

#include "moc_QxHeader.cpp"
