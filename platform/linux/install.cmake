# cmake --install <build> [--prefix P]: the three programs on the PATH
# (P/bin), their manual pages (P/share/man/man1), the show's files
# (P/share/kobalt) and the changelog and copyright (P/share/doc/kobalt). The launcher itself goes to P/libexec/kobalt, a program
# that only the installed kobalt runs; bin/kobalt gives it a private folder
# with copies of the show's files for each run.
include(GNUInstallDirs)
if(NOT TARGET kobalt_installed)
  return()
endif()

install(TARGETS vorpa kview kobalt_installed kobalt-make RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kobalt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kobalt)
install(FILES ${KOBALT_CLIP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kobalt)

# What kobalt-make show makes the other homes' shows of, built by their own
# toolchains (tools/package builds both first and names them here): the DOS
# launcher and player in P/share/kobalt/dos, the web page's site in
# P/share/kobalt/site. kobalt-make finds them there (its manual page says
# where else it looks).
set(KOBALT_SHIPPED_DOS_BUILD "" CACHE PATH "A DOS build (tools/dos DIR) whose launcher and player the install ships for kobalt-make show")
set(KOBALT_SHIPPED_SITE "" CACHE PATH "A web build's site (tools/web DIR: DIR/site) that the install ships for kobalt-make show")
if(KOBALT_SHIPPED_DOS_BUILD)
  install(FILES ${KOBALT_SHIPPED_DOS_BUILD}/bin/KOBALT.EXE DESTINATION ${CMAKE_INSTALL_DATADIR}/kobalt/dos)
  install(FILES ${KOBALT_SHIPPED_DOS_BUILD}/bin/VORPA.EXE DESTINATION ${CMAKE_INSTALL_DATADIR}/kobalt/dos RENAME KOBALT.OVR)
endif()
if(KOBALT_SHIPPED_SITE)
  install(DIRECTORY ${KOBALT_SHIPPED_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kobalt/site PATTERN ".*" EXCLUDE)
endif()

# The package's maintainer, also named in its changelog and copyright file;
# DEBFULLNAME and DEBEMAIL, as Debian's tools read them, when they are set.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(kobalt_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(kobalt_maintainer_default "Kobalt developers <kobalt@example.org>")
endif()
set(KOBALT_MAINTAINER "${kobalt_maintainer_default}" CACHE STRING "The Debian package's maintainer: Name <address>")

# The manual pages and the changelog compressed as Debian keeps them
# (gzip -9n: no name or time stamp inside, so the same text gives the same
# bytes), and the copyright file, all made in <build>/doc.
find_program(KOBALT_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc_dir}/copyright @ONLY)
set(compressed_docs)
foreach(text player/vorpa.1 viewer/kview.1 launcher/kobalt.1 maker/kobalt-make.1 changelog)
  get_filename_component(name ${text} NAME)
  if(name STREQUAL changelog)
    set(source ${doc_dir}/changelog)
  else()
    set(source ${PROJECT_SOURCE_DIR}/${text})
  endif()
  add_custom_command(
    OUTPUT ${doc_dir}/${name}.gz
    COMMAND ${KOBALT_GZIP} -9n -c ${source} > ${doc_dir}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed_docs ${doc_dir}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${doc_dir}/vorpa.1.gz ${doc_dir}/kview.1.gz ${doc_dir}/kobalt.1.gz ${doc_dir}/kobalt-make.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/changelog.gz ${doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_PACKAGE_CONTACT "${KOBALT_MAINTAINER}")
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
