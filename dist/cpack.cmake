# The Debian package: `cpack --config BUILD/CPackConfig.cmake` after a build gives
# snapquit_<version>_<arch>.deb, for /usr, with stripped programs. A package for others is built
# with SNAPQUIT_DPKG_BUILDFLAGS on (see the README). Included from the top-level CMakeLists.txt,
# after every install() rule.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snapquit)
set(CPACK_PACKAGE_VENDOR "Snapquit")
set(CPACK_PACKAGE_CONTACT "Snapquit maintainers <maintainers@snapquit.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shut down, reboot or log off from the notification area")
# Lines of at most 79 characters: dpkg shows each behind a blank, and Debian's policy allows 80.
set(CPACK_PACKAGE_DESCRIPTION
    "Snapquit puts one icon in the desktop's notification area.  Mouse gestures\n"
    "on it, a popup menu with entries of your own, command-line switches and a\n"
    "timed command shut the computer down, reboot it, log you off, restart into\n"
    "text mode or the graphical session, start the screen saver or run a\n"
    "program.  Power commands go to logind and systemd over the system bus.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# dpkg-shlibdeps names every library the executables link, with its version. On Debian 12 that
# covers the plugins loaded at run time too: the xcb platform plugin is in libqt6gui6, the SVG
# icon engine in libqt6svg6 (qt6-qpa-plugins holds only the VNC platform, which we never use).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
