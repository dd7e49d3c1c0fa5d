# Fails when a folder below a layer reaches up into it. LAYER is the folder checked;
# FROM, a comma-separated list, the folders that sit below it (when not given: every
# top-level source folder but LAYER, tests/ and bench/). Start-up and the main loop
# (app/) use every subsystem, the map (world/) builds on the game core, and the game
# core on the platform and the archives, never the other way round.
#
# Two ways of reaching up are found here: a file below including one of LAYER's headers,
# and a header below declaring a function or a class's member that LAYER's sources
# define. A use of a name defined above however it was declared (an `extern` variable,
# a function declared in a source) is what the linker sees: layer_symbols.sh looks at
# the objects for it.
set(from)
if(FROM)
  string(REPLACE "," ";" from "${FROM}")
else()
  file(GLOB top LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
  foreach(dir IN LISTS top)
    if(IS_DIRECTORY ${ROOT}/${dir} AND NOT dir MATCHES "^(${LAYER}|tests|bench|build.*|\\..*)$")
      list(APPEND from ${dir})
    endif()
  endforeach()
endif()

# A function's name at the start of a line: a definition or declaration written at
# the file's top level, its name right before the opening parenthesis.
set(name_at_top "^[A-Za-z_][^;=(]*[ \t*&]([A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*)[ \t]*\\(")

# The lines of a file as a list; the characters a list would split on or group by are
# kept as words (";" as "<semi>").
function(read_lines file out)
  file(READ ${file} text)
  string(REPLACE ";" "<semi>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\\" "<back>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(bad)
set(declared)  # functions declared at the top level of the headers below
set(classes)   # classes and structs declared there
foreach(dir IN LISTS from)
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp ${ROOT}/${dir}/*.cpp
       ${ROOT}/${dir}/*.c ${ROOT}/${dir}/*.inc)
  foreach(f IN LISTS sources)
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${LAYER}/")
    if(hits)
      list(APPEND bad "${f}: ${hits}")
    endif()
    # The tools are programs of their own, never linked with the game: a name they
    # declare is theirs alone.
    if(dir STREQUAL "tools")
      continue()
    endif()
    if(NOT f MATCHES "\\.(h|hpp)$")
      continue()
    endif()
    read_lines(${f} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^(return|using|typedef|#)")
        continue()
      endif()
      # Each MATCHES sets the matched groups afresh: the name is taken right after its own.
      if(line MATCHES "${name_at_top}")
        list(APPEND declared ${CMAKE_MATCH_1})
      endif()
    endforeach()
    foreach(line IN LISTS lines)
      if(line MATCHES "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND classes ${CMAKE_MATCH_2})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES declared)
list(REMOVE_DUPLICATES classes)

# LAYER's definitions: a name at the start of a line that does not end the statement.
file(GLOB_RECURSE own ${ROOT}/${LAYER}/*.cpp ${ROOT}/${LAYER}/*.c ${ROOT}/${LAYER}/*.inc)
foreach(f IN LISTS own)
  read_lines(${f} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "<semi>[ \t]*(//.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "${name_at_top}")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(reach FALSE)
    if(name MATCHES "^([A-Za-z_][A-Za-z0-9_]*)::")
      list(FIND classes ${CMAKE_MATCH_1} at)
      if(at GREATER -1)
        set(reach TRUE)
      endif()
    else()
      list(FIND declared ${name} at)
      if(at GREATER -1)
        set(reach TRUE)
      endif()
    endif()
    if(reach)
      list(APPEND bad "${f}: defines ${name}, declared below ${LAYER}/")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "${LAYER}/ reached from below ${LAYER}/:\n${text}")
endif()
message(STATUS "nothing below ${LAYER}/ (${from}) reaches up into it")
