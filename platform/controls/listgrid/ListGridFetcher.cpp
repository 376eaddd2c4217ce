#include "ListGridFetcher.h"

#include "Recordset.h"

#include <climits>

bool ListGridFetcher::start(QString* error)
{
    m_total = m_source->count(error);
    m_done = m_total <= 0;
    return m_total >= 0;
}

bool ListGridFetcher::next(bool all, Recordset* out, QString* error)
{
    if (m_done) {
        *out = Recordset();
        return true;
    }
    const int limit = all ? INT_MAX - m_next : m_block;
    if (!m_source->read(m_next, limit, out, error)) {
        m_done = true;
        return false;
    }
    const int got = out->RecordCount();
    m_next += got;
    m_done = all || got < limit || m_next >= m_total;
    m_block = qMin(m_block * 2, LargestBlock);
    return true;
}

void ListGridFetcher::shift(int rows)
{
    m_next = qMax(0, m_next + rows);
    m_total = qMax(0, m_total + rows);
}
