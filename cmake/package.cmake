# The Debian package, quorbel_<version>_<arch>.deb, made by CPack from what `cmake --install`
# installs (scripts/make-deb). Its dependencies are computed by dpkg-shlibdeps: from the
# program for what it links, and from quorbel-sdl-functions for SDL, which the program loads by
# name when a window opens. SDL is a Depends, not a Recommends: without it the desktop entry
# would start a game that shows nothing.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(QUORBEL_MAINTAINER "Quorbel developers <developers@quorbel.example.org>" CACHE STRING
    "The package's Maintainer: a name and an address, as Debian wants them")
set(CPACK_PACKAGE_CONTACT ${QUORBEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lights-out puzzle game, as on a DOS-era PC")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorbel is a small puzzle game from the DOS era, re-created exactly: a 640x480,\n16-colour VGA screen and a 5x5 board of lit and dark cells. Pressing a cell\nflips it and its up to four neighbours; put every light out.\n.\nIt plays in a window, in a terminal when there is no display, or headless\nwith keys from standard input.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORBEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/deb/cpack-sdl.cmake)
set(QUORBEL_SDL_DEPENDS ${CMAKE_BINARY_DIR}/deb/sdl-depends.txt)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "file(READ \"${QUORBEL_SDL_DEPENDS}\" CPACK_DEBIAN_PACKAGE_DEPENDS)\n"
     "string(STRIP \"\${CPACK_DEBIAN_PACKAGE_DEPENDS}\" CPACK_DEBIAN_PACKAGE_DEPENDS)\n")
include(CPack)

# quorbel_sdl_depends: the SDL entry of dpkg-shlibdeps's answer for quorbel-sdl-functions.
find_package(SDL2 REQUIRED)
add_custom_target(quorbel_sdl_depends
  COMMAND ${CMAKE_COMMAND} -DPROBE=$<TARGET_FILE:quorbel-sdl-functions>
          -DSDL_LIBRARY=$<TARGET_FILE:SDL2::SDL2> -DOUTPUT=${QUORBEL_SDL_DEPENDS}
          -DWORK=${CMAKE_BINARY_DIR}/deb/shlibdeps
          -P ${PROJECT_SOURCE_DIR}/cmake/sdl_depends.cmake
  DEPENDS quorbel-sdl-functions
  COMMENT "Computing the package's SDL dependency with dpkg-shlibdeps"
  VERBATIM)
