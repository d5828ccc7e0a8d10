# cmake --install <build> [--prefix P]: the three programs on the PATH
# (P/bin), their manual pages (P/share/man/man1) and the show's files
# (P/share/kobalt). The launcher itself goes to P/libexec/kobalt, a program
# that only the installed kobalt runs; bin/kobalt gives it a private folder
# with copies of the show's files for each run.
include(GNUInstallDirs)
if(NOT TARGET kobalt_installed)
  return()
endif()

install(TARGETS vorpa kview kobalt_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kobalt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kobalt)
install(FILES ${KOBALT_CLIP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kobalt)
install(FILES
  ${PROJECT_SOURCE_DIR}/player/vorpa.1
  ${PROJECT_SOURCE_DIR}/viewer/kview.1
  ${PROJECT_SOURCE_DIR}/launcher/kobalt.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The show's player is vorpa itself: a relative link keeps one copy of the
# program, keeps architecture-dependent files out of share/, and still
# holds when the prefix is moved. The installed kobalt copies what it points to.
file(RELATIVE_PATH player_from_data /${CMAKE_INSTALL_DATADIR}/kobalt /${CMAKE_INSTALL_BINDIR}/vorpa)
install(CODE "
  set(player_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/kobalt/KOBALT.OVR\")
  message(STATUS \"Installing: \${player_link} -> ${player_from_data}\")
  file(CREATE_LINK \"${player_from_data}\" \"\${player_link}\" SYMBOLIC)
")

# The desktop's menu entry, which starts the installed kobalt in a window,
# and its icon drawn from the title picture at build time.
install(FILES ${KOBALT_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KOBALT_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)

# The Debian package (tools/package): what the install above lays out under
# /usr, with its dependencies on the shared libraries found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kobalt)
set(CPACK_PACKAGE_CONTACT "Kobalt developers <kobalt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-era presentation package: voice player, show launcher, text viewer")
set(CPACK_PACKAGE_DESCRIPTION "vorpa describes the blocks of a Creative Voice File and sounds them as a
PC speaker would, through pulse-width modulation on a simulated PC; kobalt
puts on a short show in the terminal with a voice clip; kview pages through
a text file on a full-screen PC text screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# man reads the manual pages; the programs run without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
set(CPACK_STRIP_FILES ON)
include(CPack)
