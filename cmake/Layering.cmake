# Each subsystem may include headers only from the subsystems it builds on, so
# a dependency in the wrong direction fails the build at configure time
# instead of creeping in unnoticed.
# The platform's top level holds the contracts and pure helpers that every
# front end shares; it knows none of them.
set(ROOSTER_PLATFORM_SHARED platform/frontend.h platform/keys.h platform/pc_keyboard.h
    platform/key_buffer.h platform/cp437.h platform/random.h platform/tone_queue.h
    platform/vga_palette.h)
set(ROOSTER_ALLOWED_platform ${ROOSTER_PLATFORM_SHARED})
# What the two desktop front ends share builds on the contracts only.
set(ROOSTER_ALLOWED_desktop platform/desktop ${ROOSTER_PLATFORM_SHARED})
# Each front end uses the contracts and what it is said to share, never
# another front end's own parts.
set(ROOSTER_ALLOWED_terminal platform/terminal platform/desktop ${ROOSTER_PLATFORM_SHARED})
set(ROOSTER_ALLOWED_window platform/window platform/desktop platform/pixels
    ${ROOSTER_PLATFORM_SHARED})
# The page reads the game screen to the player by the layout the game draws by.
set(ROOSTER_ALLOWED_web platform/web platform/pixels screen/layout.h ${ROOSTER_PLATFORM_SHARED})
# The pixel renderer is plain C++ shared by the window and the browser: it may
# use the platform's own headers, never a front end's.
set(ROOSTER_ALLOWED_pixels platform/pixels platform/frontend.h platform/cp437.h
    platform/vga_palette.h)
# ...and no library or operating-system header beyond the C++ standard's.
set(ROOSTER_FORBIDDEN_SYSTEM_pixels "^#include <(SDL|ncurses|curses|emscripten|unistd|fcntl|sys/|windows)")
set(ROOSTER_ALLOWED_screen screen ${ROOSTER_PLATFORM_SHARED})
set(ROOSTER_ALLOWED_words words platform/cp437.h)
set(ROOSTER_ALLOWED_puzzle puzzle words screen ${ROOSTER_PLATFORM_SHARED})
# How a game ended and the puzzle numbers, in plain C++: below the game and the record alike.
set(ROOSTER_ALLOWED_result result)
set(ROOSTER_ALLOWED_generator generator result puzzle words screen ${ROOSTER_PLATFORM_SHARED})
set(ROOSTER_ALLOWED_game game generator result puzzle words screen ${ROOSTER_PLATFORM_SHARED})
set(ROOSTER_ALLOWED_help help screen ${ROOSTER_PLATFORM_SHARED})
# Plain text and the C++ library only: it is shared by the desktop and the page.
set(ROOSTER_ALLOWED_record record result)
set(ROOSTER_ALLOWED_shell shell record help game generator result puzzle words screen platform)

# Headers that any subsystem may include, so they include none of the project's.
set(ROOSTER_STANDALONE_HEADERS screen/layout.h)

function(rooster_check_layering)
  foreach(header ${ROOSTER_STANDALONE_HEADERS})
    file(STRINGS ${CMAKE_SOURCE_DIR}/src/${header} includes REGEX "^#include \"")
    if(includes)
      message(FATAL_ERROR "src/${header} includes ${includes}, but it must stand alone")
    endif()
  endforeach()
  foreach(part pixels desktop terminal window web)
    set(ROOSTER_DIR_${part} platform/${part})
  endforeach()
  foreach(subsystem platform pixels desktop terminal window web screen words result puzzle
                    generator game help record shell)
    set(dir ${subsystem})
    if(DEFINED ROOSTER_DIR_${subsystem})
      set(dir ${ROOSTER_DIR_${subsystem}})
    endif()
    set(glob GLOB_RECURSE)
    if(subsystem STREQUAL "platform")
      set(glob GLOB)  # its parts in the folders below have rules of their own
    endif()
    file(${glob} files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.h
         ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    foreach(file ${files})
      set(allowed ${ROOSTER_ALLOWED_${subsystem}})
      file(STRINGS ${file} includes REGEX "^#include \"")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        set(ok FALSE)
        foreach(prefix ${allowed})
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          message(FATAL_ERROR "${file} includes \"${header}\", which ${subsystem} must not depend on")
        endif()
      endforeach()
      if(DEFINED ROOSTER_FORBIDDEN_SYSTEM_${subsystem})
        file(STRINGS ${file} system_includes REGEX "${ROOSTER_FORBIDDEN_SYSTEM_${subsystem}}")
        if(system_includes)
          message(FATAL_ERROR "${file}: ${system_includes}, which ${subsystem} must not depend on")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

rooster_check_layering()
