/*
 * Caches large anonymous memory mappings, so that a block returned by one user can be handed to
 * the next without new system calls. One process-wide Slot tracks handed-out blocks in m_out and
 * returned ones in m_kept, all under one mutex. take picks the smallest kept block that fits or
 * maps a new one, give returns a block, and grow remaps it. Each take or give restarts an idle
 * timer; when the timer runs out with no further activity, every kept block is unmapped.
 */
#include "bridge/LargeBlockCache.h"

#include "bridge/MemoryReleaser.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// At most this many blocks are kept: a cell store has five buffers, so the
// blocks of two or three large pages.
constexpr size_t MostKept = 16;

size_t pageSize()
{
    // The page size is read once and reused on every call.
    static const auto size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

size_t roundToPages(size_t bytes)
{
    const size_t page = pageSize();
    // With 4096-byte pages, 5000 bytes round up to 8192, and 4096 stays 4096.
    return (bytes + page - 1) / page * page;
}

size_t resident(const LargeBlockCache::Block &block)
{
    const size_t page = pageSize();
    // mincore fills one byte per page and sets its low bit for each resident page; a block smaller
    // than a page, or a failing call, counts as 0.
    std::vector<unsigned char> pages(block.size / page);
    if (pages.empty() || mincore(block.data, block.size, pages.data()) != 0)
        return 0;
    return size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }))
        * page;
}

void unmap(LargeBlockCache::Block block)
{
    // A large unmapping holds the process's memory map for as long; handing
    // the pages back a few at a time first keeps other threads going.
    MemoryReleaser::dropPages(block.data, block.size);
    munmap(block.data, block.size);
}

// Never destroyed: blocks are let go until the program's very end.
class Slot
{
public:
    static Slot &instance()
    {
        static Slot *slot = new Slot;
        return *slot;
    }

    LargeBlockCache::Block take(size_t bytes)
    {
        LargeBlockCache::Block taken;
        {
            const std::lock_guard lock(m_mutex);
            auto best = m_kept.end();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
                // Best fit: the smallest kept block at least as large as the request, so 5000
                // bytes takes a kept 8192-byte block over a 16384-byte one. The block keeps its
                // own size, which may exceed the request.
                if (it->size >= bytes && (best == m_kept.end() || it->size < best->size))
                    best = it;
            }
            if (best != m_kept.end()) {
                taken = *best;
                m_kept.erase(best);
                m_out.emplace(taken.data, taken.size);
            }
        }
        // The mutex is released before mmap so the system call does not hold up other threads; a
        // failed mapping throws std::bad_alloc.
        if (!taken.data) {
            taken.size = roundToPages(bytes);
            void *data = mmap(
                nullptr, taken.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (data == MAP_FAILED)
                throw std::bad_alloc();
            taken.data = data;
            const std::lock_guard lock(m_mutex);
            m_out.emplace(taken.data, taken.size);
        }
        touched();
        return taken;
    }

    LargeBlockCache::Block grow(LargeBlockCache::Block block, size_t bytes)
    {
        const size_t size = roundToPages(bytes);
        // The mapping may move, so the old address is invalid afterwards, and m_out is rekeyed to
        // the new one.
        void *data = mremap(block.data, block.size, size, MREMAP_MAYMOVE);
        if (data == MAP_FAILED)
            throw std::bad_alloc();
        const std::lock_guard lock(m_mutex);
        m_out.erase(block.data);
        m_out.emplace(data, size);
        return { data, size };
    }

    void give(LargeBlockCache::Block block)
    {
        std::vector<LargeBlockCache::Block> surplus;
        {
            const std::lock_guard lock(m_mutex);
            m_out.erase(block.data);
            m_kept.push_back(block);
            // Past MostKept, the oldest returned blocks are dropped; they are unmapped through
            // MemoryReleaser after the lock is released.
            while (m_kept.size() > MostKept) {
                surplus.push_back(m_kept.front());
                m_kept.erase(m_kept.begin());
            }
        }
        if (!surplus.empty())
            MemoryReleaser::release([surplus] {
                for (const auto &block : surplus)
                    unmap(block);
            });
        touched();
    }

    size_t residentInUse()
    {
        const std::lock_guard lock(m_mutex);
        size_t bytes = 0;
        for (const auto &[data, size] : m_out)
            bytes += resident({ data, size });
        return bytes;
    }

    size_t residentKept()
    {
        const std::lock_guard lock(m_mutex);
        size_t bytes = 0;
        for (const auto &block : m_kept)
            bytes += resident(block);
        return bytes;
    }

    void setKeptFor(std::chrono::milliseconds keptFor)
    {
        const std::lock_guard lock(m_mutex);
        m_keptFor = keptFor;
    }

private:
    // A take or a give: the kept blocks go once nothing has happened for
    // the while they are kept.
    void touched()
    {
        std::uint64_t generation = 0;
        std::chrono::milliseconds keptFor;
        {
            const std::lock_guard lock(m_mutex);
            // With nothing kept and no timer pending there is nothing to release, so no timer is
            // started.
            if (m_kept.empty() && !m_waiting)
                return;
            // Each call raises the generation, so when the timers fire only the one from the
            // latest take or give still matches, and the earlier ones return without effect.
            generation = ++m_generation;
            keptFor = m_keptFor;
            m_waiting = true;
        }
        MemoryReleaser::releaseAfter(keptFor, [this, generation] { releaseIfIdle(generation); });
    }

    void releaseIfIdle(std::uint64_t generation)
    {
        std::vector<LargeBlockCache::Block> idle;
        {
            const std::lock_guard lock(m_mutex);
            if (generation != m_generation)
                return;
            // Kept blocks are moved out under the lock and unmapped after it is released. Clearing
            // m_waiting makes the next touch start a timer only if something is kept by then.
            idle = std::move(m_kept);
            m_kept.clear();
            m_waiting = false;
        }
        for (const auto &block : idle)
            unmap(block);
    }

    std::mutex m_mutex;
    std::vector<LargeBlockCache::Block> m_kept;
    // Maps the start address of every handed-out block to its size, so residentInUse can measure
    // them and grow and give can drop them.
    std::unordered_map<void *, size_t> m_out;
    std::uint64_t m_generation = 0;
    bool m_waiting = false;
    // The idle time before kept blocks are unmapped; setKeptFor changes it only for timers started
    // afterwards.
    std::chrono::milliseconds m_keptFor { 10000 };
};

} // namespace

LargeBlockCache::Block LargeBlockCache::take(size_t bytes)
{
    return Slot::instance().take(bytes);
}

LargeBlockCache::Block LargeBlockCache::grow(Block block, size_t bytes)
{
    // Asking for no more than the block already has returns the block unchanged.
    if (bytes <= block.size)
        return block;
    return Slot::instance().grow(block, bytes);
}

void LargeBlockCache::dropTail(Block block, size_t used)
{
    // Only whole pages past the used bytes are dropped. For example, in a 16384-byte block with
    // 5000 bytes used, pages from 8192 on are released. The mapping itself stays, and those
    // private anonymous pages read back as zeros.
    const size_t from = roundToPages(used);
    if (from < block.size)
        madvise(static_cast<char *>(block.data) + from, block.size - from, MADV_DONTNEED);
}

void LargeBlockCache::give(Block block)
{
    // A block with null data, such as a default-constructed one, is ignored.
    if (block.data)
        Slot::instance().give(block);
}

size_t LargeBlockCache::residentInUse()
{
    return Slot::instance().residentInUse();
}

size_t LargeBlockCache::residentKept()
{
    return Slot::instance().residentKept();
}

void LargeBlockCache::setKeptFor(std::chrono::milliseconds keptFor)
{
    Slot::instance().setKeptFor(keptFor);
}
