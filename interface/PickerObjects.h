#pragma once

#include <QList>
#include <QVariant>

class QObject;

// Reading what a picker hands back (IPickerUI::Objects, PickerService::Selection) from a library
// that does not link the picker's: a record gives its fields as properties of their names
// (record->property("s物品编码")); a collection of records answers the invokable members Count
// and Item, which these helpers call by name.
//
//     QObject* products = service->Selection();
//     for (QObject* product : PickerObjects::items(products))
//         cell = product->property("s物品名称").toString();
namespace PickerObjects {

// How many records a collection holds; 0 for null or an object that is not a collection.
int count(QObject* objects);
// The record at a position from 1 to count, or under a key text; null when there is none.
QObject* item(QObject* objects, const QVariant& indexOrKey);
// Every record of a collection, in its order; empty for null or an object that is not a collection.
QList<QObject*> items(QObject* objects);

}
