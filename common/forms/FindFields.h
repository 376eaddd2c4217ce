#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <initializer_list>

// The fields a card offers to the editor's find and filter dialogs: the column (a column name of
// the rows the card's query gives, as its find looks through them), its caption and its type
// ("text", "number" or "date").
struct FindField
{
    const char* field;
    const char* caption;
    const char* type;
};

inline void declareFindFields(QWidget* form, std::initializer_list<FindField> fields)
{
    QVariantList list;
    for (const FindField& f : fields) {
        list.append(QVariantMap{{QStringLiteral("field"), QString::fromUtf8(f.field)},
                                {QStringLiteral("caption"), QString::fromUtf8(f.caption)},
                                {QStringLiteral("type"), QString::fromUtf8(f.type)}});
    }
    form->setProperty("findFields", list);
}
