# Packs every generated picture into gfx.pak, in name order (the same archive
# bytes on every run). Called by the working_folder rule:
#   cmake -DPAKTOOL=... -DGFX_DIR=... -DOUT=... -P pack.cmake
file(GLOB pictures RELATIVE ${GFX_DIR} ${GFX_DIR}/*.png)
list(SORT pictures)
set(args)
foreach(p IN LISTS pictures)
  list(APPEND args "${p}=${GFX_DIR}/${p}")
endforeach()
execute_process(COMMAND ${PAKTOOL} pack ${OUT}.tmp ${args} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "paktool could not pack ${OUT}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
