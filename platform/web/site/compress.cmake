# Each file of the site (FILES, joined by commas) also precompressed beside
# it, for servers that send a file's .gz or .br to a browser that takes it
# (doc/web.md shows a server's settings): gzip at its best, and brotli's when
# BROTLI is given.
#   cmake -DSITE=... -DFILES=... -DGZIP=... [-DBROTLI=...] -P compress.cmake
string(REPLACE "," ";" files "${FILES}")
foreach(file ${files})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${SITE}/${file}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${SITE}/${file}")
    endif()
  endif()
endforeach()
