#!/usr/bin/env bash
# The include rules of src/, checked on every file:
# - each folder's README.md says, in its "May include:" line, which other
#   folders its files may include; a file includes nothing else, so that a
#   folder's reader knows what it stands on;
# - those lines order the folders: none includes, through any chain, a folder
#   that includes it (nothing includes upward);
# - the comparison never includes the fast engine, whatever the READMEs say:
#   the walk that defines every verdict stands without the shortcuts;
# - the SIMD blocks (fast/wide_blocks.h) are included only by the fast engine
#   and by the check's bulk count;
# - every header opens with a comment that says what it holds.
#   bash tests/include_rules.sh [SOURCE_ROOT]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"
faults=0
fault() {
  echo "include rules: $*" >&2
  faults=$((faults + 1))
}

declare -A allowed
folders=()
for dir in */; do
  folder=${dir%/}
  folders+=("$folder")
  if [ ! -f "$folder/README.md" ]; then
    fault "$folder/ has no README.md saying what it holds and what it may include"
    continue
  fi
  line=$(grep -m1 '^May include:' "$folder/README.md" || true)
  [ -n "$line" ] || fault "$folder/README.md has no 'May include:' line"
  list=${line#May include:}
  allowed[$folder]=" $(echo "$list" | tr ',.' '  ' | xargs) "
done

simd_blocks="fast/wide_blocks.h"
simd_users_re='^(fast/.*|check/check_bulk\.h)$'

for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  folder=$(dirname "$file")
  if [[ $file == *.h ]] && ! head -1 "$file" | grep -q '^//'; then
    fault "$file does not open with a comment saying what it holds"
  fi
  while read -r included; do
    [ -n "$included" ] || continue
    [ -f "$included" ] || fault "$file includes \"$included\", which is no file under src/"
    target=$(dirname "$included")
    if [ "$folder" != "." ] && [ "$target" != "$folder" ] &&
      [[ ${allowed[$folder]-} != *" $target "* ]]; then
      fault "$file includes $included, but $folder/ may include only:${allowed[$folder]-}"
    fi
    if [ "$folder" = comparison ] && [ "$target" = fast ]; then
      fault "$file: the comparison includes the fast engine ($included)"
    fi
    if [ "$included" = "$simd_blocks" ] && ! [[ $file =~ $simd_users_re ]]; then
      fault "$file includes the SIMD blocks ($included): only fast/ and check/check_bulk.h may"
    fi
  done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
done

# No folder reaches itself through the allowed includes (depth-first, by colour).
declare -A colour
reaches_itself() {
  local folder=$1 next
  colour[$folder]=grey
  for next in ${allowed[$folder]-}; do
    [ -n "${allowed[$next]+set}" ] || continue
    if [ "${colour[$next]-white}" = grey ]; then
      fault "folders include each other in a loop, through $folder/ and $next/"
      return
    fi
    [ "${colour[$next]-white}" = white ] && reaches_itself "$next"
  done
  colour[$folder]=black
}
for folder in "${folders[@]}"; do
  [ "${colour[$folder]-white}" = white ] && reaches_itself "$folder"
done

if [ "$faults" -gt 0 ]; then
  echo "include rules: $faults fault(s)" >&2
  exit 1
fi
echo "include rules: ${#folders[@]} folders, every include allowed"
