#pragma once

#include "demo/bridge/DemoBridge.h"

#include <QString>

#include <map>

// The logins of a service whose calls go to a real database server (MariaDB,
// PostgreSQL), by application token, with the connections each holds there:
// at most `kept` open at once over all of them. A connection holds what the
// server keeps for its login (an open transaction, temporary tables,
// settings), so none is ever closed and opened again behind its login's
// back, where a COMMIT would find nothing to commit and be answered as a
// success. When one more is needed, another login is ended whole: the least
// recently used one, one inside no transaction before one inside a
// transaction; its connections are closed and its session ended, so that
// its next call is told to log in again, as is the login of a catalogue
// copy that LoginCopies gave up. A login whose connection the server ended
// (KILL CONNECTION, a time-out, pg_terminate_backend) is ended the same way
// (end()).
//
// Login is the service's record of one login, kept by value; it answers
//     int connections() const      how many of its connections are open
//     bool inTransaction() const   whether one of them is inside a transaction
//     void close()                 closes them all
// and is closed when it is ended or this goes. Runs on the demo bridge's
// thread.
template <typename Login> class ServerLogins
{
public:
    ServerLogins(DemoBridge &bridge, int kept)
        : m_bridge(bridge)
        , m_kept(kept)
    {
    }

    ~ServerLogins()
    {
        for (auto &[token, entry] : m_logins)
            entry.login.close();
    }

    ServerLogins(const ServerLogins &) = delete;
    ServerLogins &operator=(const ServerLogins &) = delete;

    // The token's login, now the most recently used; nullptr when it has
    // none.
    Login *find(const QString &token)
    {
        const auto found = m_logins.find(token);
        if (found == m_logins.end())
            return nullptr;
        found->second.lastUse = ++m_clock;
        return &found->second.login;
    }

    // Keeps `login`, whose session `token` names, as the most recently used.
    Login &add(const QString &token, Login login)
    {
        auto [entry, added] = m_logins.insert_or_assign(token, Entry { std::move(login), 0 });
        entry->second.lastUse = ++m_clock;
        return entry->second.login;
    }

    // Makes room for one more connection of `asking`'s (nullptr: of a
    // login not kept yet), opened but not counted yet, by ending other
    // logins while `kept` or more connections are open. Call it once the
    // connection stands and the login is accepted whole, so that one
    // refused at any check ends no other. The login asking is never ended:
    // with no other left to end, it goes past `kept`.
    void makeRoom(const Login *asking)
    {
        for (;;) {
            int open = 0;
            auto chosen = m_logins.end();
            bool chosenInTransaction = false;
            for (auto it = m_logins.begin(); it != m_logins.end(); ++it) {
                const int connections = it->second.login.connections();
                open += connections;
                if (connections == 0 || &it->second.login == asking)
                    continue;
                const bool inTransaction = it->second.login.inTransaction();
                if (chosen == m_logins.end() || inTransaction < chosenInTransaction
                    || (inTransaction == chosenInTransaction
                        && it->second.lastUse < chosen->second.lastUse)) {
                    chosen = it;
                    chosenInTransaction = inTransaction;
                }
            }
            if (open < m_kept || chosen == m_logins.end())
                return;
            end(chosen->first);
        }
    }

    // Ends the token's login: its connections are closed and its session
    // ended, so that its next call is told to log in again.
    void end(const QString &token)
    {
        // `token` may be the key of the entry that goes.
        const QString ending = token;
        const auto found = m_logins.find(ending);
        if (found != m_logins.end()) {
            found->second.login.close();
            m_logins.erase(found);
        }
        m_bridge.endSession(ending);
    }

    int size() const { return int(m_logins.size()); }

private:
    struct Entry
    {
        Login login;
        quint64 lastUse = 0;
    };

    DemoBridge &m_bridge;
    int m_kept;
    std::map<QString, Entry> m_logins;
    quint64 m_clock = 0;
};
