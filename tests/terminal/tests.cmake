# The terminal presenter: libsixel decodes its sixel images in the unit tests, and the
# end-to-end tests play the game in tmux.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
target_link_libraries(quorbel_tests PRIVATE PkgConfig::SIXEL)
