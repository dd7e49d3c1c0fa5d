# Fails when a file of core/, platform/ or resources/ includes a world/ header: the map
# and its objects build on the game core, never the other way round.
set(bad)
foreach(dir IN ITEMS core platform resources)
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp ${ROOT}/${dir}/*.cpp
       ${ROOT}/${dir}/*.c ${ROOT}/${dir}/*.inc)
  foreach(f IN LISTS sources)
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]world/")
    if(hits)
      list(APPEND bad "${f}: ${hits}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "world/ headers included from below world/:\n${text}")
endif()
message(STATUS "no world/ header is included from core/, platform/ or resources/")
