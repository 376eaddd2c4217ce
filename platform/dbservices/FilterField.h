#pragma once

#include <QString>

// A field that the filter dialog offers: the caption the user sees and the column expression
// written in code that a database condition compares (empty for a grid column). The type decides
// what the user may type as its value: a whole-number column takes no fraction, which the server
// would refuse as input for it.
struct FilterField
{
    enum Type { Text, Number, Date, WholeNumber };

    QString caption;
    QString expression;
    Type type = Text;
};
