# Compiles a one-line source that includes HEADER with the include path a
# source of a component has (INCLUDES, "|"-separated) and checks that the
# header is found (EXPECTED=visible) or that the compiler stops because it
# cannot find it (EXPECTED=hidden).
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(folder IN LISTS includes)
  list(APPEND flags "-I${folder}")
endforeach()
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${SCRATCH}/probe.cpp" "#include \"${HEADER}\"\n")
execute_process(
  COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${SCRATCH}/probe.cpp"
  RESULT_VARIABLE failed ERROR_VARIABLE errors OUTPUT_VARIABLE output)
string(FIND "${errors}" "${HEADER}: No such file or directory" notFound)
if(EXPECTED STREQUAL "visible" AND failed)
  message(FATAL_ERROR "${HEADER} does not compile with this include path:\n${errors}")
elseif(EXPECTED STREQUAL "hidden" AND NOT failed)
  message(FATAL_ERROR "${HEADER} is visible, but the component must not include it")
elseif(EXPECTED STREQUAL "hidden" AND notFound EQUAL -1)
  message(FATAL_ERROR "${HEADER} failed for another reason than being hidden:\n${errors}")
endif()
message(STATUS "${HEADER}: ${EXPECTED}, as it should be")
