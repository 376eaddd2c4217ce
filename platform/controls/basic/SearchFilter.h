#pragma once

#include <QString>
#include <QVariantList>

// A condition for a list query built from typed search text: sql holds "?" placeholders only,
// values the texts to bind to them in order. An empty sql with ok true matches every row (nothing
// was typed); ok false means the filter was refused and must not be used.
struct SearchFilter
{
    QString sql;
    QVariantList values;
    bool ok = true;

    bool isEmpty() const { return sql.isEmpty(); }
};
