#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class PickerService;
class QObject;
class SystemObject;
class jqTxt_S;

// The pick of a box or a grid column, declared once: the picker service's name, the parameters
// each pick and look-up sets, how a looked-up code becomes the box's value, and the other boxes or
// columns the picked record fills (by the record's property names). A form base runs it on the
// box's or the column's help request and on typed text; a dialog runs it with pick and lookUp.
struct PickerField
{
    // What typed text becomes once the picker looked it up.
    enum Typed {
        KeepTyped,     // the code and name found; text nothing matches (or no picker) stays as typed
        IdOrZero,      // the id found, or 0; the name found, or empty
        CodeAsText,    // the code and the name as the picker gave them
        IdWhenFound,   // the id and name found; nothing found leaves the box as it was
        NameWhenFound, // the code and name when a name is found; otherwise the box stays as it was
        NameOrTyped,   // the code and name when a name is found; otherwise (or with no picker) the text as typed
    };

    QString name{};              // as SystemObject::Picker knows it ("pdmcplb")
    QVariantMap parameters{};    // set before each pick and look-up
    // Parameters only the form knows when the pick runs (the kind the card shows); set after those above.
    std::function<QVariantMap()> moreParameters{};
    Typed typed = KeepTyped;
    // The other boxes (by their index) or columns a picked or looked-up record fills: index → property.
    QHash<int, QString> fills{};
    // The picker's parameters from earlier picks are dropped first (it keeps them between uses).
    bool freshParameters = false;

    bool isSet() const { return !name.isEmpty(); }

    // The picker ready for the program, its parameters set; null when it cannot be prepared.
    PickerService* prepare(SystemObject* system, int progId) const;
    // Shows the picker; true on a choice, text and value then holding it. `record` (when given)
    // receives the picked record, null after a cancel or without a picker.
    bool pick(SystemObject* system, int progId, const QVariant& a, const QVariant& b, QString* text,
              QVariant* value, QObject** record = nullptr) const;
    enum LookUp { NoPicker, NotFound, Found };
    // Typed text looked up without showing the picker, value and display set as `typed` says
    // (`record` receives what was found). Without a picker only KeepTyped and NameOrTyped set them.
    LookUp lookUp(SystemObject* system, int progId, const QString& text, const QString& text2, const QString& text3,
                const QString& current, QVariant* value, QString* display, QObject** record = nullptr) const;
    // What the picker said of the text its last look-up did not find, for the box or column to show
    // with its error text (PickerService::notFoundNote); empty when it found it.
    QString notFoundNote(SystemObject* system) const;
    // A box of a dialog made this picker's box: its help request picks, typed text is looked up.
    // The system and program are asked for at each request (a dialog is given them later).
    void bindBox(jqTxt_S* box, std::function<SystemObject*()> system, std::function<int()> progId) const;
    // The first record of what a picker handed back (a record, or the first of a collection).
    static QObject* firstRecord(QObject* selection);
    // The value of a fill's property in a picked record, as text.
    static QString filled(QObject* record, const QString& property);
};
