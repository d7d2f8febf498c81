# The page in a real browser. It builds its own WebAssembly copy, so it runs once per
# scripts/test: in the release build only.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME web.page COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:quorbel-replay>)
  set_tests_properties(web.page PROPERTIES TIMEOUT 900 RESOURCE_LOCK web-page)
endif()
