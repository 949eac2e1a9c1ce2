# The UI-text translations: every resources/translations/ostrada_<lang>.ts is
# compiled to a .qm and embedded in ostrada_core under ":/i18n", where
# TranslationLoader finds it.
#
# lupdate writes the .ts files from the texts in src/ (every
# QCoreApplication::translate and tr call): build the target
# `update_translations` after adding or changing a text. The files carry no
# line numbers, and texts that left the code leave the files.
file(GLOB OSTRADA_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.ts)
file(GLOB_RECURSE OSTRADA_TEXT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(OSTRADA_LUPDATE_OPTIONS -no-obsolete -locations none -extensions cpp,h)
qt_add_translations(ostrada_corelib
    TS_FILES ${OSTRADA_TS_FILES}
    SOURCES ${OSTRADA_TEXT_SOURCES}
    INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/src
    RESOURCE_PREFIX /i18n
    LUPDATE_OPTIONS ${OSTRADA_LUPDATE_OPTIONS}
    LRELEASE_OPTIONS -silent)

# A small translation the tests install to see a text replaced; built next to
# the tests, never embedded in the product.
set(OSTRADA_TEST_QM ${CMAKE_BINARY_DIR}/test-translations/ostrada_test.qm)
add_custom_command(OUTPUT ${OSTRADA_TEST_QM}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/test-translations
    COMMAND Qt6::lrelease -silent ${CMAKE_SOURCE_DIR}/tests/core/data/ostrada_test.ts
            -qm ${OSTRADA_TEST_QM}
    DEPENDS Qt6::lrelease ${CMAKE_SOURCE_DIR}/tests/core/data/ostrada_test.ts
    VERBATIM)
add_custom_target(ostrada_test_translations DEPENDS ${OSTRADA_TEST_QM})
add_dependencies(ostrada_corelib ostrada_test_translations)
