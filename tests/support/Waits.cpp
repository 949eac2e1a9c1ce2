#include "support/Waits.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRADA_SANITIZED_WAITS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OSTRADA_SANITIZED_WAITS 1
#endif

int testTimeout()
{
#ifdef OSTRADA_SANITIZED_WAITS
    constexpr int scale = 3;
#else
    constexpr int scale = 1;
#endif
    return 60000 * scale;
}
