# What `cmake --install` and the .deb put on a machine: the two programs, the menu entry,
# the icons (drawn by the build), the AppStream metainfo, the man pages and the licence.
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/Counts.cmake)
# A distributor gives its own with -DELEVENS_APP_ID=... and -DELEVENS_MAINTAINER="Name <address>".
set(ELEVENS_APP_ID org.elevens.Elevens CACHE STRING "Reverse-DNS id of the menu entry, metainfo and icons")
set(ELEVENS_MAINTAINER "The Elevens developers <elevens@example.org>" CACHE STRING "Maintainer of the .deb")
set(ELEVENS_HOMEPAGE "https://elevens.example.org" CACHE STRING "Home page named by the metainfo and the .deb")
# Debian keeps games in /usr/games (and /usr/local/games), which are on a user's PATH.
set(ELEVENS_INSTALL_GAMESDIR games CACHE STRING "Folder of the game program, under the prefix")
set(ELEVENS_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/elevens)

# A games package keeps all its programs there, the translators' tool too.
set(ELEVENS_PROGRAMS elevens)
if(TARGET elevens-tool)
  list(APPEND ELEVENS_PROGRAMS elevens-tool)
endif()
install(TARGETS ${ELEVENS_PROGRAMS} RUNTIME DESTINATION ${ELEVENS_INSTALL_GAMESDIR})
# A stripped install (cpack, `cmake --install --strip`) also drops the compilers' notes,
# as Debian's own packages do.
find_program(ELEVENS_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
if(ELEVENS_OBJCOPY)
  foreach(program IN LISTS ELEVENS_PROGRAMS)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${ELEVENS_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ELEVENS_INSTALL_GAMESDIR}/${program}\")
    endif()")
  endforeach()
endif()

configure_file(${PROJECT_SOURCE_DIR}/data/elevens.desktop.in ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/data/elevens.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${ELEVENS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# Manual pages and the changelog are installed compressed, without a time stamp in the
# gzip header so two builds give the same files.
find_program(ELEVENS_GZIP gzip REQUIRED)
set(compressed_files)
foreach(page elevens.6 elevens-tool.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page} ${PROJECT_BINARY_DIR}/data/man/${page} @ONLY)
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(gz ${PROJECT_BINARY_DIR}/data/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${ELEVENS_GZIP} -9nkf ${PROJECT_BINARY_DIR}/data/man/${page}
    DEPENDS ${PROJECT_BINARY_DIR}/data/man/${page} VERBATIM)
  list(APPEND compressed_files ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/data/changelog @ONLY)
set(changelog_gz ${PROJECT_BINARY_DIR}/data/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${ELEVENS_GZIP} -9nkf ${PROJECT_BINARY_DIR}/data/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/data/changelog VERBATIM)
list(APPEND compressed_files ${changelog_gz})
add_custom_target(elevens-docs ALL DEPENDS ${compressed_files})
install(FILES ${changelog_gz} DESTINATION ${ELEVENS_DOCDIR})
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
