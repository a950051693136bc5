# Writes the site's service worker: the file list it keeps, and a version
# made from the contents of those files, so that every build that changes
# what is served gets a store of its own.
#   cmake -DSITE_DIR=... -DTEMPLATE=sw.js.in -DFILES="index.html|..." -P site_worker.cmake
cmake_minimum_required(VERSION 3.22)
string(REPLACE "|" ";" FILES "${FILES}")
set(hashes "")
set(list "\"./\"")
foreach(file ${FILES})
  if(NOT EXISTS ${SITE_DIR}/${file})
    message(FATAL_ERROR "site_worker: ${SITE_DIR}/${file} is missing")
  endif()
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list ", \"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 ROOSTER_SITE_VERSION)
set(ROOSTER_SITE_FILE_LIST "${list}")
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
