# A cross build cannot run what it builds, so the programs that draw the Windows icon
# (quorbel-replay and quorbel-icon) are built a second time for this machine, from the same
# sources, in build/windows/host. The tests compare the Windows replay tool with this one, and
# read the window with the Linux window tests' window_probe, built there too.
include(ExternalProject)
set(QUORBEL_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(QUORBEL_HOST_REPLAY ${QUORBEL_HOST_DIR}/quorbel-replay)
set(QUORBEL_HOST_ICON ${QUORBEL_HOST_DIR}/quorbel-icon)
set(host_programs quorbel-replay quorbel-icon)
set(host_files ${QUORBEL_HOST_REPLAY} ${QUORBEL_HOST_ICON})
if(QUORBEL_TESTS)
  set(QUORBEL_HOST_PROBE ${QUORBEL_HOST_DIR}/window_probe)
  list(APPEND host_programs window_probe)
  list(APPEND host_files ${QUORBEL_HOST_PROBE})
endif()
# A debug build: it compiles fastest, and draws the same screens.
ExternalProject_Add(quorbel_host
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QUORBEL_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Debug -DQUORBEL_TESTS=OFF -DQUORBEL_WINDOW_PROBE=${QUORBEL_TESTS}
  # $(MAKE): the outer make's jobs are shared with it (the presets use Makefiles).
  BUILD_COMMAND $(MAKE) ${host_programs}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_files})
