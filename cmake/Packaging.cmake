# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` puts in
# place, under /usr, with the binary stripped.
set(CPACK_PACKAGE_NAME zirc)
set(CPACK_PACKAGE_VENDOR "Zendrel")
set(CPACK_PACKAGE_CONTACT "Zendrel IRC maintainers <zirc@zendrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode IRC client for terminals")
set(CPACK_PACKAGE_DESCRIPTION
    "Zendrel IRC takes the whole terminal: a menu bar, a status line and overlapping, movable \
windows for the server, each channel, each private conversation and channel lists. \
Connections may use TLS.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read off the libraries the binary links (libncursesw6, libtinfo6,
# libssl3, the C and C++ run-time) by dpkg-shlibdeps; without it they are named by hand.
find_program(ZIRC_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZIRC_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6, libssl3")
endif()
include(CPack)
