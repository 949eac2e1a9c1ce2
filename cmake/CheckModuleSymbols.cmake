# cmake -DPROGRAM=<program> -DMODULE=<module> -P CheckModuleSymbols.cmake
# Fails when the module needs a symbol that neither the program (which
# exports its own for the module) nor a library the module links defines:
# the program could not load it.
find_program(NM nm REQUIRED)
find_program(LDD ldd REQUIRED)

function(dynamic_symbols file kind out)
    execute_process(COMMAND ${NM} -D ${kind} ${file}
        OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "nm could not read ${file}")
    endif()
    string(REGEX MATCHALL "[^ \n]+\n" lines "${listing}")
    set(names)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" name)
        string(REGEX REPLACE "@.*" "" name "${name}")
        list(APPEND names ${name})
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

dynamic_symbols(${MODULE} --undefined-only needed)
dynamic_symbols(${PROGRAM} --defined-only defined)
execute_process(COMMAND ${LDD} ${MODULE} OUTPUT_VARIABLE libraries)
string(REGEX MATCHALL "=> (/[^ ]+)" paths "${libraries}")
foreach(path IN LISTS paths)
    string(REPLACE "=> " "" path "${path}")
    dynamic_symbols(${path} --defined-only more)
    list(APPEND defined ${more})
endforeach()

list(REMOVE_DUPLICATES needed)
list(REMOVE_ITEM needed ${defined})
list(FILTER needed EXCLUDE REGEX "^(_ITM_|__gmon_start__|_Jv_|__cxa_finalize)")
if(needed)
    list(JOIN needed "\n  " missing)
    message(FATAL_ERROR "${MODULE} needs what ${PROGRAM} does not define:\n  ${missing}")
endif()
message(STATUS "Every symbol that ${MODULE} needs is defined")
