# Where a distribution puts the game: the program (in games/, as a distribution's games are), its
# desktop entry, icons drawn from the scene's art at build time, AppStream metainfo, the man page,
# and the package's changelog and copyright.
include(GNUInstallDirs)

set(ZANDORO_INSTALL_GAMESDIR "games" CACHE STRING "Where the program is installed, under the prefix")
set(ZANDORO_PACKAGE_CONTACT "The Zandoro developers <zandoro@example.org>" CACHE STRING "Maintainer of the package")
set(CPACK_PACKAGE_CONTACT "${ZANDORO_PACKAGE_CONTACT}")
string(REGEX REPLACE ".*<(.*)>.*" "\\1" ZANDORO_PACKAGE_EMAIL "${ZANDORO_PACKAGE_CONTACT}")
# The changelog's date is the release's, written as Debian's changelogs write dates.
execute_process(COMMAND date -u -R -d "${ZANDORO_RELEASE_DATE}" OUTPUT_VARIABLE ZANDORO_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_result)
if(NOT date_result EQUAL 0)
  message(FATAL_ERROR "ZANDORO_RELEASE_DATE is not a date: ${ZANDORO_RELEASE_DATE}")
endif()
string(SUBSTRING "${ZANDORO_RELEASE_DATE}" 0 4 ZANDORO_RELEASE_YEAR)

set(ZANDORO_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game for its metainfo")

set(desktop_dir ${PROJECT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/data/zandoro.desktop.in ${desktop_dir}/${ZANDORO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/zandoro.metainfo.xml.in ${desktop_dir}/${ZANDORO_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/zandoro.6.in ${desktop_dir}/zandoro.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${desktop_dir}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${desktop_dir}/copyright @ONLY)

# Debian compresses man pages; -n keeps the file the same from build to build.
add_custom_command(OUTPUT ${desktop_dir}/zandoro.6.gz
  COMMAND gzip -9 -n -c ${desktop_dir}/zandoro.6 > ${desktop_dir}/zandoro.6.gz
  DEPENDS ${desktop_dir}/zandoro.6 VERBATIM)
add_custom_command(OUTPUT ${desktop_dir}/changelog.gz
  COMMAND gzip -9 -n -c ${desktop_dir}/changelog > ${desktop_dir}/changelog.gz
  DEPENDS ${desktop_dir}/changelog VERBATIM)
add_custom_command(OUTPUT ${desktop_dir}/icons.stamp
  COMMAND zandoro-make-icons ${desktop_dir}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${desktop_dir}/icons.stamp
  DEPENDS zandoro-make-icons VERBATIM)
add_custom_target(zandoro_desktop_files ALL
  DEPENDS ${desktop_dir}/zandoro.6.gz ${desktop_dir}/changelog.gz ${desktop_dir}/icons.stamp)

install(TARGETS zandoro RUNTIME DESTINATION ${ZANDORO_INSTALL_GAMESDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compiler's notes, as Debian's
# own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZANDORO_INSTALL_GAMESDIR}/zandoro\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${desktop_dir}/${ZANDORO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${ZANDORO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${desktop_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${desktop_dir}/zandoro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop_dir}/changelog.gz ${desktop_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zandoro)

# cpack -G DEB: the library packages it needs are read off the program by dpkg-shlibdeps; the
# fonts are opened by path, so their package is named here.
set(CPACK_PACKAGE_NAME zandoro)
set(CPACK_PACKAGE_VENDOR "The Zandoro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless side-scrolling arcade runner")
set(CPACK_PACKAGE_DESCRIPTION "Your runner keeps going on the spot while the desert scrolls past:
click, tap or press a key or a gamepad button to jump. Clear the walls,
each announced by a warning marker, and collect ingredients and tacos
for points. Catch a taco for Taco Time: for a while you are a fireball
that blows walls up, to its own music. Every level raises the speed,
and the game keeps a top-ten table of your best runs.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZANDORO_HOME_PAGE}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

# The world-table server: its own component, left out of the game's install and package.
#   cmake --install BUILD --component server
if(TARGET zandoro-server)
  add_custom_command(OUTPUT ${desktop_dir}/zandoro-server.8.gz
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/zandoro-server.8 > ${desktop_dir}/zandoro-server.8.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/zandoro-server.8 VERBATIM)
  add_custom_target(zandoro_server_files ALL DEPENDS ${desktop_dir}/zandoro-server.8.gz)
  install(TARGETS zandoro-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${desktop_dir}/zandoro-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server EXCLUDE_FROM_ALL)
  # The unit names the program where it is installed: the prefix is known only at install time.
  install(CODE "
    file(READ \"${PROJECT_SOURCE_DIR}/data/zandoro-server.service.in\" unit)
    string(REPLACE \"@CMAKE_INSTALL_FULL_BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" unit \"\${unit}\")
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
    message(STATUS \"Installing: \${dir}/zandoro-server.service\")
    file(MAKE_DIRECTORY \"\${dir}\")
    file(WRITE \"\${dir}/zandoro-server.service\" \"\${unit}\")
  " COMPONENT server EXCLUDE_FROM_ALL)
endif()
