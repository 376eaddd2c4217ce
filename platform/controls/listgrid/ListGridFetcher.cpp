#include "ListGridFetcher.h"

#include "Recordset.h"

#include <climits>
#include <utility>

bool ListGridFetcher::start(QString* error)
{
    // The first block is read before anything is counted: when it comes back short it holds every
    // matching row, and the count (a second pass over every row for a search inside the texts)
    // is left out.
    m_next = 0;
    m_done = false;
    m_held = Recordset();
    if (!m_source->read(0, m_block, &m_held, error))
        return false;
    m_holding = true;
    const int got = m_held.RecordCount();
    if (got == 0)
        m_held = Recordset();  // nothing matches: no fields either, as an empty list always had
    m_total = got < m_block ? got : m_source->count(error);
    return m_total >= 0;
}

bool ListGridFetcher::next(bool all, Recordset* out, QString* error)
{
    if (m_done) {
        *out = Recordset();
        return true;
    }
    const int limit = all ? INT_MAX - m_next : m_block;
    // The first block, read by start(), answers the first request for a block; every row asked
    // at once is read in one go, the first block again with them.
    const bool held = std::exchange(m_holding, false) && !all;
    Recordset first = std::exchange(m_held, Recordset());
    if (held) {
        *out = std::move(first);
    } else if (!m_source->read(m_next, limit, out, error)) {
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
