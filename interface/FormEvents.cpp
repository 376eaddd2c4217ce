/*
 * Finds a form's signal at run time by name, through Qt's meta-object data.
 */
#include "FormEvents.h"

#include <QByteArray>
#include <QMetaObject>

QMetaMethod findFormEvent(const QMetaObject* meta, const char* name)
{
    if (!meta || !name)
        return {};
    const QByteArray wanted = QByteArray(name).toLower();
    // Counting from 0 visits inherited methods first, so a base-class signal of that name wins
    // over the class's own.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name().toLower() == wanted)
            return method;
    }
    return {};
}

#include "moc_CheckParameters.cpp"
