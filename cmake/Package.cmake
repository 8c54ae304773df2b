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

# The man page: the options are the --help text, the exit status is the scenario docs' list,
# and the rest comes from cmake/debian/tapdrive.h2m; docs/ paths point where the package puts them.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man ${package_files}/tapdrive.6)
  add_custom_command(OUTPUT ${man}.gz
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/debian/man-sections.py
            ${PROJECT_SOURCE_DIR}/cmake/debian/tapdrive.h2m ${PROJECT_SOURCE_DIR}/docs/scenarios.md
            ${package_files}/tapdrive.h2m
    COMMAND ${HELP2MAN} --no-info --section=6 "--name=a one-finger game of tapping, merging and driving"
            --include=${package_files}/tapdrive.h2m --output=${man} $<TARGET_FILE:tapdrive>
    COMMAND sed -i -e "s|docs/\\([a-z-]*\\)\\.md|/usr/share/doc/tapdrive/\\1.md|g" ${man}
    COMMAND gzip -9nf ${man}
    DEPENDS tapdrive ${PROJECT_SOURCE_DIR}/cmake/debian/man-sections.py
            ${PROJECT_SOURCE_DIR}/cmake/debian/tapdrive.h2m ${PROJECT_SOURCE_DIR}/docs/scenarios.md
    COMMENT "Writing tapdrive(6)"
    VERBATIM)
  list(APPEND package_outputs ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/setup installs it): the package has no man page")
endif()
install(TARGETS tapdrive RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tapdrive)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/tapdrive.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${package_files}/tapdrive.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The docs a player or a packager reads, where the man page points.
set(package_docs README.md docs/scenarios.md docs/tools.md docs/engine.md docs/remote-settings.md
                 docs/telemetry.md docs/autoplay.md docs/game.md docs/rules.md)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tapdrive)
foreach(doc ${package_docs})
  install(FILES ${PROJECT_SOURCE_DIR}/${doc} DESTINATION ${doc_dir})
endforeach()

set(TAPDRIVE_MAINTAINER "tapdrive developers <maintainers@tapdrive.example>"
    CACHE STRING "The package's maintainer, name and mail address")
set(TAPDRIVE_DEB_VERSION ${PROJECT_VERSION}-1)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${package_files}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${package_files}/changelog.Debian
               @ONLY)
add_custom_command(OUTPUT ${package_files}/changelog.Debian.gz
  COMMAND gzip -9nkf ${package_files}/changelog.Debian
  DEPENDS ${package_files}/changelog.Debian
  VERBATIM)
list(APPEND package_outputs ${package_files}/changelog.Debian.gz)
install(FILES ${package_files}/copyright ${package_files}/changelog.Debian.gz DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tapdrive)

# As dh_strip does: no symbol, comment or note sections left in the installed executable.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment
                --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/tapdrive\")")
add_custom_target(tapdrive_package_files ALL DEPENDS ${package_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapdrive)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT ${TAPDRIVE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger game of tapping, merging and driving")
set(CPACK_PACKAGE_DESCRIPTION "Tap to drive a car down a track that grows with every level. Coins from the
ride buy upgraders on a board; two of a kind merge into a stronger one, and
the car's nitro, wheels, engine and rollers grow with them. Levels end at the
finish line, and progress is saved as you play.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/deb)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but opened at run time: the interface's font, GL through libglvnd (EGL, GL, GLX)
# with Mesa behind it, and udev, which SDL opens to find devices.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libegl1, libgl1, libglx0, libegl-mesa0, libglx-mesa0, libgl1-mesa-dri, libudev1")
set(CPACK_STRIP_FILES ON)
include(CPack)
