# The site's files, one name a line, sorted, in <site>/files.txt: what the
# page's show maker fetches to make a show's own site (the precompressed
# copies, made after it, are not the site's own files).
#   cmake -DSITE=... -P file_list.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(REMOVE_ITEM files files.txt)
list(SORT files)
list(JOIN files "\n" text)
file(WRITE ${SITE}/files.txt "${text}\n")
