#pragma once

#include "CardFormSave.h"

// One box of a document's header as a family's table gives it: its index in the jqTxt array, its
// caption, the column it shows and the id behind it, how it is typed, and where a save writes it.
//   Plain       typed text, looked up through the SystemObject;
//   OwnLookup   typed text the form itself looks up (a plate, an owner);
//   Dictionary  a word of the dictionary of kind `dictionary` ("Lx");
//   Date        a date, with the date help;
//   Amount      an amount the form fills and shows (its showRecord writes it, not the raw column);
//   Hidden      kept but never shown.
struct DocumentBox
{
    enum Kind { Plain, OwnLookup, Dictionary, Date, Amount, Hidden };

    int index;
    const char* caption;
    const char* column;       // the header or a joined master row; empty: the box shows no column
    const char* valueColumn;  // the id behind the text
    Kind kind;
    const char* dictionary;   // the kind ("Lx") of a dictionary box
    const char* saved;        // the header column the save writes; empty: none (or written apart)
    SavedColumn::Kind savedKind;
};
