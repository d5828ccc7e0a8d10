# Writes SITE/sw.js from TEMPLATE: the files to keep when it is installed
# (FILES, joined by commas) and a version made from the contents of every
# file of the site (files.txt names them; they are kept when the maker is
# first used), so that a new build of any of them replaces what a browser keeps.
string(REPLACE "," ";" files "${FILES}")
file(STRINGS ${SITE}/files.txt listed)
list(REMOVE_ITEM listed sw.js)
set(digests "")
foreach(file files.txt ${listed})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 KOBALT_SITE_VERSION)
set(KOBALT_SITE_FILES "${FILES}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
