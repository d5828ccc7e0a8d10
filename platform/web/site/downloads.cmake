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
  # Sorted names and one fixed time: the same show folder gives the same ZIP.
  file(GLOB show RELATIVE ${DOS_SHOW} ${DOS_SHOW}/*)
  list(SORT show)
  # Python's zipfile, as cmake -E tar records each file's access and change
  # times in its ZIP entries.
  find_program(python python3 REQUIRED)
  execute_process(COMMAND ${python} -c [=[
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for name in sys.argv[2:]:
        entry = zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0))
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        with open(name, "rb") as f:
            archive.writestr(entry, f.read())
]=] ${SITE}/dos/kobalt-dos.zip ${show}
                  WORKING_DIRECTORY ${DOS_SHOW} RESULT_VARIABLE failed)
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
