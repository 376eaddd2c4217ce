#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a person types into a card before saving a new document: the boxes that the card requires,
// by objectName, with plausible values of the demonstration account set. Cards not listed here get
// the boxes they declare as required (TextBoxSetup::Required) filled by the boxes' data type.
struct CardEntry
{
    QString box;
    QString text;
    int col = -1;  // a line grid's column: the text goes into the grid's first line there
};

class CardEntries
{
public:
    static QList<CardEntry> of(int progId, const QWidget* form);
    // The refusal a save of those entries may meet where the demonstration set cannot support the
    // document; empty: it must be saved.
    static QString refusalOnSave(int progId);
};
