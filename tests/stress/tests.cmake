# Faults a user can cause, tried on the real program through its standard input and output.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(fault lone_zero_last long_pipe closed_output signals)
  add_test(NAME stress.${fault}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${fault}.py $<TARGET_FILE:quorbel>
                   $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(stress.${fault} PROPERTIES TIMEOUT 600)
endforeach()
