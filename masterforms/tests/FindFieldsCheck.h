#pragma once

#include "IFormUI.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

// Runs the card's find once for every field it offers to the editor's find dialog, with the array
// that dialog builds, and gives the fields whose search raised ErrMessage: a declared field that is
// no column of the card's query fails at once. (A search that finds nothing is no failure.)
template <class Form>
QStringList failingFindFields(Form& form)
{
    QStringList failing;
    QSignalSpy errors(&form, &Form::ErrMessage);
    const QVariantList fields = form.property("findFields").toList();
    for (const QVariant& entry : fields) {
        const QVariantMap field = entry.toMap();
        const QString type = field.value(QStringLiteral("type")).toString();
        const QVariant value = type == QLatin1String("number") ? QVariant(1)
                             : type == QLatin1String("date")   ? QVariant(QDateTime(QDate(2026, 1, 1), QTime()))
                                                               : QVariant(QStringLiteral("x"));
        const QString name = field.value(QStringLiteral("field")).toString();
        const QVariant criteria = QVariantList{QVariantList{}, QVariantList{QVariantList{value, name + QLatin1Char('=')}}};
        errors.clear();
        form.Find(criteria);
        if (!errors.isEmpty())
            failing << name;
    }
    return failing;
}
