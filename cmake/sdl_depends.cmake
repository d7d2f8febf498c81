# cmake -DPROBE=... -DSDL_LIBRARY=... -DOUTPUT=... -DWORK=... -P sdl_depends.cmake
# Writes to OUTPUT the dependency that dpkg-shlibdeps gives PROBE on the Debian package that
# holds SDL_LIBRARY, e.g. "libsdl2-2.0-0 (>= 2.0.12)".
file(REAL_PATH "${SDL_LIBRARY}" library)
execute_process(COMMAND dpkg-query -S "${library}" OUTPUT_VARIABLE owner
                RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${library} comes from no Debian package: the package needs Debian's SDL "
                      "(libsdl2-dev)")
endif()
string(REGEX REPLACE "[:,].*" "" package "${owner}")

# dpkg-shlibdeps reads debian/control from where it runs.
file(MAKE_DIRECTORY "${WORK}/debian")
file(WRITE "${WORK}/debian/control"
     "Source: quorbel\n\nPackage: quorbel\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "${PROBE}" WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE answer COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "(^|[=, ])(${package}( \\([^)]*\\))?)" found "${answer}")
if(NOT found)
  message(FATAL_ERROR "dpkg-shlibdeps named no ${package} for ${PROBE}: ${answer}")
endif()
file(WRITE "${OUTPUT}" "${CMAKE_MATCH_2}\n")
message(STATUS "SDL dependency: ${CMAKE_MATCH_2}")
