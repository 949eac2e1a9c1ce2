#pragma once

#include <QString>
#include <QtGlobal>

// What SQLite allocates for one login's copies of a demo catalogue, counted
// and bounded: their databases' pages (main, attached and temporary ones),
// the sorts and temporary tables of their statements, the values these
// make. SQLite's memory goes through a count of the demo's own, set up
// before anything in the process uses SQLite (its allocator can be set only
// then); what SQLite allocates on a thread while a Charge lives there counts
// against that Charge's SqliteMemory, and an allocation that would take it
// past its bound fails as SQLite's out of memory (SQLITE_NOMEM), which its
// statements end with. So do the allocations of a charged thread once its
// call is stopped (CallBound): a function that builds its value in one call
// ends with its call's bound rather than after it.
//
// What is freed is given back to the count wherever it is freed, so that a
// copy's memory is the sum of what its connections hold. Any thread.
class SqliteMemory
{
public:
    // Well above a demo catalogue (a few megabytes), well below what would
    // hold the bridge up with a few logins at once.
    static constexpr qint64 DefaultBytes = qint64(256) << 20;

    explicit SqliteMemory(qint64 bound = DefaultBytes);
    ~SqliteMemory();
    SqliteMemory(const SqliteMemory &) = delete;
    SqliteMemory &operator=(const SqliteMemory &) = delete;

    qint64 bound() const;
    qint64 used() const;
    // Gives what the C library keeps of the memory freed here since the last
    // time back to the system, when that is much (a dropped table, a large
    // sort that ended): the bridge shrinks back with the copy. Also done
    // when the count goes.
    void giveBackFreed();

    // Whether SQLite's allocations are counted: false when SQLite was in use
    // before the count could be set up (nothing is bounded then).
    static bool isCounting();
    // "The statement was stopped: it would take this login's copy of the
    // catalogue past the demo's memory limit of 256 MB ..."
    static QString boundMessage(qint64 bound);
    // The bound of what this thread's allocations count against now;
    // DefaultBytes when nothing is charged.
    static qint64 chargedBound();

    // SQLite's blocks each name the account they count against.
    struct Account;

    // While it lives, what SQLite allocates on this thread counts against
    // `memory` (the innermost Charge of the thread wins). Lives on the stack
    // of the thread it charges, or with something ended on that thread.
    class Charge
    {
    public:
        explicit Charge(const SqliteMemory &memory);
        ~Charge();
        Charge(const Charge &) = delete;
        Charge &operator=(const Charge &) = delete;

    private:
        Account *m_account;
        Account *m_outer;
    };

    // While it lives, nothing that SQLite allocates on this thread counts
    // (what stays with a connection of the process's own, not a login's).
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        Account *m_outer;
    };

private:
    Account *m_account;
};
