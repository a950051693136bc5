# Runs the font script on our code page table and on copies of it with one
# change each, which the script must refuse with a message naming the code.
cmake_minimum_required(VERSION 3.22)
file(MAKE_DIRECTORY "${WORK}")
file(READ "${CP437_HEADER}" original)

function(run_script header result_var output_var)
  file(WRITE "${WORK}/cp437.h" "${header}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFONT=${FONT} -DCP437_HEADER=${WORK}/cp437.h
                          -DOUTPUT=${WORK}/glyphs.inc -P ${SCRIPT}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_script("${original}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "font order check failed: our own table was refused:\n${output}")
endif()

# Each case: the text to replace, its replacement, what the message must say.
set(cases
    "U'A', U'B'|U'B', U'A'|code 65 "
    "U'\\u2591', U'\\u2592'|U'\\u2592', U'\\u2591'|code 176 "
    "U'\\u00A0',\n|U'\\u00A1',\n|code 255 ")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 expected)
  string(FIND "${original}" "${from}" at)
  if(at LESS 0)
    message(FATAL_ERROR "font order check failed: the table has no ${from}")
  endif()
  string(REPLACE "${from}" "${to}" doctored "${original}")
  run_script("${doctored}" result output)
  if(result EQUAL 0 OR NOT output MATCHES "${expected}")
    message(FATAL_ERROR "font order check failed: swapping ${from} gave status ${result}:\n${output}")
  endif()
endforeach()
message("font order check passed")
