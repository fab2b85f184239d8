# SNAPQUIT_DPKG_BUILDFLAGS: build with the flags Debian builds its packages with, as
# dpkg-buildflags gives them with every hardening feature on (hardening=+all): -O2,
# _FORTIFY_SOURCE, the stack protector, format checks, and a read-only relocation table bound at
# start (relro, now). A package build turns it on (see the README). Included from the top-level
# CMakeLists.txt before any target.
option(SNAPQUIT_DPKG_BUILDFLAGS
       "Build with the Debian package flags from dpkg-buildflags (hardening=+all)" OFF)
if(NOT SNAPQUIT_DPKG_BUILDFLAGS)
  return()
endif()
if(SNAPQUIT_SANITIZE)
  message(FATAL_ERROR "SNAPQUIT_DPKG_BUILDFLAGS and SNAPQUIT_SANITIZE exclude each other: "
                      "_FORTIFY_SOURCE and AddressSanitizer both wrap the string functions")
endif()
find_program(SNAPQUIT_DPKG_BUILDFLAGS_TOOL dpkg-buildflags REQUIRED)

# "$(dpkg-buildflags --get NAME)" as a list of arguments. Run from the source folder, so that
# -ffile-prefix-map writes paths relative to it into the binaries.
function(snapquit_dpkg_flags name out)
  set(options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  if(options STREQUAL "")
    set(options "hardening=+all")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
            ${SNAPQUIT_DPKG_BUILDFLAGS_TOOL} --get ${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed: ${status}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

snapquit_dpkg_flags(CPPFLAGS dpkg_cppflags)
snapquit_dpkg_flags(CXXFLAGS dpkg_cxxflags)
snapquit_dpkg_flags(LDFLAGS dpkg_ldflags)
add_compile_options(${dpkg_cppflags} ${dpkg_cxxflags})
add_link_options(${dpkg_ldflags})
string(JOIN " " shown ${dpkg_cppflags} ${dpkg_cxxflags})
string(JOIN " " shown_ld ${dpkg_ldflags})
message(STATUS "dpkg-buildflags: compiling with ${shown}, linking with ${shown_ld}")
