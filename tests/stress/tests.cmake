# Faults a user can cause, tried on the real program through its standard input and output.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(fault lone_zero_last long_pipe closed_output signals)
  add_test(NAME stress.${fault}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${fault}.py $<TARGET_FILE:quorbel>
                   $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(stress.${fault} PROPERTIES TIMEOUT 600)
endforeach()

# A flood of 10 000 keys into each interactive presenter, with that presenter's own test
# helpers; each joins once its presenter and its end-to-end tests are there.
if(EXISTS ${PROJECT_SOURCE_DIR}/console/window.cmake AND
   EXISTS ${CMAKE_CURRENT_LIST_DIR}/../window/window_e2e.py)
  add_test(NAME stress.flood_window
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/flood_window.py
                   $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay> $<TARGET_FILE:window_probe>)
  set_tests_properties(stress.flood_window PROPERTIES TIMEOUT 600)
  if(QUORBEL_SANITIZE)
    set_tests_properties(stress.flood_window PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../window/lsan.supp:print_suppressions=0")
  endif()
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/console/terminal.cmake AND
   EXISTS ${CMAKE_CURRENT_LIST_DIR}/../terminal/tmux_terminal.py)
  add_test(NAME stress.flood_terminal
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/flood_terminal.py
                   $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(stress.flood_terminal PROPERTIES TIMEOUT 600)
endif()
# The page builds its own WebAssembly copy (shared with the page tests, hence the lock): in
# the release build only, as the page tests are.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../web/harness.mjs AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME stress.flood_web
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/flood_web.sh $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(stress.flood_web PROPERTIES TIMEOUT 900 RESOURCE_LOCK web-page)
endif()
