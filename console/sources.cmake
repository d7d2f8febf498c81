# The console services and the presenters.
target_sources(quorbel_core PRIVATE
  console/clock.cpp
  console/font.cpp
  console/font_glyphs.cpp
  console/headless_presenter.cpp
  console/keyboard.cpp
  console/number_form.cpp
  console/numbers.cpp
  console/presenter.cpp
  console/random.cpp
  console/run.cpp
  console/screen.cpp
  console/screen_report.cpp
  console/text.cpp
)
if(NOT EMSCRIPTEN)
  find_package(PNG REQUIRED)
  target_sources(quorbel_core PRIVATE console/png_writer.cpp console/stdin_keys.cpp)
  target_link_libraries(quorbel_core PUBLIC PNG::PNG)
  # Each presenter brings its own list; the browser build has only the web page.
  include(console/window.cmake)
  include(console/terminal.cmake)
endif()
include(console/web.cmake)
