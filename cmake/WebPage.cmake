# The browser build's page: elevens.js/.wasm/.data from the elevens program, with the
# page (web/) beside them in the build folder.
# The fonts are the ones the game looks for, read from its own table of them, so the page
# cannot pack one face while the game wants another.
file(STRINGS "${PROJECT_SOURCE_DIR}/engine/text/FontFiles.h" web_font_lines REGEX "\"/usr/share/fonts/[^\"]+\"")
set(web_fonts)
foreach(line IN LISTS web_font_lines)
  string(REGEX MATCH "/usr/share/fonts/[^\"]+" f "${line}")
  list(APPEND web_fonts ${f})
endforeach()
if(NOT web_fonts)
  message(FATAL_ERROR "no font paths found in engine/text/FontFiles.h")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/engine/text/FontFiles.h")
set(web_pack)
foreach(f IN LISTS web_fonts)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: scripts/install-deps.sh play installs the font packages")
  endif()
  # Each font keeps its Debian path, where the game looks for it.
  list(APPEND web_pack "SHELL:--preload-file ${f}@${f}")
endforeach()
set(ELEVENS_WEB_OUTPUT "${PROJECT_BINARY_DIR}/page" CACHE PATH "The folder the page is built into")
set_target_properties(elevens PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ELEVENS_WEB_OUTPUT}")
target_link_options(elevens PRIVATE
  # The frame loop stays as on the desktop: it yields to the browser at each presented
  # frame and at each wait, which asyncify turns into returns to the event loop.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','callMain']"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/engine.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  # Options with a $ in them, which the build tool would take for its own.
  "@${PROJECT_SOURCE_DIR}/web/link-options.rsp"
  ${web_pack})
set_property(TARGET elevens APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/engine.js
  ${PROJECT_SOURCE_DIR}/web/link-options.rsp
  ${PROJECT_SOURCE_DIR}/web/pre.js)
foreach(f index.html page.js page.css)
  configure_file(${PROJECT_SOURCE_DIR}/web/${f} ${ELEVENS_WEB_OUTPUT}/${f} COPYONLY)
endforeach()
