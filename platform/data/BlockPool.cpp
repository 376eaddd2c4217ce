/*
 * Hands out malloc'd blocks of one size from a mutex-guarded stack shared by the whole process;
 * take pops the block given back last, and both malloc and free run outside the lock.
 */
#include "BlockPool.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Pool
{
    std::mutex mutex;
    std::vector<void*> free;

    ~Pool()
    {
        for (void* block : free)
            std::free(block);
    }
};

Pool& pool()
{
    // Built at the first call, so that take works even while other static objects are being
    // initialised.
    static Pool instance;
    return instance;
}

} // namespace

void* BlockPool::take()
{
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.free.empty()) {
            void* block = p.free.back();
            p.free.pop_back();
            return block;
        }
    }
    void* block = std::malloc(blockSize);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void BlockPool::give(void* block)
{
    if (!block)
        return;
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.free.size() < keptBlocks) {
            p.free.push_back(block);
            return;
        }
    }
    std::free(block);
}
