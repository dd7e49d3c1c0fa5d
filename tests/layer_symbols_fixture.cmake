# Runs layer_symbols.sh (CHECK) on the fixture's objects (OBJECTS) and fails unless it
# fails naming each use from above, and none of the names the lower layer may use.
execute_process(COMMAND bash ${CHECK} ${NM} ${OBJECTS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
set(bad)
set(used_by fixtures/layer_reach/core/reach.cpp.o)
if(NOT code EQUAL 1)
  list(APPEND bad "the check ended with ${code}, not 1 (found a use from above)")
endif()
foreach(name IN ITEMS Reach_Plain Reach_Indented deep::Reach_InNamespace Reach_TwoA
                      Reach_TwoB Reach_Const Reach_C Reach_Split Reach_Attribute
                      Reach_Block "Reach_Function(int)")
  string(FIND "\n${out}" "\n${name}: used by ${used_by}, defined only in world/\n" at)
  if(at EQUAL -1)
    list(APPEND bad "${name} not found")
  endif()
endforeach()
foreach(name IN ITEMS Own_Count Own_Helper basic_string)
  string(FIND "${out}" "${name}" at)
  if(NOT at EQUAL -1)
    list(APPEND bad "${name} found, though the lower layer may use it")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "${text}")
endif()
