#pragma once

#include "ListGridRowSource.h"
#include "PagedQuery.h"

// A list grid's rows read from a list's SELECT a block at a time (PagedQuery); the list's own
// additions and removals are told with VSFlexGrid::shiftFetchOffset.
class ListGridQuerySource : public ListGridRowSource
{
public:
    ListGridQuerySource(Database* db, QString sql, QVariantMap values, int cap = 0)
        : m_query(db, std::move(sql), std::move(values), cap)
    {
    }

    int count(QString* error) override { return m_query.count(error); }
    bool read(int offset, int limit, Recordset* out, QString* error) override
    {
        return m_query.read(offset, limit, out, error);
    }

private:
    PagedQuery m_query;
};
