# Installing the game where a desktop looks for it (cmake --install, GNUInstallDirs), and the Debian
# package (cpack, or scripts/package):
#   bin/chromaring                                 the game
#   share/chromaring/assets/                       levels, texts, service settings
#   share/applications/<id>.desktop                the menu entry
#   share/icons/hicolor/{N}x{N}|scalable/apps/     the icon, from packaging/icons
#   share/metainfo/<id>.metainfo.xml               what software centres show
# The typeface is not shipped: the game opens DejaVu Sans where Debian's fonts-dejavu-core puts it, and the
# package depends on that.
include(GNUInstallDirs)

set(CHROMARING_APP_ID com.chromaring.ChromaRing)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The installed game finds its assets from its own folder, so an installed tree can move (and a .deb's
# prefix is not the one configured here).
file(RELATIVE_PATH CHROMARING_INSTALLED_ASSETS /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_DATADIR}/chromaring/assets)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/resources.cpp TARGET_DIRECTORY chromaring_core APPEND
             PROPERTY COMPILE_DEFINITIONS CHROMARING_INSTALLED_ASSETS="${CHROMARING_INSTALLED_ASSETS}")

install(TARGETS chromaring RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/chromaring/assets)
install(FILES ${PACKAGING_DIR}/linux/${CHROMARING_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/linux/${CHROMARING_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_DIR}/icons/chromaring.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${CHROMARING_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PACKAGING_DIR}/icons/png/chromaring-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CHROMARING_APP_ID}.png)
endforeach()

# Installs into a temporary prefix and plays the installed game from another folder.
if(CHROMARING_BUILD_TESTS)
  add_test(NAME install_prefix
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/prefix_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${CHROMARING_APP_ID})
endif()

# ---- the Debian package: cpack -G DEB in the build folder (scripts/package puts it in dist/)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromaring)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Chroma Ring team")
# The game has no web site or mail address of its own yet: none is made up here.
set(CPACK_PACKAGE_CONTACT "Chroma Ring team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger arcade game: spin the ring so every ball meets its colour")
# The long text under the summary; CPack indents it as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION "A ring of coloured arcs sits in the middle of a portrait screen and balls
fly in from above and below. Spin the ring by dragging so that every ball meets
the arc of its own colour; a ball that meets another colour, or a dead zone,
damages the ring. Reach each level's goal to move on.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the game links (SDL2, SDL2_ttf, the C++ runtime), as dpkg-shlibdeps finds them; the
# typeface is opened by path, OpenSSL's libcrypto.so.3 when a save record is first read or written and
# libwebp.so.7 with libwebpmux.so.3 when a clip is made, so they are named here (libcrypto's package was
# renamed for 64-bit time on newer releases).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libssl3 | libssl3t64, libwebp7, libwebpmux3")
# The build's debugging information stays in the build folder.
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
