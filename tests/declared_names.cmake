# zor_declared_names(<header folder> <out var>): the names the public headers
# declare. Declarations start a line. A function declaration names the routine
# just before its argument list; it is counted whether or not it carries
# ZOR_API, so a routine whose export marker was lost is still expected. A data
# declaration (ZOR_API extern ...) names the object just before its array
# bounds or semicolon.
function(zor_declared_names dir out)
  file(GLOB headers ${dir}/*.h)
  set(names)
  foreach(h IN LISTS headers)
    file(READ ${h} text)
    string(REGEX MATCHALL "\nZOR_API[^;(#]*[;([]" decls "\n${text}")
    string(REGEX MATCHALL
      "\n(const[ \t]+)?[A-Za-z_][A-Za-z0-9_]*[ \t*]+[a-z][0-9][0-9][a-z][a-z][a-z0-9][ \t]*[(]"
      plain "\n${text}")
    list(APPEND decls ${plain})
    foreach(d IN LISTS decls)
      if(d MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*[;([]$")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
