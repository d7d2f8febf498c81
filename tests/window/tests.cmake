# The desktop window's end-to-end tests: each case starts its own Xvfb (on a display number
# it picks itself), so they run in parallel.
find_package(X11 REQUIRED)
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_include_directories(window_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(window_probe PRIVATE X11::X11 PNG::PNG)

# The key mapping's unit tests name SDL's key constants.
target_link_libraries(quorbel_tests PRIVATE SDL2::SDL2)

set(QUORBEL_WINDOW_CASES
  title play gl_texture resize fullscreen keypad burst close_window close_sigterm close_sigint no_display
  devnull stdin_stream)
foreach(case ${QUORBEL_WINDOW_CASES})
  add_test(NAME window.${case}
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/window_e2e.py ${case}
      $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay> $<TARGET_FILE:window_probe>)
  set_tests_properties(window.${case} PROPERTIES TIMEOUT 300)
  if(QUORBEL_SANITIZE)
    # SDL and the X libraries keep allocations for the life of the process.
    set_tests_properties(window.${case} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
  endif()
endforeach()

add_test(NAME window.install
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/install_test.py ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
    $<TARGET_FILE:quorbel-replay>)
