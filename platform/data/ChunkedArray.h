/*
 * Keeps elements in blocks taken from BlockPool, so an element's address stays the same while the
 * array grows. The element count alone decides where the next one goes.
 */
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "BlockPool.h"

// An append-only array kept in pooled fixed-size blocks: growing never copies what is stored,
// and the blocks of a dropped array serve the next one.
template <typename T>
class ChunkedArray
{
    // A power of two divides the 32768 bytes of a block without remainder: 16-byte elements give
    // exactly 2048 to a block.
    static_assert((sizeof(T) & (sizeof(T) - 1)) == 0 && sizeof(T) <= BlockPool::blockSize,
                  "element size must be a power of two");

public:
    static constexpr std::size_t chunkSize = BlockPool::blockSize / sizeof(T);

    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;
    ChunkedArray(ChunkedArray&& other) noexcept { swap(other); }
    ChunkedArray& operator=(ChunkedArray&& other) noexcept
    {
        clear();
        swap(other);
        return *this;
    }
    ~ChunkedArray() { clear(); }

    void push_back(const T& value)
    {
        // With 2048 to a block, index 2048 gets slot 0 and a new block, and index 2049 gets slot 1
        // of it.
        const std::size_t slot = m_size % chunkSize;
        if (slot == 0)
            m_chunks.push_back(static_cast<T*>(BlockPool::take()));
        new (m_chunks.back() + slot) T(value);
        ++m_size;
    }
    const T& operator[](std::size_t i) const { return m_chunks[i / chunkSize][i % chunkSize]; }
    std::size_t size() const { return m_size; }

    void clear()
    {
        // Destructors run first, while m_size and the blocks still tell where the elements are.
        for (std::size_t i = 0; i < m_size; ++i)
            m_chunks[i / chunkSize][i % chunkSize].~T();
        for (T* chunk : m_chunks)
            BlockPool::give(chunk);
        m_chunks.clear();
        m_size = 0;
    }

private:
    void swap(ChunkedArray& other) noexcept
    {
        std::swap(m_chunks, other.m_chunks);
        std::swap(m_size, other.m_size);
    }

    std::vector<T*> m_chunks;
    std::size_t m_size = 0;
};
