# The browser page: the web presenter, the page itself and the link options of quorbel.js.
# Included by every build; only the Emscripten build has a page.
if(NOT EMSCRIPTEN)
  return()
endif()

target_sources(quorbel_core PRIVATE console/web_presenter.cpp)

# -O2 rather than CMake's -O3 for Release: smaller code, the same speed for this game.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

option(QUORBEL_WEB_TEST "The test build: Emscripten's run-time assertions, a key that fails" OFF)

# The game's key loops block; ASYNCIFY lets them wait for the page's key promise unchanged.
target_link_options(quorbel_core PUBLIC
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=16384
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sSUPPORT_ERRNO=0
  -sDYNAMIC_EXECUTION=0
  -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['print','printErr','onRuntimeInitialized','onAbort']"
)
# By default ASYNCIFY instruments every function with an indirect call, a quarter of the code.
# The only indirect calls that can reach a wait are entry() in runProgram and the presenter's
# pump and sleepFor, which at -O2 sit in these three functions (runProgram and awaitOneKey are
# inlined into them); other build types keep the safe default.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  target_link_options(quorbel_core PUBLIC
    -sASYNCIFY_IGNORE_INDIRECT
    "-sASYNCIFY_ADD=['main','console::pollKey()','console::fatalError*']"
  )
endif()
if(QUORBEL_WEB_TEST)
  target_link_options(quorbel_core PUBLIC -sASSERTIONS)
  target_compile_definitions(quorbel_core PRIVATE QUORBEL_WEB_TEST_FAULT)
endif()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
