# Writes the reference manual's table of routines: for every routine the
# public headers declare, its code and the first sentence of its
# documentation comment, chapter by chapter.
#
#   cmake -DHEADERS=<include/zorvane> -DOUT=<routines.md> -P routine_table.cmake
cmake_policy(VERSION 3.20)
file(GLOB headers ${HEADERS}/*.h)
list(SORT headers)
set(md "# Routines by chapter {#routines}\n\nEvery routine of the library with the first sentence of its documentation. Follow the header's link for the whole description.\n")
foreach(h IN LISTS headers)
  get_filename_component(base ${h} NAME)
  file(READ ${h} text)
  string(REGEX MATCHALL "/\\*\\*([^*]|\\*+[^*/])*\\*+/[ \t\r\n]*ZOR_API[^(;]*[(]" decls "${text}")
  if(NOT decls)
    continue()
  endif()
  # The chapter's title: the first line of the file comment.
  string(REGEX MATCH "@file[ \t\r\n*]*([^\n]*)" _ "${text}")
  string(REGEX REPLACE "[ \t]*\\*/.*" "" title "${CMAKE_MATCH_1}")
  string(APPEND md "\n## ${base}: ${title}\n\n| Routine | Purpose |\n| --- | --- |\n")
  foreach(d IN LISTS decls)
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*[(]$" _ "${d}")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^/\\*\\*(([^*]|\\*+[^*/])*)\\*+/" _ "${d}")
    set(body "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "\n[ \t]*\\*+" " " body "${body}")
    string(REGEX REPLACE "[ \t\r\n]+" " " body "${body}")
    string(STRIP "${body}" body)
    # The first sentence: up to the first full stop followed by a blank.
    string(REGEX MATCH "^(([^.]|\\.[^ ])*\\.)( |$)" _ "${body}")
    if(CMAKE_MATCH_1)
      set(body "${CMAKE_MATCH_1}")
    endif()
    string(REPLACE "|" "\\|" body "${body}")
    string(APPEND md "| ${name} | ${body} |\n")
  endforeach()
endforeach()
file(WRITE ${OUT}.tmp "${md}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
