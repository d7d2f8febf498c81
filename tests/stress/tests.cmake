# Faults a user can cause, tried on the real program through its standard input and output.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(fault lone_zero_last long_pipe closed_output signals)
  add_test(NAME stress.${fault}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${fault}.py $<TARGET_FILE:quorbel>
                   $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(stress.${fault} PROPERTIES TIMEOUT 600)
endforeach()

# A flood of 10 000 keys into each interactive presenter, with that presenter's own test
# helpers.
add_test(NAME stress.flood_window
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/flood_window.py
                 $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay> $<TARGET_FILE:window_probe>)
set_tests_properties(stress.flood_window PROPERTIES TIMEOUT 600)
if(QUORBEL_SANITIZE)
  set_tests_properties(stress.flood_window PROPERTIES ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../window/lsan.supp:print_suppressions=0")
endif()
add_test(NAME stress.flood_terminal
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/flood_terminal.py
                 $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay>)
set_tests_properties(stress.flood_terminal PROPERTIES TIMEOUT 600)
# The page's flood runs on the page tests' own build and driver (hence the lock): in the
# release build only, as the page tests are.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME stress.flood_web
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../web/run.sh $<TARGET_FILE:quorbel-replay>
                   ${CMAKE_CURRENT_LIST_DIR}/flood_web.test.mjs)
  set_tests_properties(stress.flood_web PROPERTIES TIMEOUT 900 RESOURCE_LOCK web-page)
endif()
