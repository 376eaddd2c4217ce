#pragma once

#include "ListGridRowSource.h"
#include "Recordset.h"

#include <memory>

// The reading state of a list whose rows come a block at a time: how many match, how many have
// been read, and how large the next block is. Blocks grow as the user scrolls further, so that
// reading a long list to its end asks the source a few dozen times at most.
class ListGridFetcher
{
public:
    static constexpr int FirstBlock = 256;
    static constexpr int LargestBlock = 16384;

    explicit ListGridFetcher(std::unique_ptr<ListGridRowSource> source) : m_source(std::move(source)) {}

    // Reads the first block and counts the matching rows (when the block is full); false with
    // *error set when either fails. The block read is what next() answers first.
    bool start(QString* error);
    bool canFetchMore() const { return !m_done; }
    // Rows that match and are not read yet.
    int pending() const { return m_done ? 0 : qMax(0, m_total - m_next); }
    // The next block (every row left when `all`); the end is reached when it comes back short.
    bool next(bool all, Recordset* out, QString* error);
    // The list added (or removed) rows of its own before the place where reading goes on.
    void shift(int rows);

private:
    std::unique_ptr<ListGridRowSource> m_source;
    Recordset m_held;  // the first block, read by start()
    bool m_holding = false;
    int m_total = 0;
    int m_next = 0;
    int m_block = FirstBlock;
    bool m_done = false;
};
