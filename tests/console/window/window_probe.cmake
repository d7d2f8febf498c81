# window_probe (window_probe.cpp): what an X window shows. The Linux window's tests use it, and
# the Windows window's under Wine, whose windows are X windows too: there it is built for this
# machine beside the host tools (cmake/host_tools.cmake, option QUORBEL_WINDOW_PROBE).
find_package(PNG REQUIRED)
quorbel_require_library(libx11-dev X11 FILE_VAR X11_X11_LIB)
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_include_directories(window_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(window_probe PRIVATE X11::X11 PNG::PNG)
