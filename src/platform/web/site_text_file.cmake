# Copies one of the page's own text files into the site without what only its
# readers need: the lines that are comments alone and the indentation. A first
# visit fetches every byte of them; the sources keep both.
#   cmake -DSOURCE=index.html -DTARGET=site/index.html -P site_text_file.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${SOURCE} text)
# Only whole lines, so that nothing inside a line (an address's "//") is touched.
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
string(REGEX REPLACE "\n[ \t]*/\\*[^\n]*\\*/[ \t]*" "" text "${text}")
string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
file(WRITE ${TARGET} "${text}")
