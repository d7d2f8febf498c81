# The terminal presenter: libsixel decodes its sixel images in the unit tests, and the
# end-to-end tests play the game in tmux.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
target_link_libraries(quorbel_tests PRIVATE PkgConfig::SIXEL)

# Each case runs in its own tmux server (a private socket), so they run in parallel.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/terminal_cases.py --list
                OUTPUT_VARIABLE QUORBEL_TERMINAL_CASES OUTPUT_STRIP_TRAILING_WHITESPACE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/terminal_cases.py)
string(REPLACE "\n" ";" QUORBEL_TERMINAL_CASES "${QUORBEL_TERMINAL_CASES}")
foreach(case ${QUORBEL_TERMINAL_CASES})
  add_test(NAME terminal.${case}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/terminal_cases.py ${case}
                   $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(terminal.${case} PROPERTIES TIMEOUT 180)
endforeach()

# Image mode on a pseudo-terminal that answers like a sixel or kitty terminal (or not at all).
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fake_terminal.py --list
                OUTPUT_VARIABLE QUORBEL_IMAGE_CASES OUTPUT_STRIP_TRAILING_WHITESPACE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/fake_terminal.py)
string(REPLACE "\n" ";" QUORBEL_IMAGE_CASES "${QUORBEL_IMAGE_CASES}")
foreach(case ${QUORBEL_IMAGE_CASES})
  add_test(NAME terminal.${case}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/fake_terminal.py ${case}
                   $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(terminal.${case} PROPERTIES TIMEOUT 300)
endforeach()
