# Turns the PC's 8 x 16 console font (a gzipped PSF1 file) into a C++ table.
#
#   cmake -DFONT=<font.psf.gz> -DCP437_HEADER=<src/platform/cp437.h>
#         -DOUTPUT=<glyphs.inc> -P VgaFont.cmake
#
# Each glyph's Unicode entries must carry the character our own code page 437
# table gives for that code, so a font in another order stops the build
# instead of drawing the wrong letters.
cmake_minimum_required(VERSION 3.22)

foreach(variable FONT CP437_HEADER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "VgaFont.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT EXISTS "${FONT}")
  message(FATAL_ERROR "The VGA font ${FONT} is missing: install the Debian package console-data")
endif()

# --- The code page from our own header: the 256 literals of kGlyphs.
file(READ "${CP437_HEADER}" header)
string(FIND "${header}" "kGlyphs = {" start)
if(start LESS 0)
  message(FATAL_ERROR "${CP437_HEADER} has no kGlyphs table")
endif()
string(SUBSTRING "${header}" ${start} -1 header)
string(FIND "${header}" "};" stop)
string(SUBSTRING "${header}" 0 ${stop} header)
# A literal is U'x', U'\uXXXX' or a backslash escape such as U'\\' or U'\''.
# Semicolons and brackets would split or join CMake list items, so those
# literals become \u escapes first.
string(REPLACE "U';'" "U'\\u003B'" header "${header}")
string(REPLACE "U'['" "U'\\u005B'" header "${header}")
string(REPLACE "U']'" "U'\\u005D'" header "${header}")
string(REPLACE "U'\\\\'" "U'\\u005C'" header "${header}")
string(REGEX MATCHALL "U'(\\\\u[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]|\\\\.|[^'\\\\])'"
       literals "${header}")
list(LENGTH literals count)
if(NOT count EQUAL 256)
  message(FATAL_ERROR "${CP437_HEADER}: found ${count} code page literals, expected 256")
endif()
set(expected "")
foreach(literal ${literals})
  string(REGEX REPLACE "^U'(.*)'$" "\\1" inner "${literal}")
  if(inner MATCHES "^\\\\u(....)$")
    string(TOLOWER "${CMAKE_MATCH_1}" hex)
  elseif(inner MATCHES "^\\\\(.)$")
    string(HEX "${CMAKE_MATCH_1}" hex)
    string(TOLOWER "00${hex}" hex)
  else()
    string(HEX "${inner}" hex)
    string(TOLOWER "00${hex}" hex)
  endif()
  list(APPEND expected "${hex}")
endforeach()
# The font's code 0 carries U+2008 (punctuation space) where our table, which
# shows code 0 as a blank, has U+0020.
list(REMOVE_AT expected 0)
list(INSERT expected 0 "2008")

# --- The font: header, 256 glyphs of 16 bytes, then the Unicode table.
set(unpacked "${OUTPUT}.psf")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${unpacked}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Cannot unpack ${FONT} (gzip: ${status}); reinstall the package console-data")
endif()
file(READ "${unpacked}" font HEX)
file(REMOVE "${unpacked}")
string(LENGTH "${font}" hex_length)
math(EXPR minimum "(4 + 256 * 16) * 2")
if(hex_length LESS minimum)
  message(FATAL_ERROR "${FONT} is too short for 256 glyphs")
endif()
string(SUBSTRING "${font}" 0 8 header)
if(NOT header STREQUAL "36040210")
  message(FATAL_ERROR "${FONT} is not a PSF1 font of 256 8 x 16 glyphs with a Unicode table "
                      "(header ${header}, expected 36040210)")
endif()

set(position ${minimum})
set(rows "")
foreach(code RANGE 255)
  # This glyph's Unicode entries, 16-bit little endian, ended by FFFF; FFFE
  # starts sequences of combined characters, which we do not need.
  set(entries "")
  set(in_sequence FALSE)
  while(TRUE)
    if(position GREATER_EQUAL hex_length)
      message(FATAL_ERROR "${FONT}: the Unicode table ends inside code ${code}")
    endif()
    string(SUBSTRING "${font}" ${position} 2 low)
    math(EXPR next "${position} + 2")
    string(SUBSTRING "${font}" ${next} 2 high)
    math(EXPR position "${position} + 4")
    set(entry "${high}${low}")
    if(entry STREQUAL "ffff")
      break()
    elseif(entry STREQUAL "fffe")
      set(in_sequence TRUE)
    elseif(NOT in_sequence)
      list(APPEND entries "${entry}")
    endif()
  endwhile()
  list(GET expected ${code} want)
  list(FIND entries "${want}" found)
  if(found LESS 0)
    message(FATAL_ERROR "${FONT}: code ${code} should show U+${want} but the font gives it "
                        "[${entries}]; the font is not in code page 437 order")
  endif()

  math(EXPR offset "(4 + ${code} * 16) * 2")
  string(SUBSTRING "${font}" ${offset} 32 glyph)
  string(REGEX REPLACE "(..)" "0x\\1, " glyph "${glyph}")
  string(APPEND rows "    {${glyph}},  // ${code}\n")
endforeach()

file(WRITE "${OUTPUT}.tmp"
     "// Generated from ${FONT} by cmake/VgaFont.cmake; do not edit.\n${rows}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
