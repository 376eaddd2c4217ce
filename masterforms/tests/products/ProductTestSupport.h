#pragma once

#include <QVariant>

#include <ostream>

// Readable failures for the values the records give by name.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isValid() ? value.typeName() : "invalid") << ' ' << value.toString().toStdString();
}
