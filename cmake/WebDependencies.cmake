# The browser build: every library was built for WebAssembly from Debian's source packages
# by scripts/web-deps.sh into one prefix; the header-only ones (GLM, CLI11, stb) are
# Debian's own headers, linked into that prefix's include folder. The targets carry the
# same names as on the desktop, so the engine's folders declare their links once.
set(ELEVENS_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
set(web_inc "${ELEVENS_WEB_PREFIX}/include")
set(web_lib "${ELEVENS_WEB_PREFIX}/lib")
foreach(f libSDL2.a libSDL2_mixer.a libBulletDynamics.a libDetour.a libfreetype.a libharfbuzz.a)
  if(NOT EXISTS "${web_lib}/${f}")
    message(FATAL_ERROR "${web_lib}/${f} is missing: run scripts/web-deps.sh first")
  endif()
endforeach()

function(web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  endif()
  foreach(l IN LISTS W_LIBS)
    target_link_libraries(${name} INTERFACE "${web_lib}/${l}")
  endforeach()
  if(W_OPTIONS)
    target_link_options(${name} INTERFACE ${W_OPTIONS})
  endif()
endfunction()

web_library(glm::glm INCLUDES ${web_inc})
web_library(CLI11::CLI11 INCLUDES ${web_inc})
set(STB_INCLUDE_DIR "${web_inc}/stb")
# The desktop links Debian's shared stb library; the browser has none, so the code of
# Debian's stb headers is compiled once here.
file(WRITE "${CMAKE_BINARY_DIR}/stb_code.c"
  "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
  "#include <stb_image.h>\n#include <stb_image_write.h>\n")
add_library(stb STATIC "${CMAKE_BINARY_DIR}/stb_code.c")
target_include_directories(stb SYSTEM PUBLIC "${STB_INCLUDE_DIR}")
web_library(SDL2::SDL2 INCLUDES ${web_inc}/SDL2 LIBS libSDL2.a)
web_library(SDL2_mixer::SDL2_mixer INCLUDES ${web_inc}/SDL2 LIBS libSDL2_mixer.a)
# WebGL 2 through emscripten's own GL library; no loader.
web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
web_library(OpenGL::GL)
web_library(PkgConfig::BULLET INCLUDES ${web_inc}/bullet
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
web_library(recastnavigation INCLUDES ${web_inc}/recastnavigation LIBS libDetourCrowd.a libDetour.a libRecast.a)
web_library(Freetype::Freetype INCLUDES ${web_inc}/freetype2 LIBS libfreetype.a)
web_library(harfbuzz::harfbuzz INCLUDES ${web_inc}/harfbuzz LIBS libharfbuzz.a libfreetype.a)
# The fonts are packed into the page's data at their Debian paths; there is no fontconfig.
web_library(Fontconfig::Fontconfig)
# Downloads go through the browser's fetch.
web_library(CURL::libcurl OPTIONS -sFETCH=1)
# The browser links every library into the page: each use_<name> is the library itself.
foreach(pair sdl2=SDL2::SDL2 mixer=SDL2_mixer::SDL2_mixer freetype=Freetype::Freetype harfbuzz=harfbuzz::harfbuzz
             fontconfig=Fontconfig::Fontconfig curl=CURL::libcurl)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 target)
  add_library(use_${name} INTERFACE)
  target_link_libraries(use_${name} INTERFACE ${target})
endforeach()
# Single-threaded: threads would need cross-origin isolation headers from the server.
web_library(Threads::Threads)

# The match's navigation mesh is baked by the desktop build of the baking tool: the same
# program bakes the same mesh for both platforms.
set(ELEVENS_NAVBAKE "" CACHE FILEPATH "A desktop elevens-navbake (the web build cannot run its own)")
if(NOT ELEVENS_NAVBAKE)
  message(FATAL_ERROR "Set ELEVENS_NAVBAKE to a desktop build's elevens-navbake (scripts/web.sh does)")
endif()
set(ELEVENS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ELEVENS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# C++ exceptions are off by default in emscripten; the game defines some calls to throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
