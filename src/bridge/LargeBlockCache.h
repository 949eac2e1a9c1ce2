#pragma once

#include <chrono>
#include <cstddef>

// Blocks of a megabyte and more for the cell store's buffers, mapped from
// the system and, once let go, kept for a while (ten seconds after the last
// block was taken or let go) so that the next large page is written into
// pages already in use. Every fresh page costs a fault when it is first
// written, and writing a page of 100,000 rows into fresh memory takes
// several times as long as writing it into warm memory; paging through a
// large result lets go of one page's blocks and takes the same sizes again
// for the next. Idle blocks, and those beyond the few that are kept, go back
// to the system on the MemoryReleaser's thread, their pages a few megabytes
// at a time.
//
// Class methods; any thread.
class LargeBlockCache
{
public:
    LargeBlockCache() = delete;

    // Smaller blocks are better left to malloc.
    static constexpr size_t Threshold = 1024 * 1024;

    struct Block
    {
        void *data = nullptr;
        size_t size = 0;
    };

    // A block of at least `bytes`: a kept one where one is large enough (the
    // smallest such), else a fresh one. What an earlier holder wrote may
    // still be in it. Throws std::bad_alloc when the system has no room.
    static Block take(size_t bytes);
    // A block of at least `bytes` that holds what `block` holds; `block` is
    // spent. Its pages move by remapping, not copying.
    static Block grow(Block block, size_t bytes);
    // Hands the pages after the first `used` bytes back to the system; the
    // block keeps its size, and those pages read as zeros when next touched.
    static void dropTail(Block block, size_t used);
    // Lets go of a block: it is kept for the next taker.
    static void give(Block block);

    // The resident bytes of the blocks taken and not yet let go, and of the
    // blocks kept (for measuring memory).
    static size_t residentInUse();
    static size_t residentKept();
    // How long blocks are kept after the last take or give (ten seconds).
    static void setKeptFor(std::chrono::milliseconds keptFor);
};
