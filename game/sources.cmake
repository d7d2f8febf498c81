# The game itself; its main() is game/main.cpp, outside the library.
target_sources(quorbel_core PRIVATE
  game/drawing.cpp
  game/editor.cpp
  game/play.cpp
  game/puzzle_book.cpp
  game/random_puzzle.cpp
  game/select_puzzle.cpp
  game/state.cpp
  game/title.cpp
)
