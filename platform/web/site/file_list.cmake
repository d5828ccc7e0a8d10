# The site's files, one name a line, sorted, in <site>/files.txt: what the
# page's show maker fetches to make a show's own site, and what the service
# worker keeps once the maker has been used (the precompressed copies, made
# after it, are not the site's own files). The service worker, sw.js, is
# written after this list (its version is made from the files it names)
# and is one of them.
#   cmake -DSITE=... -P file_list.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(REMOVE_ITEM files files.txt)
list(APPEND files sw.js)
list(REMOVE_DUPLICATES files)
list(SORT files)
list(JOIN files "\n" text)
file(WRITE ${SITE}/files.txt "${text}\n")
