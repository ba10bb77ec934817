# Compares the dynamic symbols the shared library defines with the routines
# and data objects the public headers declare (every ZOR_API declaration in
# include/zorvane/*.h). Fails when a declared name is not exported (a routine
# users would not have) and when anything is exported that no header declares,
# apart from the names every shared object carries, the comparison functions
# and the generator state objects.
#
#   cmake -DLIB=<libzorvane.so> -DNM=<nm> -DHEADERS=<include/zorvane> -P check_exports.cmake
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/declared_names.cmake)
zor_declared_names("${HEADERS}" declared)

execute_process(COMMAND ${NM} -D --defined-only ${LIB}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(exported)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" sym "${line}")
  # Names every shared object carries, and the reserved names tools add
  # (the sanitizer build marks each exported data object with one).
  if(sym MATCHES "^(_init|_fini|_edata|_end)$" OR sym MATCHES "^__")
    continue()
  endif()
  list(APPEND exported ${sym})
endforeach()

set(missing)
foreach(name IN LISTS declared)
  if(NOT name IN_LIST exported)
    list(APPEND missing ${name})
  endif()
endforeach()
set(unexpected)
foreach(sym IN LISTS exported)
  if(sym IN_LIST declared OR sym MATCHES "^(compare|compare_d02gbc|ag05ca|bg05ca|cg05ca|dg05ca)$")
    continue()
  endif()
  list(APPEND unexpected ${sym})
endforeach()
# Six routines report under codes of their own but serve only other routines
# of the library: never exported, never declared.
foreach(sym IN LISTS exported declared)
  if(sym MATCHES "^(f02swc|f02sxc|f01qjc|f01qkc|f01rjc|f01rkc)$")
    list(APPEND unexpected ${sym})
  endif()
endforeach()

if(missing)
  message(FATAL_ERROR "declared in the headers but not exported: ${missing}")
endif()
if(unexpected)
  list(REMOVE_DUPLICATES unexpected)
  message(FATAL_ERROR "exported or declared but not allowed: ${unexpected}")
endif()
list(LENGTH declared count)
if(count LESS 1)
  message(FATAL_ERROR "no declaration found in ${HEADERS}")
endif()
message(STATUS "${count} declared names, every one exported, nothing else")
