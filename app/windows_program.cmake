# quorbel.exe: one file that carries its runtime (it imports Windows' own DLLs only), with its
# icon, version and manifest as resources (quorbel.rc).

# No symbols, which would double its size. No link time in its header either (ld writes
# SOURCE_DATE_EPOCH or the clock there): a program linked earlier, at another commit, would keep
# its own, and a release made in that clone would differ from one made in a fresh clone.
target_link_options(quorbel PRIVATE -s -Wl,--no-insert-timestamp)

# The icon: the game's board, as on Linux (app/CMakeLists.txt), drawn by the host's own
# quorbel-replay and quorbel-icon at each size a Windows icon holds, and joined into one .ico
# by icotool: the sizes below 256 as bitmaps, which every Windows reads, the 256 one as PNG.
quorbel_require_program(QUORBEL_ICOTOOL icotool icoutils)
set(QUORBEL_WINDOWS_ICON_SIZES 16 24 32 48 64 128)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_screen ${icon_dir}/screen.png)
set(icon_commands "")
set(icon_bitmaps "")
foreach(size ${QUORBEL_WINDOWS_ICON_SIZES} 256)
  list(APPEND icon_commands COMMAND ${QUORBEL_HOST_ICON} ${icon_screen} ${size}
       ${icon_dir}/${size}.png)
endforeach()
foreach(size ${QUORBEL_WINDOWS_ICON_SIZES})
  list(APPEND icon_bitmaps ${icon_dir}/${size}.png)
endforeach()
set(icon ${icon_dir}/quorbel.ico)
add_custom_command(OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ${QUORBEL_HOST_REPLAY} --png ${icon_screen} ${QUORBEL_ICON_KEYS}
  ${icon_commands}
  COMMAND ${QUORBEL_ICOTOOL} -c -o ${icon} ${icon_bitmaps} -r ${icon_dir}/256.png
  DEPENDS quorbel_host
  COMMENT "Drawing the icon"
  VERBATIM)

set(QUORBEL_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
set(QUORBEL_ICON_FILE ${icon})
set(QUORBEL_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
set(QUORBEL_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/quorbel.exe.manifest)
configure_file(quorbel.exe.manifest.in ${QUORBEL_MANIFEST_FILE} @ONLY)
configure_file(quorbel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/quorbel.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quorbel.rc PROPERTIES
  OBJECT_DEPENDS "${icon};${QUORBEL_MANIFEST_FILE}")
target_sources(quorbel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quorbel.rc)

# The Windows zip (scripts/make-windows): the program, how to play it, and the licences, at
# the zip's top level, as Explorer's "Extract all" makes a folder of its own. The texts in
# CRLF, which Notepad before Windows 10 1809 needs to show their lines.
quorbel_require_program(QUORBEL_PYTHON python3 python3)
set(zip_name quorbel-${PROJECT_VERSION}-windows-x64)
set(zip ${CMAKE_BINARY_DIR}/${zip_name}.zip)
set(zip_texts ${CMAKE_BINARY_DIR}/zip/README.txt ${CMAKE_BINARY_DIR}/zip/LICENSE.txt
              ${CMAKE_BINARY_DIR}/zip/FONT-LICENSE.txt)
# (The licences hold no @NAME@ for configure_file to replace; the release test compares them.)
configure_file(${PROJECT_SOURCE_DIR}/data/windows-README.txt ${CMAKE_BINARY_DIR}/zip/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/zip/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/console/FONT-LICENSE.txt
               ${CMAKE_BINARY_DIR}/zip/FONT-LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
# Its entries dated at SOURCE_DATE_EPOCH when that is set (scripts/make-release sets the
# commit's time), so that a release is the same zip from any clone of its commit.
string(TIMESTAMP zip_epoch "%s" UTC)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zip/date.txt CONTENT "${zip_epoch}\n")
add_custom_command(OUTPUT ${zip}
  COMMAND ${QUORBEL_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/write-zip ${zip} ${zip_epoch}
          $<TARGET_FILE:quorbel> ${zip_texts}
  DEPENDS quorbel ${PROJECT_SOURCE_DIR}/scripts/write-zip ${zip_texts}
          ${CMAKE_BINARY_DIR}/zip/date.txt
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
# Built with the programs: it takes a moment, and the tests check what it holds.
add_custom_target(quorbel_zip ALL DEPENDS ${zip})
set(QUORBEL_ZIP ${zip} PARENT_SCOPE)
