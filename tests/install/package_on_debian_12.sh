#!/usr/bin/env bash
# The Debian package as a user meets it on a fresh Debian 12: tools/package
# makes it from this tree, then tools/check_package installs it in a chroot
# that debootstrap makes afresh in WORK_FOLDER and runs every program there,
# kobalt-make show among them; the chroot is removed afterwards, whatever
# the outcome. Needs root and the network to a Debian mirror; without root,
# debootstrap or tmux it says so and is skipped (77).
#
#   package_on_debian_12.sh SOURCE_TREE WORK_FOLDER
set -euo pipefail
tree=$1
work=$2
[ "$(id -u)" -eq 0 ] || { echo "skipped: a chroot is made as root"; exit 77; }
for tool in debootstrap tmux; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/setup installs it)"; exit 77; }
done
started=$SECONDS
mkdir -p "$work"
work=$(realpath "$work")
cd "$tree"
tools/package
packaged=$SECONDS
status=0
CHROOT="$work/debian-12" tools/check_package --fresh || status=$?
rm -rf --one-file-system "$work/debian-12"
echo "package_on_debian_12: the package made in $((packaged - started)) s, checked in a fresh chroot in $((SECONDS - packaged)) s"
exit "$status"
