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
