#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "PickerField.h"
#include "QxVehicle.h"

class PickerService;
class QWidget;
class QxForm;
class jqTxt_S;

// The header of a repair document's entry form: the vehicle (box 3, picker "pdmcar"), its owner
// (box 4, picker "pdmwldw"), the owner's member card and the document's nature (box 6, picker
// "pdmdjxz"), and how each fills the others. On a repair order a plate or owner that is not found
// stays as typed, its value the typed text: a vehicle or owner the save offers to add to the
// master data. A quotation adds nothing to the master data: such a plate or owner fails its box.
class QxHeader : public QObject
{
    Q_OBJECT

public:
    // What tells one family's header from another's: where its member number and vehicle name
    // stand, whether a plate or owner not yet known is kept for the save to add, and whether a
    // chosen owner brings one of his vehicles in place of another owner's (else only into an
    // empty plate box).
    struct Layout
    {
        int memberBox;
        int nameBox;
        bool addsNewRecords;
        bool ownerBringsVehicle;
    };

    QxHeader(QxForm* form, const Layout& layout, QObject* parent);

    // Connects the lookups once the boxes exist.
    void connectBoxes();
    // F3 anywhere on `form` while it is edited gives the focus to the member number: the form sees
    // its keys first. With boxHelpsYield a header box's own F3 help gives way to it; otherwise a
    // box opens its help and the focus moves once the key is let go.
    void followMemberKey(QWidget* form, bool boxHelpsYield);

    // A box that holds typed text that names no record: empty value with text, or the value its
    // own text.
    static bool unmatched(const jqTxt_S* box);

    // LoadHy: the owner's member card into the member box.
    bool loadHy();
    // LoadCar: after an owner was chosen, the owner's first vehicle (unless the vehicle shown is
    // the owner's) and the owner's contact.
    bool loadCar();
    // LoadHYMess: the member number typed into the member box brings the card, its owner and the owner's
    // first vehicle; a number that names no active card empties them.
    bool loadHYMess();
    // LockVehicleBoxes: a new plate opens the vehicle and owner boxes, emptied, for typing; a known
    // one keeps them locked.
    void lockVehicleBoxes();
    // The vehicle boxes and the owner are the clerk's to fill: nothing of a vehicle looked up
    // before stays, its owner, the owner's card and contact included.
    void releaseVehicleBoxes();

    // Cansave and the questions before a save: false when a box is wrong (told) or the user does
    // not want the new vehicle or owner (a repair order's only). A plate or owner that was new when
    // typed is looked up again first: another workstation may have stored it since.
    bool confirmSave();

    // The vehicle as the boxes show it.
    QxVehicle::Vehicle vehicle() const;
    // On a repair order, which writes the vehicle back: the vehicle's row as it is now, with the
    // vehicle and owner the boxes show, what a save writes back the clerk's changes against
    // (showStored: the vehicle boxes take the row first). Every way the boxes are filled with a
    // vehicle, and the start of a change of the document, keeps it.
    void rememberVehicle(bool showStored = false);
    // The vehicle's row read again, as a clerk's retyped or repicked plate or a refused save asks:
    // the vehicle boxes the clerk changed since keep the clerk's text, the others take the row as
    // it stands, and a save then writes the clerk's changes over it. False when the read failed
    // (told).
    bool rereadVehicle();
    void forgetVehicle() { m_shown = {}; }
    // The captions of the vehicle's fields (the owner among them) the clerk changed since it was read.
    QStringList changedVehicleFields() const;
    const QxVehicle::Shown& shownVehicle() const { return m_shown; }
    QxVehicle::Contact contact() const;

    // The member number was typed and is looked up when the box is left.
    bool memberTyped() const { return m_memberTyped; }
    void setMemberTyped(bool typed) { m_memberTyped = typed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    jqTxt_S* box(int index) const;
    PickerField pickerOf(const QString& name) const;
    PickerService* picker(const QString& name);
    // Typed text looked up by a picker of the master data (属性 2): the picker when it found the
    // text, with the code and name it gave; null when it did not (or there is no picker).
    PickerService* lookUp(const QString& name, const QString& text, const QString& text2, const QString& text3,
                          QString* code, QString* found);
    // How a typed plate was looked up: one vehicle found, or chosen by the clerk among those that
    // share its key; none chosen (the choice cancelled), none found, or the read failed (told).
    enum class PlateLookup { Found, Chosen, Cancelled, NotFound, Failed };
    PlateLookup lookUpPlate(const QString& text, const QString& text2, const QString& text3, QObject** record);
    // At the save, a plate or owner new when typed that was stored since is taken as if typed now
    // (a vehicle with its owner, asked where that owner is another than the one typed); false when
    // the save stops (told, refused by the clerk, the choice cancelled).
    bool takeStoredPlate();
    bool takeStoredOwner();
    bool ownerIsTheTypedOne(const QObject* vehicle) const;
    // A plate or name still new to the pickers that the master data holds all the same; false
    // (told) when it does or the read failed.
    bool storedBeyondPickers(int index);
    void ownerChosen();
    void setBox(int index, const QVariant& value, const QString& text);
    void setVehicle(const QxVehicle::Vehicle& vehicle);
    void fillVehicle(const QObject* record);
    void report(const QString& routine, const QString& error);

    void plateHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void plateTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value, QString* display);
    void ownerHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void ownerTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value, QString* display);
    void natureHelp(const QVariant& a, const QVariant& b, QString* text, QVariant* value);
    void natureTyped(const QString& text, const QString& text2, const QString& text3, QVariant* value, QString* display);
    void boxLeft(int index);

    QxForm* m_form;
    Layout m_layout;
    QWidget* m_keysOf = nullptr;  // the form whose F3 goes to the member number
    bool m_boxHelpsYield = false;
    bool m_memberTyped = false;
    bool m_plateTyped = false;  // the clerk typed into the plate box since it was last looked up
    QxVehicle::Shown m_shown;
};
