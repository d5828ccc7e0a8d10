#!/bin/sh
# The page's scripts and the programs' page library through the pinned
# linter, which tools/setup installs into build-lint/ (npm ci).
#   lint_scripts.sh TOP          lints them: exit 0 when they are clean
#   lint_scripts.sh TOP planted  lints planted faults, each as the script it
#                                stands for: each must be the one problem found
# Exit 77 (skipped) when the linter is not installed.
set -u
top=$1
modules=$top/build-lint/node_modules
if [ ! -x "$modules/.bin/eslint" ]; then
  echo "no linter in $modules: tools/setup installs it"
  exit 77
fi
cd "$top" || exit 1
# The settings' own requires find the linter's packages there.
export NODE_PATH="$modules"
lint() { "$modules/.bin/eslint" --config platform/web/site/eslint.config.cjs "$@"; }

if [ "${2:-}" != planted ]; then
  lint platform/web/site platform/web/page platform/web/site/sw.js.in
  exit
fi

# Each planted fault: the script it is linted as, what the linter must say
# of it (its only problem: the other names are those the script may use),
# and its text.
failed=0
while IFS='|' read -r file said text; do
  out=$(printf '%s\n' "$text" | lint --stdin --stdin-filename "$file")
  if printf '%s' "$out" | grep -qF "$said" && printf '%s' "$out" | grep -q '1 problem '; then
    echo "refused, as it should be: $file: $text"
  else
    echo "NOT refused with \"$said\" alone: $file: $text"
    printf '%s\n' "$out"
    failed=1
  fi
done <<'CASES'
platform/web/site/planted.js|'cellsOfNowhere' is not defined|export const shown = cellsOfNowhere;
platform/web/site/planted.js|Expected '===' and instead saw '=='|export function blank(c) { return c == 0x20; }
platform/web/site/planted.js|Unexpected var|var queue = []; export { queue };
platform/web/site/planted.js|'sampleRate' is not defined|export const frames = sampleRate + createVorpa.length;
platform/web/site/worklet.js|'document' is not defined|registerProcessor('x', class extends AudioWorkletProcessor {}); document.title = '';
platform/web/site/sw.js.in|'window' is not defined|self.addEventListener('fetch', () => caches.keys() && window.close());
platform/web/page/page_library.js|'HEAP32' is not defined|mergeInto(LibraryManager.library, { f: function () { return kobaltHost.keys.wait(HEAP32); } });
CASES
exit $failed
