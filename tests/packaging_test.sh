#!/usr/bin/env bash
# Checks one way the program is delivered, then runs the end-to-end tests
# against the program delivered that way.
#   packaging_test.sh <static|single|install|deb> <source dir> <build dir> <end_to_end_tests>
set -euo pipefail
variant=$1 source=$2 build=$3 end_to_end=$4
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
    -DDEFAULT_VALIDATOR_TESTS=OFF >/dev/null
  cmake --build "$work/build" --target default_validator -j "$(nproc)" >/dev/null
  program=$work/build/default_validator
  ! readelf -l "$program" | grep -q INTERP || fail "the static program names a dynamic loader"
  ! readelf -d "$program" | grep -q NEEDED || fail "the static program needs shared libraries"
  ;;
single)
  # It travels alone: the license and the version are in the file itself.
  single=$build/default_validator_single.cpp
  head -n 30 "$single" | grep -q "^// MIT License$" || fail "the single file's head lacks the license"
  g++ -O2 -std=c++17 -Wall -Wextra -Werror "$single" -o "$work/default_validator"
  program=$work/default_validator
  ;;
install)
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  program=$work/prefix/bin/default_validator
  [ -x "$program" ] || fail "no program under bin/"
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
*)
  fail "unknown variant $variant"
  ;;
esac

[ "$("$program" --version)" = "default_validator $version" ] ||
  fail "--version prints '$("$program" --version)', not version $version"
VALIDATOR_UNDER_TEST=$program "$end_to_end" --gtest_brief=1
