# OSTRADA_SANITIZE builds everything with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer: `make sanitize` and CI use it in a
# Debug build of its own. Any finding ends the program with an error, so a test
# that meets one fails. Built with clang, the same build also makes the
# libFuzzer targets of tests/fuzz (OSTRADA_FUZZ).
option(OSTRADA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(OSTRADA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

include(CMakeDependentOption)
cmake_dependent_option(OSTRADA_FUZZ "Build the libFuzzer targets in tests/fuzz" ON
    "OSTRADA_SANITIZE;CMAKE_CXX_COMPILER_ID STREQUAL Clang" OFF)

# What the sanitizers are told at run time, for every test of that build.
set(OSTRADA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    # Leaks inside Qt's libraries themselves (tests/lsan.supp says which).
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")

# The targets whose code gives the fuzz targets coverage feedback
# (tests/fuzz). Clang takes a precompiled header only into code built with
# the same sanitizers, so these make their own (ostrada_precompiled_header).
set(OSTRADA_FUZZ_COVERAGE ostrada_platform ostrada_utilities ostrada_bridge ostrada_screens
    ostrada_files ostrada_reports ostrada_demo)
