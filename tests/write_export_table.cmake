# Writes a C program that takes the address of every routine and data object
# the public headers declare and calls none of them; linked against the shared
# library, it fails to link when a declared name is not exported.
#
#   cmake -DHEADERS=<include/zorvane> -DOUT=<file.c> -P write_export_table.cmake
cmake_policy(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/declared_names.cmake)
zor_declared_names("${HEADERS}" declared)
set(body "/* Generated from the public headers by write_export_table.cmake. */\n#include <stdio.h>\n\n#include \"zorvane.h\"\n\nstatic const void *const exported[] = {\n")
list(LENGTH declared count)
foreach(name IN LISTS declared)
  string(APPEND body "    (const void *)&${name},\n")
endforeach()
string(APPEND body "};\n\nint main(void) {\n    size_t i;\n    for (i = 0; i < sizeof exported / sizeof exported[0]; ++i)\n        if (exported[i] == NULL) return 1;\n    printf(\"%u declared names resolved in the shared library\\n\", (unsigned)(sizeof exported / sizeof exported[0]));\n    return 0;\n}\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
