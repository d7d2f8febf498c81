# The desktop menu entry and its icon. The icon is the game's own board: quorbel-replay draws
# a screen of play and quorbel-icon cuts the board out of it.
add_executable(quorbel-icon ${CMAKE_CURRENT_LIST_DIR}/../tools/icon/make_icon.cpp)
target_link_libraries(quorbel-icon PRIVATE PNG::PNG)

set(QUORBEL_ICON ${CMAKE_BINARY_DIR}/quorbel.png)
set(QUORBEL_ICON_KEYS 1 Right Right Enter Right Down Enter)  # puzzle 3, one press, frame inside
add_custom_command(OUTPUT ${QUORBEL_ICON}
  COMMAND quorbel-replay --png ${CMAKE_BINARY_DIR}/quorbel-icon-screen.png ${QUORBEL_ICON_KEYS}
  COMMAND quorbel-icon ${CMAKE_BINARY_DIR}/quorbel-icon-screen.png ${QUORBEL_ICON}
  DEPENDS quorbel-replay quorbel-icon
  COMMENT "Drawing the icon from the game's board"
  VERBATIM)
add_custom_target(quorbel_icon ALL DEPENDS ${QUORBEL_ICON})

include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorbel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORBEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
