#pragma once

// OSTRADA_ADDRESS_SANITIZER is defined in a build under AddressSanitizer
// (clang's and gcc's ways of telling), for the few checks that cannot hold
// there: figures of memory, whose freed blocks it keeps in quarantine, and
// limits of address space, which its shadow memory takes.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRADA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OSTRADA_ADDRESS_SANITIZER 1
#endif
