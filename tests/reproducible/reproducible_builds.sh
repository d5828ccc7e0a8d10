#!/usr/bin/env bash
# The same sources give the same files wherever they lie: two copies of
# this tree, in folders of different names and depths, each make the DOS
# programs (tools/dos), the web site (tools/web) and the Debian package
# (tools/package), all six builds at once; then every file of the two is
# compared byte for byte, and each one that differs is named.
#
#   reproducible_builds.sh SOURCE_TREE WORK_FOLDER
#
# WORK_FOLDER is emptied first and removed when everything matched.
set -euo pipefail
source_tree=$(realpath "$1")
work=$2
started=$SECONDS
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
copies=("$work/a/kobalt" "$work/second/copy-of-the-tree")

# The tree as a checkout has it: the files git knows of, changed or not
# (a tree that is no checkout: everything but the build folders).
copy_tree() {
  mkdir -p "$1"
  if git -C "$source_tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
      (cd "$source_tree" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$1" -xf -
  else
    tar -C "$source_tree" --exclude='./build*' -cf - . | tar -C "$1" -xf -
  fi
}

# Six builds share the machine's cores.
export JOBS=$(( ($(nproc) + 2) / 3 ))
pids=()
for copy in "${copies[@]}"; do
  copy_tree "$copy"
  # The site takes the DOS show folder's ZIP when it is there: the DOS
  # programs first, then the site; the package beside them.
  (cd "$copy" && tools/dos >"$copy/dos.log" 2>&1 && tools/web >"$copy/web.log" 2>&1) &
  pids+=("$!:$copy/dos.log and $copy/web.log")
  (cd "$copy" && tools/package >"$copy/package.log" 2>&1) &
  pids+=("$!:$copy/package.log")
done
failed=0
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    echo "reproducible: a build failed; its log ${entry#*:}:" >&2
    for log in ${entry#*:}; do [ -f "$log" ] && tail -30 "$log" >&2; done
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

# What is compared: the DOS programs and show folder, the site, the package.
compared=(build-dos/bin build-dos/show build-web/site build)
differ=()
files=0
for part in "${compared[@]}"; do
  first=${copies[0]}/$part second=${copies[1]}/$part
  while IFS= read -r -d '' f; do
    files=$((files + 1))
    if [ ! -e "$second/$f" ]; then
      differ+=("$part/$f (only in the first copy)")
    elif ! cmp -s "$first/$f" "$second/$f"; then
      differ+=("$part/$f")
    fi
  done < <(cd "$first" && find . -type f ! -name '*.log' -printf '%P\0' | sort -z)
  while IFS= read -r -d '' f; do
    [ -e "$first/$f" ] || differ+=("$part/$f (only in the second copy)")
  done < <(cd "$second" && find . -type f -printf '%P\0')
done

elapsed=$((SECONDS - started))
if [ ${#differ[@]} -ne 0 ]; then
  echo "reproducible: $files files compared in ${elapsed} s; these differ between ${copies[0]} and ${copies[1]}:"
  printf '  %s\n' "${differ[@]}"
  # A package that differs: which of its members, and how.
  for deb in "${copies[0]}"/build/*.deb; do
    name=$(basename "$deb")
    if ! cmp -s "$deb" "${copies[1]}/build/$name"; then
      for i in 0 1; do dpkg-deb -R "${copies[$i]}/build/$name" "$work/unpacked-$i" >/dev/null 2>&1 || true; done
      diff -r "$work/unpacked-0" "$work/unpacked-1" | head -20 || true
      for i in 0 1; do dpkg-deb --fsys-tarfile "${copies[$i]}/build/$name" | tar -tv --full-time >"$work/members-$i"; done
      diff "$work/members-0" "$work/members-1" | head -20 || true
    fi
  done
  exit 1
fi
echo "reproducible: $files files the same from both copies (the DOS programs, the site, the package), in ${elapsed} s"
rm -rf "$work"
