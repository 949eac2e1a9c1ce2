#pragma once

#include <functional>

class Error;

// The object store as the application delegate sees it: changes that can be
// saved in one go or dropped. The store's own context implements it; start-up
// names the context in use through setCurrentLookup(). Main thread only.
class StoreContext
{
public:
    virtual ~StoreContext() = default;

    virtual bool hasChanges() const = 0;
    // Writes every pending change in one transaction; on failure nothing is
    // written, the changes stay pending and *error says why.
    virtual bool saveChanges(Error *error) = 0;
    virtual void rollbackChanges() = 0;

    // The context in use; nullptr when no store has been opened.
    static StoreContext *current();
    static void setCurrentLookup(std::function<StoreContext *()> lookup);
};
