# The layers' include rules, held by the build. quorbel_layer(TARGET RULE text FOLDERS dirs
# MAY_INCLUDE regexes) checks, before TARGET is compiled, every quoted #include of the .h and
# .cpp files in the folders (relative to the source root) against the regular expressions; an
# include that matches none fails the build with the rule's text and the lines that break it.
set(QUORBEL_LAYER_CHECKER ${CMAKE_CURRENT_LIST_DIR}/check_layer.cmake)

function(quorbel_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "RULE" "FOLDERS;MAY_INCLUDE")
  set(files "")
  foreach(folder ${layer_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(config ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  file(CONFIGURE OUTPUT ${config} CONTENT
       "set(files [==[${files}]==])\nset(allowed [==[${layer_MAY_INCLUDE}]==])\nset(rule [==[${layer_RULE}]==])\nset(root [==[${PROJECT_SOURCE_DIR}]==])\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -DSTAMP=${stamp} -P ${QUORBEL_LAYER_CHECKER}
    DEPENDS ${files} ${config} ${QUORBEL_LAYER_CHECKER}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_layer DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer)
endfunction()
