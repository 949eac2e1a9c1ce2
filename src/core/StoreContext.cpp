/*
 * Holds one process-wide lookup function; current() calls it and gives nullptr until
 * setCurrentLookup() installs one.
 */
#include "core/StoreContext.h"

namespace {
std::function<StoreContext *()> &lookup()
{
    static std::function<StoreContext *()> function;
    return function;
}
} // namespace

StoreContext *StoreContext::current()
{
    return lookup() ? lookup()() : nullptr;
}

void StoreContext::setCurrentLookup(std::function<StoreContext *()> function)
{
    lookup() = std::move(function);
}
