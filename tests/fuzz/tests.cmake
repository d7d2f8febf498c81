# libFuzzer targets, built only with clang++ and the sanitizers (the fuzz preset). Each runs
# for a bounded time from its committed seed corpus as one CTest entry.
option(QUORBEL_FUZZ "Build the libFuzzer targets (needs clang++)" OFF)
if(QUORBEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORBEL_FUZZ needs clang++ (libFuzzer)")
  endif()
  set(QUORBEL_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs")
  add_executable(quorbel_fuzz_key_stream ${CMAKE_CURRENT_LIST_DIR}/key_stream_fuzzer.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/screen_model.cpp)
  add_executable(quorbel_fuzz_book_text ${CMAKE_CURRENT_LIST_DIR}/book_text_fuzzer.cpp)
  set(QUORBEL_FUZZ_TARGETS key_stream book_text)
  # The terminal's key decoder reads whatever bytes a terminal sends.
  if(EXISTS ${PROJECT_SOURCE_DIR}/console/terminal/key_decoder.h)
    add_executable(quorbel_fuzz_terminal_keys ${CMAKE_CURRENT_LIST_DIR}/terminal_keys_fuzzer.cpp)
    list(APPEND QUORBEL_FUZZ_TARGETS terminal_keys)
  endif()
  foreach(target ${QUORBEL_FUZZ_TARGETS})
    target_link_libraries(quorbel_fuzz_${target} PRIVATE quorbel_core)
    target_include_directories(quorbel_fuzz_${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_options(quorbel_fuzz_${target} PRIVATE -fsanitize=fuzzer)
    add_test(NAME fuzz.${target}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_fuzzer.sh
                     $<TARGET_FILE:quorbel_fuzz_${target}> ${CMAKE_CURRENT_LIST_DIR}/corpus/${target}
                     ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${target} ${QUORBEL_FUZZ_SECONDS})
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 600)
  endforeach()
endif()
