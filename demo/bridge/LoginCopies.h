#pragma once

#include "demo/bridge/DemoBridge.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

// The copies of a service's demo catalogue that its logins work on, by
// application token: each made at its login's first call, at most `kept`
// at once. When one more is needed, the copy used least recently is
// dropped and its login's session ended, so that a later call of that
// login is told to log in again rather than finding the catalogue as it
// started in place of its own changes. The copy a call asks for is bound
// to that call (Copy::bindToCall(): its statements keep to the call's
// bound, its memory to its own). Runs on the demo bridge's thread.
template <typename Copy> class LoginCopies
{
public:
    // Enough for the logins of a few users at once: the app logs in anew
    // each time a server is opened, and leaves the earlier login behind.
    static constexpr int DefaultKept = 16;

    using Make = std::function<std::unique_ptr<Copy>(QString *error)>;

    explicit LoginCopies(DemoBridge &bridge, int kept = DefaultKept)
        : m_bridge(bridge)
        , m_kept(kept)
    {
    }

    // The token's copy, made by `make` when it has none; nullptr and
    // *error when it cannot be made.
    Copy *of(const QString &token, const Make &make, QString *error)
    {
        const auto found = m_copies.find(token);
        if (found != m_copies.end()) {
            found->second.lastUse = ++m_clock;
            found->second.copy->bindToCall();
            return found->second.copy.get();
        }
        while (int(m_copies.size()) >= m_kept) {
            auto oldest = m_copies.begin();
            for (auto it = m_copies.begin(); it != m_copies.end(); ++it) {
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            }
            m_bridge.endSession(oldest->first);
            m_copies.erase(oldest);
        }
        std::unique_ptr<Copy> copy = make(error);
        if (!copy)
            return nullptr;
        Copy *made = copy.get();
        m_copies.emplace(token, Entry { std::move(copy), ++m_clock });
        made->bindToCall();
        return made;
    }

    int size() const { return int(m_copies.size()); }

private:
    struct Entry
    {
        std::unique_ptr<Copy> copy;
        quint64 lastUse = 0;
    };

    DemoBridge &m_bridge;
    int m_kept;
    std::map<QString, Entry> m_copies;
    quint64 m_clock = 0;
};
