#pragma once

#include <cstddef>

// Fixed-size memory blocks for Recordset storage. Freed blocks are kept (up to a limit) and handed
// out again, so that reloading a large list reuses memory the process already holds instead of
// asking the system for fresh pages each time.
class BlockPool
{
public:
    static constexpr std::size_t blockSize = 32 * 1024;
    static constexpr std::size_t keptBlocks = 1024;  // 32 MB at most stays in the pool

    static void* take();
    static void give(void* block);
};
