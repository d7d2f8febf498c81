# The layers' include rules, held by the build. quorbel_layer(TARGET RULE text FOLDERS dirs
# MAY_INCLUDE regexes) checks, before TARGET is compiled, every include of our own tree in the
# C and C++ files under the folders (relative to the source root) against the regular
# expressions; an include that matches none fails the build with the rule's text and the lines
# that break it. A folder's files are those of its subfolders too, except under a subfolder with
# a CMakeLists.txt of its own: that is another library's, held to its own rule. Which includes
# are of our tree, and how they are read: check_layer.cmake.
set(QUORBEL_LAYER_CHECKER ${CMAKE_CURRENT_LIST_DIR}/check_layer.cmake)
set(QUORBEL_LAYER_FILES *.h *.hh *.hpp *.inc *.inl *.c *.cc *.cpp *.cxx)

function(quorbel_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "RULE" "FOLDERS;MAY_INCLUDE")
  set(files "")
  foreach(folder ${layer_FOLDERS})
    set(top ${PROJECT_SOURCE_DIR}/${folder})
    set(patterns ${QUORBEL_LAYER_FILES})
    list(TRANSFORM patterns PREPEND ${top}/)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    file(GLOB_RECURSE libraries CONFIGURE_DEPENDS ${top}/*/CMakeLists.txt)
    foreach(file ${found})
      set(elsewhere FALSE)
      foreach(library ${libraries})
        cmake_path(GET library PARENT_PATH library_folder)
        cmake_path(IS_PREFIX library_folder ${file} elsewhere)
        if(elsewhere)
          break()
        endif()
      endforeach()
      if(NOT elsewhere)
        list(APPEND files ${file})
      endif()
    endforeach()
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
