#!/usr/bin/env bash
# Checks one way the program is delivered, then runs the end-to-end tests
# against the program delivered that way.
#   packaging_test.sh <static|single|install|deb|zip> <source dir> <build dir> <end_to_end_tests>
# The build under test sets, in the environment: CXX and CXXFLAGS, its
# compiler and flags; EMULATOR, what runs its programs here (Wine for a
# Windows build; empty when they run as they are); EXECUTABLE_SUFFIX; STRIP,
# the tool that strips its programs' symbols (if any).
set -euo pipefail
variant=$1 source=$2 build=$3 end_to_end=$4
CXX=${CXX:-g++} CXXFLAGS=${CXXFLAGS:-} EMULATOR=${EMULATOR:-} EXECUTABLE_SUFFIX=${EXECUTABLE_SUFFIX:-}
STRIP=${STRIP:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The version, as the first entry of CHANGELOG.md gives it: every delivery must
# carry this one.
version=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$source/CHANGELOG.md" | head -n 1)
[ -n "$version" ] || fail "no version in CHANGELOG.md"

# The compressed manual page must render without a single warning and name the
# version and the license.
check_manual() {
  local warnings page
  gzip -t "$1" || fail "manual page $1 is not gzip-compressed"
  warnings=$(zcat "$1" | groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$warnings" ] || fail "manual page warnings: $warnings"
  page=$(zcat "$1")
  grep -q "^\.TH DEFAULT_VALIDATOR 1 .* \"default_validator $version\"" <<<"$page" ||
    fail "manual page does not name version $version"
  grep -q "MIT License" <<<"$page" || fail "manual page does not name the license"
}

# The copyright file and the changelog beside the program.
check_documents() {
  local doc=$1
  grep -q "^License: MIT$" "$doc/copyright" || fail "copyright file lacks 'License: MIT'"
  grep -q "THE SOFTWARE IS PROVIDED" "$doc/copyright" || fail "copyright file lacks the license text"
  zcat "$doc/changelog.gz" | head -n 1 | grep -q "^default-validator ($version) " ||
    fail "changelog does not start with version $version"
}

case $variant in
static)
  cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DDEFAULT_VALIDATOR_STATIC=ON \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DDEFAULT_VALIDATOR_TESTS=OFF >/dev/null
  cmake --build "$work/build" --target default_validator -j "$(nproc)" >/dev/null
  program=$work/build/default_validator
  ! readelf -l "$program" | grep -q INTERP || fail "the static program names a dynamic loader"
  ! readelf -d "$program" | grep -q NEEDED || fail "the static program needs shared libraries"
  # Its code starts with what every run executes (cmake/code_layout.ld).
  readelf -SW "$program" | grep -q ' \.text\.every_run ' ||
    fail "the static program's code is not laid out for small runs"
  ;;
single)
  # It travels alone: the license and the version are in the file itself.
  single=$build/default_validator_single.cpp
  head -n 30 "$single" | grep -q "^// MIT License$" || fail "the single file's head lacks the license"
  # shellcheck disable=SC2086 # CXXFLAGS holds several flags
  "$CXX" -O2 -std=c++17 -Wall -Wextra -Werror $CXXFLAGS "$single" \
    -o "$work/default_validator$EXECUTABLE_SUFFIX"
  program=$work/default_validator$EXECUTABLE_SUFFIX
  ;;
install)
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  program=$work/prefix/bin/default_validator
  [ -x "$program" ] || fail "no program under bin/"
  # Start-up is most of a short run's cost: the C library is the one
  # shared library to load.
  if [ "$(uname)" = Linux ]; then
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ "$needed" = libc.so.6 ] || fail "the program needs more than the C library: $needed"
    # Nor does it do work before main: no object of the program's is
    # initialised by code at start-up.
    constructors=$(nm "$program" 2>/dev/null | grep -c '_GLOBAL__sub_I' || true)
    [ "$constructors" = 0 ] || fail "the program has static constructors: $(nm -C "$program" | grep _GLOBAL__sub_I)"
  fi
  check_manual "$work/prefix/share/man/man1/default_validator.1.gz"
  check_documents "$work/prefix/share/doc/default-validator"
  ;;
deb)
  cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
  deb=$(ls "$work"/package/*.deb)
  info=$(dpkg-deb --info "$deb")
  for field in "Package: default-validator" "Version: $version" "Description: output validator" \
    "Maintainer: "; do
    grep -q "$field" <<<"$info" || fail "package lacks '$field': $info"
  done
  ! grep -q "Maintainer: .*@localhost" <<<"$info" || fail "placeholder maintainer: $info"
  contents=$(dpkg-deb --contents "$deb")
  grep -q "./usr/bin/default_validator$" <<<"$contents" || fail "package lacks the program"
  dpkg-deb -x "$deb" "$work/root"
  program=$work/root/usr/bin/default_validator
  check_manual "$work/root/usr/share/man/man1/default_validator.1.gz"
  check_documents "$work/root/usr/share/doc/default-validator"
  # Debian's own check of the package: no error and no warning. (It warns
  # when run as root, on standard error, which is no finding.)
  lintian --fail-on error,warning --display-info "$deb" || fail "lintian found faults"
  ;;
zip)
  cpack -G ZIP -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
  zip=$(ls "$work"/package/*.zip)
  [ "$(basename "$zip")" = "default-validator-$version-win64.zip" ] || fail "zip named $zip"
  (cd "$work" && cmake -E tar xf "$zip")
  root=$work/$(basename "$zip" .zip)
  for file in default_validator.exe default_validator.txt README.md LICENSE; do
    [ -f "$root/$file" ] || fail "the zip lacks $file: $(cmake -E tar tf "$zip")"
  done
  cmp -s "$source/LICENSE" "$root/LICENSE" || fail "the zip's license differs from LICENSE"
  grep -q "^SYNOPSIS" "$root/default_validator.txt" || fail "the manual text has no SYNOPSIS"
  grep -q "default_validator $version" "$root/default_validator.txt" ||
    fail "the manual text does not name version $version"
  ! grep -q $'\x1b\|\x08' "$root/default_validator.txt" || fail "the manual text holds terminal codes"
  ! grep -q "/usr/share" "$root/default_validator.txt" || fail "the manual text points at a Debian path"
  [ "$(grep -c $'\r$' "$root/default_validator.txt")" = "$(wc -l < "$root/default_validator.txt")" ] ||
    fail "the manual text has lines that do not end in CRLF"
  program=$root/default_validator.exe
  ;;
*)
  fail "unknown variant $variant"
  ;;
esac

# shellcheck disable=SC2086 # no emulator is no word
printed=$($EMULATOR "$program" --version)
[ "$printed" = "default_validator $version" ] || fail "--version prints '$printed', not version $version"
# The end-to-end tests ran on the built program already: a delivered copy of
# the same bytes, or of the same bytes stripped of their symbols (as the
# packages deliver it), would only repeat them.
built=$build/default_validator$EXECUTABLE_SUFFIX
stripped=$work/stripped$EXECUTABLE_SUFFIX
if cmp -s "$program" "$built" ||
  { [ -n "$STRIP" ] && "$STRIP" -o "$stripped" "$built" && cmp -s "$program" "$stripped"; }; then
  echo "the delivered program is the built one, byte for byte (or stripped): its end-to-end tests ran"
  exit 0
fi
# Under an emulator every run of the program is slow: the one source file,
# the same text as on Linux, where its copy meets every end-to-end test,
# meets the table of cases and the start-up tests here.
filter='*'
[ -z "$EMULATOR" ] || filter='Cases/*:StartUp.*:JudgeError.*:TeamOutput*'
# shellcheck disable=SC2086
VALIDATOR_UNDER_TEST=$program $EMULATOR "$end_to_end" --gtest_brief=1 --gtest_filter="$filter"
