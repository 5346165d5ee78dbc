# The hardening Debian builds its packages with (what dpkg-buildflags gives): a strong stack
# protector, checked string and memory calls, format checks, and a read-only, fully bound
# relocation table. Checked string calls need the optimiser, so debug builds go without them.
# Flags a distributor passes (CFLAGS, CXXFLAGS, LDFLAGS) come first and win where they differ.
option(ELEVENS_HARDENING "Build with Debian's hardening flags" ON)

function(elevens_hardening target)
  # WebAssembly has no stack canary and no ELF relocation table: the browser's sandbox
  # stands in for both.
  if(NOT ELEVENS_HARDENING OR EMSCRIPTEN)
    return()
  endif()
  target_compile_options(${target} INTERFACE -fstack-protector-strong -Wformat -Werror=format-security)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS} $ENV{CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(${target} INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  target_link_options(${target} INTERFACE LINKER:-z,relro LINKER:-z,now)
endfunction()
