#!/bin/sh
# The service worker's version follows every file of the site: a small
# site's files.txt and sw.js made as the build makes them (file_list.cmake,
# then service_worker.cmake), then made again after one file has changed,
# a file the worker keeps when it is installed or one it keeps only once
# the maker has been used. Each change must give a new version, and the
# same files the same one.
#   site_version.sh SITE_SOURCES CMAKE WORK_FOLDER
set -eu
sources=$1
cmake=$2
site=$3/site
rm -rf "$site"
mkdir -p "$site/dos"
printf 'the page\n' >"$site/index.html"
printf 'the maker\n' >"$site/kobalt-make.wasm"
printf 'MZ\n' >"$site/dos/KOBALT.EXE"

version() {
  rm -f "$site/files.txt" "$site/sw.js"
  "$cmake" -DSITE="$site" -P "$sources/file_list.cmake"
  "$cmake" -DSITE="$site" -DFILES=index.html -DTEMPLATE="$sources/sw.js.in" -P "$sources/service_worker.cmake"
  sed -n "s/^const VERSION = 'kobalt-\([0-9a-f]*\)';$/\1/p" "$site/sw.js"
}

failed=0
first=$(version)
[ -n "$first" ] || { echo "no version in sw.js"; exit 1; }
listed=$(tr '\n' ' ' <"$site/files.txt")
if [ "$listed" != "dos/KOBALT.EXE index.html kobalt-make.wasm sw.js " ]; then
  echo "files.txt lists: $listed"
  failed=1
fi
[ "$(version)" = "$first" ] || { echo "the same files gave another version"; failed=1; }
for changed in index.html kobalt-make.wasm dos/KOBALT.EXE; do
  before=$(version)
  printf 'changed\n' >>"$site/$changed"
  after=$(version)
  if [ "$after" = "$before" ]; then
    echo "$changed changed, the version did not: $after"
    failed=1
  else
    echo "$changed changed: version $before, then $after"
  fi
done
rm -rf "$site"
exit $failed
