#pragma once

#include <QString>

class Recordset;

// Where a list grid reads its rows from when it reads them a block at a time. A block is asked
// by its place in the list's order; nothing stays open between blocks, so a source never holds
// a statement or a transaction while the user looks at the list.
class ListGridRowSource
{
public:
    virtual ~ListGridRowSource() = default;
    // The rows that match; -1 with *error set when they cannot be counted.
    virtual int count(QString* error) = 0;
    // Up to `limit` records from `offset` on; false with *error set when the read fails.
    virtual bool read(int offset, int limit, Recordset* out, QString* error) = 0;
};
