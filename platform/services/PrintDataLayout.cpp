#include "PrintDataLayout.h"

#include <QJsonArray>

namespace {

QJsonArray itemsToJson(const QList<PrintLayoutItem>& items)
{
    QJsonArray array;
    for (const PrintLayoutItem& item : items) {
        QJsonObject object{{QStringLiteral("field"), item.field}, {QStringLiteral("caption"), item.caption}};
        if (item.wide)
            object.insert(QStringLiteral("wide"), true);
        array.append(object);
    }
    return array;
}

QList<PrintLayoutItem> itemsFromJson(const QJsonValue& value)
{
    QList<PrintLayoutItem> items;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        items.append({object.value(QStringLiteral("field")).toString(), object.value(QStringLiteral("caption")).toString(),
                      object.value(QStringLiteral("wide")).toBool()});
    }
    return items;
}

} // namespace

QJsonObject PrintDataLayout::toJson() const
{
    QJsonArray tableArray;
    for (const PrintLayoutTable& table : tables) {
        QJsonArray numeric;
        for (int column : table.numericColumns)
            numeric.append(column);
        tableArray.append(QJsonObject{{QStringLiteral("table"), table.table},
                                      {QStringLiteral("caption"), table.caption},
                                      {QStringLiteral("numeric"), numeric},
                                      {QStringLiteral("totals"), itemsToJson(table.totals)}});
    }
    return QJsonObject{{QStringLiteral("title"), title},
                       {QStringLiteral("letterhead"), itemsToJson(letterhead)},
                       {QStringLiteral("fields"), itemsToJson(fields)},
                       {QStringLiteral("tables"), tableArray},
                       {QStringLiteral("totals"), itemsToJson(totals)},
                       {QStringLiteral("signatures"), QJsonArray::fromStringList(signatures)}};
}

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
        for (const QJsonValue& column : tableObject.value(QStringLiteral("numeric")).toArray())
            table.numericColumns.append(column.toInt(-1));
        table.totals = itemsFromJson(tableObject.value(QStringLiteral("totals")));
        layout.tables.append(table);
    }
    for (const QJsonValue& signature : object.value(QStringLiteral("signatures")).toArray())
        layout.signatures.append(signature.toString());
    return layout;
}
