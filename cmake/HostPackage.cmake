# The Debian package of ffgl-host for plugin developers, which `make dist` puts into the release
# archive: `cpack --config build/CPackConfig.cmake` in the build tree. dpkg-shlibdeps reads the
# libraries the built program links and names their packages as its dependencies, so that apt
# installs what it needs; the C library of the machine it was built on (Debian 12) is the oldest
# it runs with.
install(TARGETS ffgl-host RUNTIME DESTINATION bin COMPONENT host)
install(FILES ${PROJECT_SOURCE_DIR}/tools/ffgl-host/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION share/doc/ffgl-host COMPONENT host)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ffgl-host)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "FFGL 1.5 and FFGL 2.1 plugin host: shows, renders, describes and checks plugins")
set(CPACK_PACKAGE_CONTACT "Sparkfall <sparkfall@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the host: no other part of the tree is installed.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Sparkfall;host;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the EGL and GL libraries at run time, where dpkg-shlibdeps cannot see them; Mesa's
# drivers draw where the machine has no other (a headless build machine).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
# ffmpeg makes render's videos, xvfb-run lets play and the window checks run without a display.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, xvfb")
include(CPack)
