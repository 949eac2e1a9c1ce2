#include "support/Waits.h"

#include "support/AddressSanitizer.h"

int testTimeout()
{
#ifdef OSTRADA_ADDRESS_SANITIZER
    constexpr int scale = 3;
#else
    constexpr int scale = 1;
#endif
    return 60000 * scale;
}
