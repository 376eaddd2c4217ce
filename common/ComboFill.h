#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class QComboBox;

// The ItemData (Qt::UserRole) of the first entry whose trimmed text equals the trimmed text;
// -1 when none does. With select the entry becomes current, and without a match the box is
// emptied (no current entry, empty text).
qint32 sfGetObjID(QComboBox* combo, const QString& text, bool select);

// Fills the box from rows as Recordset::GetRows gives them (first index the field, second the
// record): each entry's text is every field but idColumn followed by one blank; its ItemData
// the numeric value of field idColumn (none when idColumn is -1). Empty rows: true, nothing
// added. An idColumn past the last field: false, nothing added.
bool sfFillCbo(bool clear, QComboBox* combo, const QVector<QVector<QVariant>>& rows, qint16 idColumn);

// Empties every element that itself holds a list.
void EraseArrayItems(QVariantList& items);
