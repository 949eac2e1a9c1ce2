#pragma once

#include <QtTest>

#include <utility>

// Every wait of the tests (QTRY_VERIFY, QTRY_COMPARE, waitUntil and the
// waits on child processes) gives up after the same time, long enough for a
// loaded two-core machine and three times as long in the sanitized build,
// whose code runs several times slower. A wait that is met returns at once,
// so only a failing test ever waits this long.
int testTimeout();

// QTest::qWaitFor with the tests' own time-out.
template<typename Predicate>
[[nodiscard]] bool waitUntil(Predicate &&predicate)
{
    return QTest::qWaitFor(std::forward<Predicate>(predicate), testTimeout());
}

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, testTimeout())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, testTimeout())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, testTimeout())
