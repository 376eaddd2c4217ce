/*
 * Converts a page's layout description to JSON and back. toJson and fromJson rest on pairs of
 * small helpers for value kinds, column lists and items, and both sides of a pair must keep the
 * same keys. Several default values are not written at all, and the reader restores them from the
 * missing key. Reading reports no errors: a value of the wrong type turns into the default for its
 * place.
 */
#include "PrintDataLayout.h"

#include <QJsonArray>

namespace {

const QString amountKind = QStringLiteral("amount");
const QString dateKind = QStringLiteral("date");

// Text has no name of its own and gives an empty string; itemToJson leaves the key out for it. A
// new kind needs a name here and a branch in kindNamed, or it would be read back as Text.
QString kindName(PrintValueKind kind)
{
    switch (kind) {
    case PrintValueKind::Amount:
        return amountKind;
    case PrintValueKind::Date:
        return dateKind;
    case PrintValueKind::Text:
        break;
    }
    return {};
}

// A name it does not know, including the empty one from a missing key, reads as Text, so the value
// is shown as written.
PrintValueKind kindNamed(const QString& name)
{
    if (name == amountKind)
        return PrintValueKind::Amount;
    if (name == dateKind)
        return PrintValueKind::Date;
    return PrintValueKind::Text;
}

QJsonArray columnsToJson(const QList<int>& columns)
{
    QJsonArray array;
    for (int column : columns)
        array.append(column);
    return array;
}

QList<int> columnsFromJson(const QJsonValue& value)
{
    QList<int> columns;
    // An entry that is no whole number becomes -1 instead of 0, because 0 is a real column. [2,
    // "x"] gives 2 and -1, so the later entries keep their places.
    for (const QJsonValue& column : value.toArray())
        columns.append(column.toInt(-1));
    return columns;
}

QJsonObject itemToJson(const PrintLayoutItem& item)
{
    QJsonObject object{{QStringLiteral("field"), item.field}, {QStringLiteral("caption"), item.caption}};
    // Written only when set; a missing key reads back as false.
    if (item.wide)
        object.insert(QStringLiteral("wide"), true);
    if (item.kind != PrintValueKind::Text)
        object.insert(QStringLiteral("kind"), kindName(item.kind));
    return object;
}

PrintLayoutItem itemFromJson(const QJsonObject& object)
{
    // The values are matched to the members of PrintLayoutItem by position, so reordering that
    // struct means reordering this list.
    return {object.value(QStringLiteral("field")).toString(), object.value(QStringLiteral("caption")).toString(),
            object.value(QStringLiteral("wide")).toBool(), kindNamed(object.value(QStringLiteral("kind")).toString())};
}

QJsonArray itemsToJson(const QList<PrintLayoutItem>& items)
{
    QJsonArray array;
    for (const PrintLayoutItem& item : items)
        array.append(itemToJson(item));
    return array;
}

QList<PrintLayoutItem> itemsFromJson(const QJsonValue& value)
{
    QList<PrintLayoutItem> items;
    // An entry that is no object is not dropped: it becomes an item with empty field and caption.
    for (const QJsonValue& entry : value.toArray())
        items.append(itemFromJson(entry.toObject()));
    return items;
}

} // namespace

QJsonObject PrintDataLayout::toJson() const
{
    QJsonArray tableArray;
    for (const PrintLayoutTable& table : tables) {
        QJsonObject tableObject{{QStringLiteral("table"), table.table},
                                {QStringLiteral("caption"), table.caption},
                                {QStringLiteral("numeric"), columnsToJson(table.numericColumns)},
                                {QStringLiteral("amounts"), columnsToJson(table.amountColumns)},
                                {QStringLiteral("totals"), itemsToJson(table.totals)}};
        // A table shown whole is written as before the shown columns could be named.
        if (!table.columns.isEmpty())
            tableObject.insert(QStringLiteral("columns"), columnsToJson(table.columns));
        tableArray.append(tableObject);
    }
    QJsonObject object{{QStringLiteral("title"), title},
                       {QStringLiteral("letterhead"), itemsToJson(letterhead)},
                       {QStringLiteral("fields"), itemsToJson(fields)},
                       {QStringLiteral("tables"), tableArray},
                       {QStringLiteral("totals"), itemsToJson(totals)},
                       {QStringLiteral("signatures"), QJsonArray::fromStringList(signatures)}};
    // An item without a field names no value to show, so it is left out, and a caption standing
    // alone is not kept.
    if (!number.field.isEmpty())
        object.insert(QStringLiteral("number"), itemToJson(number));
    return object;
}

// An empty object gives a layout whose isEmpty() is true. PrintData relies on this: a page stored
// without a layout loads with an empty one, and saving it again leaves the key out.
PrintDataLayout PrintDataLayout::fromJson(const QJsonObject& object)
{
    PrintDataLayout layout;
    layout.title = object.value(QStringLiteral("title")).toString();
    layout.letterhead = itemsFromJson(object.value(QStringLiteral("letterhead")));
    layout.fields = itemsFromJson(object.value(QStringLiteral("fields")));
    layout.totals = itemsFromJson(object.value(QStringLiteral("totals")));
    for (const QJsonValue& entry : object.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject tableObject = entry.toObject();
        PrintLayoutTable table;
        table.table = tableObject.value(QStringLiteral("table")).toString();
        table.caption = tableObject.value(QStringLiteral("caption")).toString();
        table.numericColumns = columnsFromJson(tableObject.value(QStringLiteral("numeric")));
        table.amountColumns = columnsFromJson(tableObject.value(QStringLiteral("amounts")));
        table.totals = itemsFromJson(tableObject.value(QStringLiteral("totals")));
        // Without the key the list is empty, which stands for all columns of the table.
        table.columns = columnsFromJson(tableObject.value(QStringLiteral("columns")));
        layout.tables.append(table);
    }
    for (const QJsonValue& signature : object.value(QStringLiteral("signatures")).toArray())
        layout.signatures.append(signature.toString());
    // A missing object gives an item with an empty field, the same as a default one, which toJson
    // leaves out again.
    layout.number = itemFromJson(object.value(QStringLiteral("number")).toObject());
    return layout;
}
