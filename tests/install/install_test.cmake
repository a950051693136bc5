cmake_minimum_required(VERSION 3.22)
# Installs BUILD_DIR into PREFIX and checks the files a player and a desktop use.

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed:\n${output}")
endif()

set(program "${PREFIX}/bin/rooster")
foreach(file bin/rooster share/man/man6/rooster.6 share/icons/hicolor/48x48/apps/rooster.png
             share/icons/hicolor/128x128/apps/rooster.png share/icons/hicolor/256x256/apps/rooster.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} is not installed in ${PREFIX}")
  endif()
endforeach()

set(entry_file "${PREFIX}/share/applications/rooster.desktop")
file(STRINGS "${entry_file}" try_exec REGEX "^TryExec=")
file(STRINGS "${entry_file}" exec REGEX "^Exec=")
# The entry written as its rules want it: a path with reserved characters in
# double quotes, \ before $ inside them, and every \ doubled again.
set(expected_exec "${program}")
if(expected_exec MATCHES " ")
  string(REPLACE "$" "\\\\$" expected_exec "${expected_exec}")
  set(expected_exec "\"${expected_exec}\"")
endif()
if(NOT try_exec STREQUAL "TryExec=${program}" OR NOT exec STREQUAL "Exec=${expected_exec} --window")
  message(FATAL_ERROR "The menu entry does not name ${program}:\n  ${try_exec}\n  ${exec}\n"
                      "expected\n  TryExec=${program}\n  Exec=${expected_exec} --window")
endif()
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry_file} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output)
    message(FATAL_ERROR "desktop-file-validate rejects the installed entry:\n${output}")
  endif()
endif()

# The program the entry names runs from there.
execute_process(COMMAND ${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^rooster [0-9]")
  message(FATAL_ERROR "${program} --version gave status ${status}: ${output}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
