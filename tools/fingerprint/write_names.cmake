# Writes the names the public headers declare as a list of C string
# literals, one a line, for the fingerprint's coverage check.
#
#   cmake -DHEADERS=<include/zorvane> -DOUT=<file.inc> -P write_names.cmake
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../tests/declared_names.cmake)
zor_declared_names("${HEADERS}" declared)
set(body "/* Generated from the public headers by write_names.cmake. */\n")
foreach(name IN LISTS declared)
  string(APPEND body "\"${name}\",\n")
endforeach()
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
