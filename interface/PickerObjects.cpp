/*
 * Calls Count and Item through Qt's meta-object system, so a caller needs no header of the
 * collection's class; items is built on the other two.
 */
#include "PickerObjects.h"

#include <QMetaObject>
#include <QObject>

namespace {

// Asked first, so that an object without the member is an answer, not a warning from Qt.
bool hasMethod(const QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

namespace PickerObjects {

int count(QObject* objects)
{
    int n = 0;
    if (hasMethod(objects, "Count()"))
        QMetaObject::invokeMethod(objects, "Count", Qt::DirectConnection, Q_RETURN_ARG(int, n));
    return n;
}

QObject* item(QObject* objects, const QVariant& indexOrKey)
{
    QObject* record = nullptr;
    // Item(const QVariant&) is registered as Item(QVariant); a member with another parameter type
    // is not found.
    if (hasMethod(objects, "Item(QVariant)"))
        QMetaObject::invokeMethod(objects, "Item", Qt::DirectConnection, Q_RETURN_ARG(QObject*, record),
                                  Q_ARG(QVariant, indexOrKey));
    return record;
}

QList<QObject*> items(QObject* objects)
{
    QList<QObject*> list;
    const int n = count(objects);
    for (int i = 1; i <= n; ++i) {
        // A position that yields null is skipped, so the list can be shorter than count.
        if (QObject* record = item(objects, i))
            list.append(record);
    }
    return list;
}

}
