# Checks that the shared library binds its calls to its own routines at link
# time: no dynamic relocation of the library names a function the library
# itself defines and exports. Such a relocation (a procedure linkage table
# slot, or a global offset table entry for an address taken inside the
# library) is what lets a caller's function of the same name take the
# routine's place. Relocations against the library's exported data objects
# (the generator states) are expected and allowed.
#
#   cmake -DLIB=<libzorvane.so> -DNM=<nm> -DREADELF=<readelf> -P check_own_bindings.cmake
cmake_policy(VERSION 3.20)

execute_process(COMMAND ${NM} -D --defined-only ${LIB}
  OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" syms "${syms}")
set(functions)
foreach(line IN LISTS syms)
  if(line MATCHES "^[0-9a-fA-F]+ [Tt] ([A-Za-z_][A-Za-z0-9_]*)$")
    list(APPEND functions ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH functions nfunctions)
if(nfunctions EQUAL 0)
  message(FATAL_ERROR "no exported functions found in ${LIB}")
endif()

execute_process(COMMAND ${READELF} --relocs --wide ${LIB}
  OUTPUT_VARIABLE relocs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIB}")
endif()
string(REPLACE "\n" ";" relocs "${relocs}")
set(bound_late)
foreach(line IN LISTS relocs)
  # offset, info, type, symbol value, symbol name (with its version) + addend
  if(line MATCHES "^[0-9a-f]+ +[0-9a-f]+ +R_[A-Z0-9_]+ +[0-9a-f]+ +([A-Za-z_][A-Za-z0-9_]*)")
    set(sym ${CMAKE_MATCH_1})
    if(sym IN_LIST functions AND NOT sym IN_LIST bound_late)
      list(APPEND bound_late ${sym})
    endif()
  endif()
endforeach()

if(bound_late)
  list(LENGTH bound_late n)
  list(SUBLIST bound_late 0 20 shown)
  message(FATAL_ERROR "${n} of the library's own routines are reached through dynamic relocations, "
          "so a caller's function of the same name would take their place: ${shown}")
endif()
message(STATUS "${nfunctions} exported routines, none reached through a dynamic relocation")
