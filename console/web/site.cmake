# Makes the site folder: the page's files copied into SITE, anything else in it removed, and the
# service worker written beside them with their names and hashes.
#   cmake -DSITE=DIR -DFILES="a;b;..." [-DEXTRAS="c;..."] -DWORKER=service-worker.js -P site.cmake
# FILES are what the page needs to play, EXTRAS what it plays without (the icons, the manifest);
# both absolute paths. A file whose copy is already the same is left as it is.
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
# Copies `files` and puts each one's name and the start of its SHA-256 in `out`, as a JavaScript
# object. The worker checks what it caches against these: they tell a file of this build from
# another's met by accident (an upload half done), for which 64 bits are plenty.
function(copy_and_hash files out)
  set(entries "")
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    file(COPY_FILE ${file} ${SITE}/${name} ONLY_IF_DIFFERENT)
    file(SHA256 ${file} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    list(APPEND entries "\"${name}\": \"${hash}\"")
    list(APPEND names ${name})
    string(APPEND identity "${name} ${hash}\n")
  endforeach()
  list(JOIN entries ", " entries)
  set(${out} "{${entries}}" PARENT_SCOPE)
  set(names "${names}" PARENT_SCOPE)
  set(identity "${identity}" PARENT_SCOPE)
endfunction()
copy_and_hash("${FILES}" QUORBEL_SITE_FILES)
copy_and_hash("${EXTRAS}" QUORBEL_SITE_EXTRAS)

# A file left from an older build would be served and packed with the page.
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(name ${present})
  if(NOT name IN_LIST names AND NOT name STREQUAL worker_name)
    file(REMOVE_RECURSE ${SITE}/${name})
  endif()
endforeach()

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
