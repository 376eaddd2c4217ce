/*
 * Fills combo boxes from field-by-record arrays and finds entries again by their text. sfFillCbo
 * ends each entry with a blank, which is why sfGetObjID trims both sides before comparing. A
 * separate helper empties nested lists.
 */
#include "ComboFill.h"

#include <QComboBox>

#include "ValueConverter.h"

qint32 sfGetObjID(QComboBox* combo, const QString& text, bool select)
{
    if (!combo)
        return -1;
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() != wanted)
            continue;
        if (select)
            combo->setCurrentIndex(i);
        // An entry added without data gives 0 here, so -1 still means that nothing matched.
        return combo->itemData(i).toInt();
    }
    if (select) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    }
    return -1;
}

bool sfFillCbo(bool clear, QComboBox* combo, const QVector<QVector<QVariant>>& rows, qint16 idColumn)
{
    if (!combo)
        return false;
    if (clear)
        combo->clear();
    if (rows.isEmpty())
        return true;
    // Runs after the clearing, so a refused column can still leave the box empty.
    if (idColumn > rows.size() - 1)
        return false;
    const qsizetype records = rows.first().size();
    for (qsizetype record = 0; record < records; ++record) {
        QString text;
        for (qsizetype field = 0; field < rows.size(); ++field) {
            if (field == idColumn)
                continue;
            // With fields {7, 8} and {"A", "B"} and idColumn 0, the entries are "A " with 7 and "B
            // " with 8. Text stays empty only when there is no field besides idColumn.
            text += rows.at(field).value(record).toString() + QLatin1Char(' ');
        }
        if (text.isEmpty())
            continue;
        if (idColumn == -1) {
            combo->addItem(text);
        } else {
            combo->addItem(text, qint32(ValueConverter::ToId(rows.at(idColumn).value(record))));
        }
    }
    return true;
}

void EraseArrayItems(QVariantList& items)
{
    for (QVariant& item : items) {
        if (item.typeId() == QMetaType::QVariantList || item.typeId() == QMetaType::QStringList)
            item = QVariantList();
    }
}
