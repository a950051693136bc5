# Installs the desktop's menu entry naming the program by its full path in the
# prefix installed to (known only now, at install time): a desktop whose PATH
# lacks that prefix's bin folder, such as ~/.local/bin before a new login,
# otherwise refuses to start it. Set before this runs: ROOSTER_DESKTOP_SOURCE,
# ROOSTER_BINDIR and ROOSTER_APPLICATIONS_DIR (relative to the prefix or absolute).

function(rooster_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

rooster_under_prefix(program "${ROOSTER_BINDIR}/rooster")
rooster_under_prefix(applications "${ROOSTER_APPLICATIONS_DIR}")
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix ${CMAKE_INSTALL_PREFIX} holds a line break or tab, "
                      "which a desktop entry cannot name")
endif()
if(program MATCHES "%")
  # GLib looks for the program before it undoes the doubled %, and misses it.
  message(WARNING "GLib-based desktops cannot start a program whose path holds %: ${program}")
endif()

# The entry's rules: Exec quotes a program path with reserved characters, with
# a backslash before " ` $ and \ inside the quotes; % is doubled; and both
# values are strings, in which every backslash is written twice.
set(exec "${program}")
if(exec MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\\" "\\\\" try_exec "${program}")

file(READ "${ROOSTER_DESKTOP_SOURCE}" entry)
string(REPLACE "\nExec=rooster" "\nTryExec=${try_exec}\nExec=${exec}" named_entry "${entry}")
if(named_entry STREQUAL entry)
  message(FATAL_ERROR "${ROOSTER_DESKTOP_SOURCE} has no line \"Exec=rooster ...\" to name the program in")
endif()

set(installed "$ENV{DESTDIR}${applications}/rooster.desktop")
message(STATUS "Installing: ${installed}")
file(WRITE "${installed}" "${named_entry}")
file(CHMOD "${installed}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
