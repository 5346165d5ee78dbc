# Shared compile settings and small helpers so every folder is declared the same way.
add_library(elevens_options INTERFACE)
target_compile_options(elevens_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)
if(ELEVENS_WERROR)
  target_compile_options(elevens_options INTERFACE -Werror)
endif()
# GCC 12 warns of overlapping copies inside std::string concatenation at -O3 where there are none.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(elevens_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
# Release builds optimise across files at link time: each frame calls many small functions
# that live in other files (node poses, math helpers, component checks). One partition keeps
# the link to one process; x86-64 has no fused multiply-add to contract into, so results are
# bit for bit those of a build without it.
option(ELEVENS_LTO "Link-time optimisation in release builds" ON)
if(ELEVENS_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ELEVENS_SANITIZE)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT elevens_ipo OUTPUT elevens_ipo_why LANGUAGES C CXX)
  if(elevens_ipo)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    target_link_options(elevens_options INTERFACE -flto-partition=one)
  else()
    message(STATUS "No link-time optimisation: ${elevens_ipo_why}")
  endif()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 also sees impossible sizes in std::string copies once it inlines across files.
  target_link_options(elevens_options INTERFACE "$<$<CONFIG:Release>:-Wno-stringop-overflow;-Wno-stringop-overread>")
endif()
include(${PROJECT_SOURCE_DIR}/cmake/Hardening.cmake)
elevens_hardening(elevens_options)
if(ELEVENS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ELEVENS_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  # Coverage for libFuzzer in every library; only the fuzz programs link its main.
  target_compile_options(elevens_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(elevens_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(ELEVENS_SANITIZE)
  target_compile_options(elevens_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(elevens_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(elevens_options INTERFACE GLM_FORCE_LEFT_HANDED GLM_FORCE_DEPTH_ZERO_TO_ONE GLM_ENABLE_EXPERIMENTAL)
target_include_directories(elevens_options INTERFACE ${PROJECT_SOURCE_DIR})
# The services' identifiers a build may give (game/services/ServiceSettings.h has the defaults),
# the same in every target so every file sees one value.
foreach(id ELEVENS_AD_GAME_ID ELEVENS_AD_BANNER_ID ELEVENS_AD_INTERSTITIAL_ID ELEVENS_AD_REWARDED_ID
           ELEVENS_LEADERBOARD_ID ELEVENS_STORE_NAME ELEVENS_ANALYTICS_CLASS ELEVENS_ANALYTICS_APP_ID)
  if(DEFINED ${id})
    target_compile_definitions(elevens_options INTERFACE "${id}=\"${${id}}\"")
  endif()
endforeach()
target_link_libraries(elevens_options INTERFACE glm::glm)

# elevens_library(NAME DIRS d1 [d2 ...] DEPS [deps ...]): a static library from every .cpp in the folders.
function(elevens_library name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  # Sources in a desktop/ or web/ folder are one platform's side of an engine interface.
  if(EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/desktop/[^/]*$")
  else()
    list(FILTER srcs EXCLUDE REGEX "/web/[^/]*$")
  endif()
  if(NOT srcs)  # a service not written yet: an empty placeholder keeps the graph whole
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE elevens_options ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC elevens_options ${L_DEPS})
endfunction()

# elevens_test(NAME DIRS d1 [d2 ...] DEPS [deps ...]): one GoogleTest program from every .cpp in tests/<d>.
function(elevens_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE elevens_options elevens_testsupport GTest::gtest_main ${T_DEPS})
  # A second variable here would be lost (gtest_discover_tests flattens the list): the quiet
  # log comes from the test presets' environment.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# elevens_bench(NAME FILE [DEPS ...]): one Google Benchmark program.
function(elevens_bench name file)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/bench/${file})
  target_link_libraries(${name} PRIVATE elevens_options benchmark::benchmark ${ARGN})
endfunction()
