# The browser page: the web presenter, the page itself and the link options of quorbel.js.
target_sources(quorbel_core PRIVATE console/web_presenter.cpp)

option(QUORBEL_WEB_ASSERTIONS "Link the page with Emscripten's run-time assertions (tests)" OFF)

# The game's key loops block; ASYNCIFY lets them wait for the page's key promise unchanged.
target_link_options(quorbel_core PUBLIC
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=16384
  -sENVIRONMENT=web
  -sFILESYSTEM=0
)
if(QUORBEL_WEB_ASSERTIONS)
  target_link_options(quorbel_core PUBLIC -sASSERTIONS)
endif()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
