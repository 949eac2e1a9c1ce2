# ostrada_folder(NAME DIR dir [EXCLUDE file...] LINK lib... [PRIVATE_LINK lib...])
# One build target per source folder. Its headers are reachable only through
# its own include root, a folder in the build tree that holds one link named
# after the folder's path under src/ ("core" for src/core, "modules/database/
# mysql" for src/modules/database/mysql). Code includes "core/Preferences.h";
# a target that does not link the folder's target cannot find its headers, so
# an include against the layering does not build.
function(ostrada_folder name)
    cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;LINK;PRIVATE_LINK" ${ARGN})
    set(dir ${CMAKE_SOURCE_DIR}/src/${ARG_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${dir}/${excluded})
    endforeach()
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    get_filename_component(parent ${root}/${ARG_DIR} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${ARG_DIR})
        file(CREATE_LINK ${dir} ${root}/${ARG_DIR} SYMBOLIC)
    endif()
    set(has_cpp FALSE)
    foreach(s IN LISTS sources)
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${ARG_LINK})
        if(ARG_PRIVATE_LINK)
            target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
        endif()
        target_include_directories(${name} PUBLIC ${root})
        ostrada_precompiled_header(${name})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
        target_include_directories(${name} INTERFACE ${root})
    endif()
endfunction()

# ostrada_subsystem(NAME FOLDERS target...)
# A subsystem is the folder targets it is made of, linked in their order.
function(ostrada_subsystem name)
    cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_FOLDERS})
endfunction()

# ostrada_precompiled_header(TARGET)
# Every folder target uses one precompiled header (cmake/OstradaPch.h), made
# once by the first of them (the lowest folder, which every other one links):
# made per target, it cost a compile of the Qt headers per folder. A header
# the compiler finds unusable for a target is a warning (-Winvalid-pch).
function(ostrada_precompiled_header target)
    get_property(first GLOBAL PROPERTY OSTRADA_PCH_TARGET)
    if(OSTRADA_FUZZ AND target IN_LIST OSTRADA_FUZZ_COVERAGE)
        # Built with other sanitizer options (cmake/Sanitizers.cmake).
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/OstradaPch.h)
    elseif(first)
        target_precompile_headers(${target} REUSE_FROM ${first})
    else()
        set_property(GLOBAL PROPERTY OSTRADA_PCH_TARGET ${target})
        target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/OstradaPch.h)
    endif()
endfunction()
