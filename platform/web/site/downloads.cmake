# The site's downloads beside the page, each shown on the page's control
# bar only when the site holds it: the sources as they are checked in
# (SOURCE_DIR, when it is a git checkout: git archive of its HEAD) and the
# DOS show folder (DOS_SHOW, when given and built) as a ZIP, with its
# launcher and player beside it for the page's show maker.
#   cmake -DSITE=... -DSOURCE_DIR=... -DDOS_SHOW=... -P downloads.cmake
set(shown "")
find_program(git git)
if(git AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${git} -C ${SOURCE_DIR} archive --format=tar.gz --prefix=kobalt/ -o ${SITE}/source.tar.gz HEAD
                  RESULT_VARIABLE failed)
  if(NOT failed)
    list(APPEND shown source)
  endif()
endif()
if(DOS_SHOW AND EXISTS ${DOS_SHOW}/KOBALT.EXE)
  file(MAKE_DIRECTORY ${SITE}/dos)
  # Sorted names and one fixed time: the same show folder gives the same
  # ZIP. Info-ZIP's zip without its extra fields (-X), which would keep each
  # file's access and change times (moved by any reader of the folder), of
  # copies whose times are set first.
  file(GLOB show RELATIVE ${DOS_SHOW} ${DOS_SHOW}/*)
  list(SORT show)
  find_program(zip zip)
  set(failed 1)
  if(zip)
    set(stage ${SITE}.dos)
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    foreach(name ${show})
      file(COPY ${DOS_SHOW}/${name} DESTINATION ${stage})
    endforeach()
    execute_process(COMMAND touch -d "1980-01-01 00:00:00 UTC" ${show} WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
    if(NOT failed)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip} -q -X -D ${SITE}/dos/kobalt-dos.zip ${show}
                      WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
    endif()
    file(REMOVE_RECURSE ${stage})
  else()
    message(WARNING "No zip (tools/setup web installs it): the site offers no DOS folder")
  endif()
  if(NOT failed)
    list(APPEND shown dos)
  endif()
  # The DOS launcher and player as they are, for the page's show maker.
  file(COPY ${DOS_SHOW}/KOBALT.EXE ${DOS_SHOW}/KOBALT.OVR DESTINATION ${SITE}/dos)
endif()
# The page's links to those it holds lose their "hidden".
file(READ ${SITE}/index.html page)
foreach(id ${shown})
  string(REGEX REPLACE "(<a id=\"${id}\"[^>]*) hidden>" "\\1>" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html "${page}")
