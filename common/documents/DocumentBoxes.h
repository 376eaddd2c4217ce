#pragma once

#include "CardFormSave.h"
#include "NumberDomain.h"
#include "PickerField.h"

#include <optional>

// One box of a document's header as a family's table gives it: its index in the jqTxt array, its
// caption, the column it shows and the id behind it, how it is typed, where a save writes it, and
// the picker that looks it up.
//   Plain       typed text, looked up by its picker when it has one, else through the SystemObject;
//   Picked      typed text its picker looks up, in a lookup box judged as it is left;
//   OwnLookup   typed text the form itself looks up (a plate, an owner);
//   Dictionary  a word of the dictionary of kind `dictionary` ("Lx");
//   Currency    the 币种 box: typed text found by currency name or code (CurrencyBox), no button;
//   Date        a date, with the date help;
//   Amount      an amount the form fills and shows (its showRecord writes it, not the raw column);
//   Hidden      kept but never shown.
struct DocumentBox
{
    enum Kind { Plain, Picked, OwnLookup, Dictionary, Currency, Date, Amount, Hidden };

    int index;
    const char* caption;      // null: the family names its boxes itself (captions that differ by program)
    const char* column;       // the header or a joined master row; empty: the box shows no column
    const char* valueColumn;  // the id behind the text
    Kind kind;
    const char* dictionary;   // the kind ("Lx") of a dictionary box
    const char* saved;        // the header column the save writes; empty: none (or written apart)
    SavedColumn::Kind savedKind;
    // A picker only the form can fill (one that asks the form) is given by declareBoxes' adjust.
    PickerField picker{};
    // Another column that keeps the text ("table.column"), such as the voucher line a later posting
    // copies it to: the box takes no more than the shorter of the two.
    const char* keptIn = nullptr;
    // A box a number is typed into, and what the number means: the box refuses anything else.
    std::optional<NumberDomain> number{};
};
