# The Debian package: the game in /usr/games, its assets in /usr/share/tapdrive (the
# executable finds them at ../share/tapdrive), a desktop entry, an icon and tapdrive(6).
# scripts/package builds it with CPack.

include(GNUInstallDirs)
# Packing installs what scripts/package built; it does not build everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(package_files ${PROJECT_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${package_files})

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${package_files}/tapdrive.png
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/make-icon ${package_files}/tapdrive.png
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-icon
  COMMENT "Drawing the icon"
  VERBATIM)
set(package_outputs ${package_files}/tapdrive.png)

# The man page is the --help text, so it never drifts from the flags.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${package_files}/tapdrive.6.gz
    COMMAND ${HELP2MAN} --no-info --section=6 "--name=a one-finger game of tapping, merging and driving"
            --output=${package_files}/tapdrive.6 $<TARGET_FILE:tapdrive>
    COMMAND gzip -9nf ${package_files}/tapdrive.6
    DEPENDS tapdrive
    COMMENT "Writing tapdrive(6) from --help"
    VERBATIM)
  list(APPEND package_outputs ${package_files}/tapdrive.6.gz)
  install(FILES ${package_files}/tapdrive.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/setup installs it): the package has no man page")
endif()
add_custom_target(tapdrive_package_files ALL DEPENDS ${package_outputs})

install(TARGETS tapdrive RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tapdrive)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/tapdrive.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${package_files}/tapdrive.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapdrive)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "tapdrive developers <tapdrive@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger game of tapping, merging and driving")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/deb)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed at run time: the font the interface draws with and Mesa's drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
