# Installing the desktop game, and its Debian package.
#   cmake --install build --prefix P    P/bin/cloudacre, its assets in P/share/cloudacre/ (where the
#                                       program looks, from its own place), a desktop entry, icons
#                                       and AppStream metainfo
#   cd build && cpack -G DEB            cloudacre_<version>_<arch>.deb (or scripts/package-deb.sh)
include(GNUInstallDirs)

# The id the desktop entry, the icons and the metainfo are named by (AppStream wants a reverse
# domain name).
set(CLOUDACRE_APP_ID org.cloudacre.cloudacre)
# The day PROJECT_VERSION was released, for the metainfo's release list.
set(CLOUDACRE_RELEASE_DATE 2027-01-03)
set(CLOUDACRE_ICON_SIZES 48 64 96 128 192 256 512)

install(TARGETS cloudacre RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the program reads at run time: the level, the items demo's definitions, the fonts.
set(cloudacre_data_dir ${CMAKE_INSTALL_DATADIR}/cloudacre)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/levels ${CMAKE_SOURCE_DIR}/assets/ItemsDemo DESTINATION ${cloudacre_data_dir})
foreach(font ${CLOUDACRE_FONTS})
  install(FILES ${CLOUDACRE_FONT_DIR}/${font} DESTINATION ${cloudacre_data_dir}/fonts)
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/packaging/cloudacre.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${CLOUDACRE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/cloudacre.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${CLOUDACRE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CLOUDACRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CLOUDACRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons are drawn by scripts/make-icons.py.
foreach(size ${CLOUDACRE_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/cloudacre-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CLOUDACRE_APP_ID}.png)
endforeach()

# The Debian package: its dependencies are those of the libraries the program links
# (dpkg-shlibdeps), and EGL, which GLFW opens at run time when the driver offers OpenGL ES only
# through it (the window's second try).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cloudacre)
set(CPACK_PACKAGE_VENDOR "Cloudacre")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rain-cloud idle farming game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a little rain cloud over your farm: fill it at the water flask, rain on
the garden beds you buy, watch the crops grow, and grow the farm bed by bed
with hired workers and upgrades.")
set(CLOUDACRE_PACKAGE_MAINTAINER "Cloudacre developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CLOUDACRE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libegl1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
