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
};

class CardEntries
{
public:
    static QList<CardEntry> of(int progId, const QWidget* form);
};
