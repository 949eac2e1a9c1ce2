#pragma once

#include "platform/Exception.h"
#include "utilities/MessageHelper.h"

#include <exception>
#include <functional>
#include <type_traits>

// Runs one user-interface entry point (a slot, an event handler, the
// completion of a call) so that no exception ever leaves it: whatever is
// thrown is shown with MessageHelper::ShowException and the entry point
// returns normally. Qt cannot carry an exception through its event loop, so
// every entry point of the screens, forms and presenters goes through here.
//
//   connect(button, &QPushButton::clicked, this, [this] { guarded([&] { save(); }); });
//
// guarded() answers true when the body ran to its end. guardedValue() gives
// the body's result, or `fallback` when it threw.
template<class F>
bool guarded(F &&body) noexcept
{
    try {
        std::invoke(std::forward<F>(body));
        return true;
    } catch (const Exception &exception) {
        try {
            MessageHelper::ShowException(exception);
        } catch (...) {
        }
    } catch (const std::exception &exception) {
        try {
            MessageHelper::ShowException(exception);
        } catch (...) {
        }
    } catch (...) {
        try {
            MessageHelper::ShowException(std::current_exception());
        } catch (...) {
        }
    }
    return false;
}

template<class R, class F>
R guardedValue(R fallback, F &&body) noexcept(std::is_nothrow_move_constructible_v<R>)
{
    R result = std::move(fallback);
    guarded([&] { result = std::invoke(std::forward<F>(body)); });
    return result;
}
