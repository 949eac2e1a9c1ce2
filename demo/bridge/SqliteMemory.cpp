#include "demo/bridge/SqliteMemory.h"

#include "demo/bridge/CallBound.h"

#include <sqlite3.h>

#include <atomic>
#include <malloc.h>

struct SqliteMemory::Account
{
    explicit Account(qint64 bound)
        : bound(bound)
    {
    }

    // Counts `bytes` more; false, and nothing counted, past the bound.
    bool take(qint64 bytes)
    {
        const qint64 now = used.fetch_add(bytes) + bytes;
        if (now > bound) {
            used.fetch_sub(bytes);
            return false;
        }
        for (qint64 seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) { }
        return true;
    }

    void give(qint64 bytes) { used.fetch_sub(bytes); }

    void hold() { holds.fetch_add(1); }
    void release()
    {
        if (holds.fetch_sub(1) == 1)
            delete this;
    }

    const qint64 bound;
    std::atomic<qint64> used { 0 };
    // The most used since the memory freed was last given back.
    std::atomic<qint64> peak { 0 };
    // The SqliteMemory and each block counted here: the account outlives
    // the last of them, wherever that is freed.
    std::atomic<qint64> holds { 1 };
};

namespace {

using Account = SqliteMemory::Account;

thread_local Account *charged = nullptr;

// Before each block SQLite is given: the account it counts against (none
// for a block allocated where nothing is charged) and the size it asked
// for. Sixteen bytes, so that the block keeps the alignment of the block
// under it.
struct Header
{
    Account *account;
    qint64 size;
};
static_assert(sizeof(Header) == 16);

sqlite3_mem_methods underlying {};

Header *headerOf(void *block)
{
    return static_cast<Header *>(block) - 1;
}

// What the account of this thread may take now: nothing once the call it
// works for is stopped.
Account *chargeable(bool *refused)
{
    Account *account = charged;
    *refused = account && CallBound::stopped();
    return account;
}

void *countedMalloc(int size)
{
    bool refused = false;
    Account *account = chargeable(&refused);
    if (refused || (account && !account->take(size)))
        return nullptr;
    void *block = underlying.xMalloc(size + int(sizeof(Header)));
    if (!block) {
        if (account)
            account->give(size);
        return nullptr;
    }
    auto *header = static_cast<Header *>(block);
    header->account = account;
    header->size = size;
    if (account)
        account->hold();
    return header + 1;
}

void countedFree(void *block)
{
    Header *header = headerOf(block);
    Account *account = header->account;
    const qint64 size = header->size;
    underlying.xFree(header);
    if (account) {
        account->give(size);
        account->release();
    }
}

void *countedRealloc(void *block, int size)
{
    Header *header = headerOf(block);
    Account *account = header->account;
    const qint64 more = qint64(size) - header->size;
    if (account && more > 0) {
        if (CallBound::stopped() && charged)
            return nullptr;
        if (!account->take(more))
            return nullptr;
    }
    void *moved = underlying.xRealloc(header, size + int(sizeof(Header)));
    if (!moved) {
        if (account && more > 0)
            account->give(more);
        return nullptr;
    }
    header = static_cast<Header *>(moved);
    header->size = size;
    if (account && more < 0)
        account->give(-more);
    return header + 1;
}

// The size SQLite asked for (rounded as countedRoundup() rounds it).
int countedSize(void *block)
{
    return int(headerOf(block)->size);
}

// Blocks of a megabyte and more are rounded up to an eighth of their size
// at most: a value that SQLite grows a few bytes at a time past half the
// longest value (SQLite then grows it by what it needs, no longer by
// doubling) keeps its block for many of them, which SQLite takes for the
// same size (it moves nothing for a block whose rounded size it already
// has) rather than moving tens of megabytes each time.
int countedRoundup(int size)
{
    constexpr int Large = 1 << 20;
    if (size < Large)
        return underlying.xRoundup(size + int(sizeof(Header))) - int(sizeof(Header));
    int granule = Large >> 3;
    while (granule < size >> 3)
        granule <<= 1;
    const qint64 rounded = (qint64(size) + granule - 1) / granule * granule;
    return int(qMin<qint64>(rounded, 0x7fffff00));
}

int countedInit(void *)
{
    return underlying.xInit(underlying.pAppData);
}

void countedShutdown(void *)
{
    underlying.xShutdown(underlying.pAppData);
}

// SQLite takes an allocator only before its first use in the process: this
// runs as the program starts, before any code of the program uses SQLite.
bool setUpCount()
{
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &underlying) != SQLITE_OK || !underlying.xMalloc)
        return false;
    static const sqlite3_mem_methods counted { countedMalloc, countedFree, countedRealloc,
        countedSize, countedRoundup, countedInit, countedShutdown, nullptr };
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}

const bool counting = setUpCount();

// What the C library keeps of freed memory for later is given back to the
// system once this much was freed.
constexpr qint64 GiveBackBytes = qint64(16) << 20;

} // namespace

SqliteMemory::SqliteMemory(qint64 bound)
    : m_account(new Account(bound))
{
}

SqliteMemory::~SqliteMemory()
{
    giveBackFreed();
    m_account->release();
}

qint64 SqliteMemory::bound() const
{
    return m_account->bound;
}

qint64 SqliteMemory::used() const
{
    return m_account->used;
}

void SqliteMemory::giveBackFreed()
{
    const qint64 used = m_account->used;
    if (m_account->peak.exchange(used) - used >= GiveBackBytes)
        malloc_trim(0);
}

bool SqliteMemory::isCounting()
{
    return counting;
}

qint64 SqliteMemory::chargedBound()
{
    return charged ? charged->bound : DefaultBytes;
}

QString SqliteMemory::boundMessage(qint64 bound)
{
    return QStringLiteral("The statement was stopped: it would take this login's copy of the "
                          "catalogue past the demo's memory limit of %1 MB for one login. Drop "
                          "what the login made, or log in again for a fresh copy.")
        .arg(bound >> 20);
}

SqliteMemory::Charge::Charge(const SqliteMemory &memory)
    : m_account(memory.m_account)
    , m_outer(charged)
{
    m_account->hold();
    charged = m_account;
}

SqliteMemory::Charge::~Charge()
{
    charged = m_outer;
    m_account->release();
}

SqliteMemory::Pause::Pause()
    : m_outer(charged)
{
    charged = nullptr;
}

SqliteMemory::Pause::~Pause()
{
    charged = m_outer;
}
