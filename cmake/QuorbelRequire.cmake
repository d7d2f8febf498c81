# What a build or a test area needs from the system, each thing with the Debian package that
# brings it. A missing one stops the configure with a message that names the package; what was
# found is listed in the build's required-packages.txt, which a test holds to the package lists.

# Records that FILE, found for WHAT, comes from the Debian package PACKAGE.
function(quorbel_record_requirement what file package)
  set_property(GLOBAL APPEND PROPERTY QUORBEL_REQUIREMENTS "${package}|${file}|${what}")
endfunction()

function(quorbel_missing what package)
  message(FATAL_ERROR "${what} is missing: install the Debian package ${package} (listed in "
                      "scripts/deps/; scripts/install-deps installs a list, scripts/test all the "
                      "test lists).")
endfunction()

# quorbel_require_program(VAR NAME PACKAGE): the program NAME (or an absolute path) in VAR,
# looked for only where Debian's packages put programs: not in /usr/local or a user's PATH.
function(quorbel_require_program var name package)
  unset(${var})
  find_program(${var} NAMES ${name} PATHS /usr/bin /bin /usr/sbin /sbin /usr/games
               NO_DEFAULT_PATH NO_CACHE)
  if(NOT ${var})
    quorbel_missing("The program ${name}" ${package})
  endif()
  quorbel_record_requirement("program ${name}" "${${var}}" ${package})
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# quorbel_require_file(PATH PACKAGE WHAT): a data file the tests use.
function(quorbel_require_file path package what)
  if(NOT EXISTS "${path}")
    quorbel_missing("${what} (${path})" ${package})
  endif()
  quorbel_record_requirement("${what}" "${path}" ${package})
endfunction()

# quorbel_require_library(PACKAGE FIND_NAME [TARGET target | FILE_VAR var] [find_package args]):
# find_package(FIND_NAME ...) or a clear stop naming PACKAGE; the library's file is recorded.
function(quorbel_require_library package name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TARGET;FILE_VAR" "")
  find_package(${name} QUIET ${arg_UNPARSED_ARGUMENTS})
  if(NOT ${name}_FOUND)
    quorbel_missing("The library ${name}" ${package})
  endif()
  set(file "")
  if(arg_TARGET)
    get_target_property(file ${arg_TARGET} LOCATION)
  elseif(arg_FILE_VAR)
    set(file "${${arg_FILE_VAR}}")
  endif()
  if(file)
    quorbel_record_requirement("library ${name}" "${file}" ${package})
  endif()
endfunction()

# Writes what was found, one "package|file|what" a line, into the build.
function(quorbel_write_requirements)
  get_property(lines GLOBAL PROPERTY QUORBEL_REQUIREMENTS)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/required-packages.txt "${text}\n")
endfunction()
