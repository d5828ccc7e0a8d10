# Writes SITE/sw.js from TEMPLATE: the files to keep (FILES, joined by
# commas) and a version made from their contents.
string(REPLACE "," ";" files "${FILES}")
set(digests "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 KOBALT_SITE_VERSION)
set(KOBALT_SITE_FILES "${FILES}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
