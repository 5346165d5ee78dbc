# What `cmake --install` and the .deb put on a machine: the two programs, the menu entry,
# the icons (drawn by the build), the AppStream metainfo, the man pages and the licence.
include(GNUInstallDirs)
set(ELEVENS_APP_ID org.elevens.Elevens)
# Debian keeps games in /usr/games (and /usr/local/games), which are on a user's PATH.
set(ELEVENS_INSTALL_GAMESDIR games CACHE STRING "Folder of the game program, under the prefix")
set(ELEVENS_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/elevens)

install(TARGETS elevens RUNTIME DESTINATION ${ELEVENS_INSTALL_GAMESDIR})
if(TARGET elevens-tool)
  install(TARGETS elevens-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/${ELEVENS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/data/${ELEVENS_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

foreach(page elevens.6 elevens-tool.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page} ${PROJECT_BINARY_DIR}/data/man/${page} @ONLY)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${PROJECT_BINARY_DIR}/data/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
# Debian's place and name for the licence of a package.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${ELEVENS_DOCDIR} RENAME copyright)

# The hicolor sizes desktops look for; elevens-icon draws each one.
set(ELEVENS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files)
foreach(size IN LISTS ELEVENS_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/${ELEVENS_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data/icons/${size}x${size}
    COMMAND elevens-icon ${size} ${png}
    DEPENDS elevens-icon
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(elevens-icons ALL DEPENDS ${icon_files})
