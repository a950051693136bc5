cmake_minimum_required(VERSION 3.22)
# Wording that readers once tripped over in the texts shipped with the game:
# each row names a file, a phrase it must hold and one it must not
# ("file~~wanted~~unwanted").
set(rows
  "packaging/debian/control.in~~vraag zo nodig een woord op~~laat zo nodig een woord zien"
  "packaging/web/LEESMIJ.txt~~zonder serverprogramma~~server-programma"
  "packaging/web/LEESMIJ.txt~~Op je eigen computer~~Op de eigen computer"
  "packaging/web/LEESMIJ.txt~~Zonder verbinding spelen~~Werkt het spel ook zonder verbinding"
  "packaging/web/LEESMIJ.txt~~als de server .wasm-bestanden~~Een server die .wasm-bestanden"
  "packaging/web/LEESMIJ.txt~~Playing offline~~Where the game also works offline"
  "packaging/web/LEESMIJ.txt~~when the server sends .wasm files~~A server that sends .wasm files"
  "README.md~~## Download and install~~## Downloaden en installeren"
  "README.md~~| Nog even geduld | one moment, please~~a little more patience"
  "README.md~~| GOED |~~"
  "README.md~~| Kies een mogelijkheid |~~"
  "README.md~~| Rooster | grid~~"
  "man/rooster.6~~usage text in Dutch~~Print a short usage text and exit."
)
foreach(row IN LISTS rows)
  string(REPLACE "~~" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 wanted)
  list(LENGTH fields count)
  set(unwanted "")
  if(count GREATER 2)
    list(GET fields 2 unwanted)
  endif()
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")  # a phrase may be folded across lines
  string(FIND "${text}" "${wanted}" found)
  if(found EQUAL -1)
    message(SEND_ERROR "${file} lacks \"${wanted}\"")
  endif()
  if(NOT unwanted STREQUAL "")
    string(FIND "${text}" "${unwanted}" found)
    if(NOT found EQUAL -1)
      message(SEND_ERROR "${file} still has \"${unwanted}\"")
    endif()
  endif()
endforeach()
