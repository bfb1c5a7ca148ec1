# Installing the game as a family's desktop installs it: `cmake --install`
# puts the program in bin/, its generated assets in share/cradlekin/ (the
# program finds them from its own folder, so a relocated tree plays too), a
# menu entry and the pipeline's icon; `cpack -G DEB` in the build folder makes
# a Debian package of that tree (tools/test-package.sh builds and plays it).
include(GNUInstallDirs)

install(TARGETS cradlekin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the generator writes, whatever kinds of file it makes; the build's own
# files in that folder (CMake's, the generator's manifest, stamp and source list)
# stay behind.
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cradlekin
        PATTERN "CMakeFiles" EXCLUDE PATTERN "*.cmake" EXCLUDE PATTERN ".assetgen-manifest.json" EXCLUDE
        PATTERN ".stamp" EXCLUDE PATTERN "asset-sources.txt" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/cradlekin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/assets/icons/cradlekin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME cradlekin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cradlekin")
set(CPACK_PACKAGE_CONTACT "Cradlekin maintainers <maintainers@cradlekin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's baby-care game")
set(CPACK_PACKAGE_DESCRIPTION
    "A child looks after a baby in six small activities: a mother's check-up, a diaper change, room cleaning and a bath, play, feeding and dress-up. It plays in a window, with the mouse as the finger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # cradlekin_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn in the DejaVu Sans copied among the assets; store and web
# addresses open with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
