# The terminal presenter.
find_package(ZLIB REQUIRED)
target_sources(quorbel_core PRIVATE
  console/terminal_presenter.cpp
  console/terminal/cell_encoder.cpp
  console/terminal/frame_cells.cpp
  console/terminal/image_output.cpp
  console/terminal/key_decoder.cpp
  console/terminal/kitty_encoder.cpp
  console/terminal/run_compaction.cpp
  console/terminal/sixel_encoder.cpp
  console/terminal/size_message.cpp
  console/terminal/terminal_mode.cpp
  console/terminal/terminal_probe.cpp
)
target_link_libraries(quorbel_core PUBLIC ZLIB::ZLIB)
