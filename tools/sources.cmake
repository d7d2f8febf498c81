# The library parts of the tools; each tool's main() is outside the library.
if(NOT EMSCRIPTEN)
  target_sources(quorbel_core PRIVATE tools/replay/replay_options.cpp)
endif()
