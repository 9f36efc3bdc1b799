# Installation: the two libraries with their headers, pkg-config files and a
# CMake package; the resource compiler and its CMake helper; the program, its
# shipped files, desktop entry, icons and manual pages; the stand-in with its
# served files; and a Debian package of all of it (cpack -G DEB).
#
# Layout under the prefix (every path relative, so the tree can be moved):
#   lib/                      libvrx32.so.1, libwinlayer.so.1, libwinlayer_main.a
#   include/vrx32/            vrx32.h and its family headers
#   include/winlayer/         the layer's Windows headers (windows.h ...)
#   lib/pkgconfig/            vrx32.pc, winlayer.pc
#   lib/cmake/vrx32/          find_package(vrx32)
#   bin/                      VorlixDemo, vorlix-standin, vrx_rc
#   share/vorlix/shipped/     the files a new program directory starts with
#   share/vorlix/maker/       what the stand-in serves

include(CMakePackageConfigHelpers)

set(VRX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vrx32)
set(VRX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vorlix)

# Installed programs find the libraries beside them, wherever the prefix is.
set_target_properties(VorlixDemo vorlix-standin vrx_rc vrx32 PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS winlayer winlayer_main vrx32 vrx_rc EXPORT vrx32Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vrx32 ${CMAKE_INSTALL_INCLUDEDIR}/winlayer)
install(DIRECTORY library/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vrx32)
install(DIRECTORY platform/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/winlayer)

install(EXPORT vrx32Targets NAMESPACE vrx32:: DESTINATION ${VRX_PACKAGE_DIR})
configure_package_config_file(cmake/vrx32Config.cmake.in ${CMAKE_BINARY_DIR}/vrx32Config.cmake
  INSTALL_DESTINATION ${VRX_PACKAGE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/vrx32ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/vrx32Config.cmake ${CMAKE_BINARY_DIR}/vrx32ConfigVersion.cmake
  cmake/VrxResources.cmake DESTINATION ${VRX_PACKAGE_DIR})

# pkg-config files name the prefix relative to themselves (relocatable).
file(RELATIVE_PATH VRX_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc vrx32 winlayer)
  configure_file(cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(TARGETS VorlixDemo vorlix-standin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY program/shipped/ DESTINATION ${VRX_DATA_DIR}/shipped)
install(DIRECTORY tools/servers/maker/ DESTINATION ${VRX_DATA_DIR}/maker)
install(FILES program/samples/demo.vlx DESTINATION ${VRX_DATA_DIR}/samples)
install(FILES program/desktop/vorlix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128)
  install(FILES program/desktop/icons/vorlix-${size}.png DESTINATION
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vorlix.png)
endforeach()
install(FILES program/desktop/VorlixDemo.1 tools/servers/vorlix-standin.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VENDOR "Vorlix")
set(CPACK_PACKAGE_CONTACT "Vorlix developers <vorlix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Site-promotion program and the vrx32 multimedia library")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcurl4, libtiff6, libjpeg62-turbo, libgif7, libfreetype6, libfontconfig1, libcairo2, libpng16-16, libsdl2-2.0-0, fonts-liberation2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
