# The desktop window, through SDL2.
find_package(SDL2 REQUIRED)
target_sources(quorbel_core PRIVATE
  console/page_prefill.cpp
  console/stdin_feed.cpp
  console/window_display.cpp
  console/window_keys.cpp
  console/window_layout.cpp
  console/window_presenter.cpp
  console/window_scaling.cpp
  console/window_sdl.cpp
  console/window_video.cpp
)
# SDL's headers only: the library is loaded when a window is about to open (window_sdl.cpp), so
# that a run in the terminal or headless never maps it and all it links.
target_include_directories(quorbel_core PRIVATE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(quorbel_core PRIVATE ${CMAKE_DL_LIBS})
find_package(Threads REQUIRED)
target_link_libraries(quorbel_core PUBLIC Threads::Threads)

# A window that never sleeps, only for the benchmark's comparison.
option(QUORBEL_BUSY_POLL "Window presenter polls without ever sleeping (benchmark only)" OFF)
if(QUORBEL_BUSY_POLL)
  set_property(SOURCE console/window_presenter.cpp APPEND PROPERTY COMPILE_DEFINITIONS QUORBEL_BUSY_POLL)
endif()

# With a window the game belongs in the desktop's menus.
if(NOT EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/../desktop/desktop.cmake)
endif()

# The program starts faster without loading the C++ runtime as shared libraries (about a
# millisecond of loading and relocating); the tools and tests keep the shared ones.
option(QUORBEL_STATIC_RUNTIME "Link the C++ runtime into quorbel statically" ON)
if(QUORBEL_STATIC_RUNTIME AND NOT QUORBEL_SANITIZE)
  # quorbel is defined after this file is read.
  cmake_language(DEFER CALL target_link_options quorbel PRIVATE -static-libstdc++ -static-libgcc)
endif()
