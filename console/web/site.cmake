# Makes the site folder: the page's files copied into SITE, anything else in it removed, and the
# service worker written beside them with their names and a hash of their contents.
#   cmake -DSITE=DIR -DFILES="a;b;..." -DWORKER=service-worker.js -P site.cmake
# FILES are absolute paths; a file whose copy is already the same is left as it is.
cmake_minimum_required(VERSION 3.25)
foreach(variable SITE FILES WORKER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "site.cmake: ${variable} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${SITE})
get_filename_component(worker_name ${WORKER} NAME)
set(names "")
set(identity "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${SITE}/${name} ONLY_IF_DIFFERENT)
  file(SHA256 ${file} hash)
  list(APPEND names "\"${name}\"")
  string(APPEND identity "${name} ${hash}\n")
endforeach()

# A file left from an older build would be served and packed with the page.
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(name ${present})
  if(NOT "\"${name}\"" IN_LIST names AND NOT name STREQUAL worker_name)
    file(REMOVE_RECURSE ${SITE}/${name})
  endif()
endforeach()

list(JOIN names ", " QUORBEL_SITE_FILES)
set(QUORBEL_SITE_FILES "[${QUORBEL_SITE_FILES}]")
string(SHA256 QUORBEL_SITE_HASH "${identity}")
string(SUBSTRING ${QUORBEL_SITE_HASH} 0 16 QUORBEL_SITE_HASH)
# The worker is part of the page's download: its comment lines stay here.
file(READ ${WORKER} worker)
string(REGEX REPLACE "\n *//[^\n]*" "" worker "\n${worker}")
string(REGEX REPLACE "^\n" "" worker "${worker}")
string(CONFIGURE "${worker}" worker @ONLY)
set(target ${SITE}/${worker_name})
if(EXISTS ${target})
  file(READ ${target} written)
endif()
if(NOT worker STREQUAL written)
  file(WRITE ${target} "${worker}")
endif()
