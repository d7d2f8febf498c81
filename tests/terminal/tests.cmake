# The terminal presenter: libsixel decodes its sixel images in the unit tests, and the
# end-to-end tests play the game in tmux.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
target_link_libraries(quorbel_tests PRIVATE PkgConfig::SIXEL)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# One test per case that DRIVER lists with --list, named terminal.CASE.
function(quorbel_terminal_cases driver timeout)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${driver} --list
                  OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${driver})
  string(REPLACE "\n" ";" cases "${cases}")
  foreach(case ${cases})
    add_test(NAME terminal.${case}
             COMMAND ${Python3_EXECUTABLE} ${driver} ${case}
                     $<TARGET_FILE:quorbel> $<TARGET_FILE:quorbel-replay>)
    set_tests_properties(terminal.${case} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()

# Each case runs in its own tmux server (a private socket), so they run in parallel.
quorbel_terminal_cases(${CMAKE_CURRENT_LIST_DIR}/terminal_cases.py 180)
# Image mode on a pseudo-terminal that answers like a sixel or kitty terminal (or not at all).
quorbel_terminal_cases(${CMAKE_CURRENT_LIST_DIR}/fake_terminal.py 300)
