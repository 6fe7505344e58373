#!/usr/bin/env bash
# Checks one way the program is delivered, then runs the end-to-end tests
# against the program delivered that way.
#   packaging_test.sh <static|single|install|deb> <source dir> <build dir> <end_to_end_tests>
set -euo pipefail
variant=$1 source=$2 build=$3 end_to_end=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The manual page must render without a single warning.
check_manual() {
  local warnings
  warnings=$(groff -ww -man -Tutf8 -z "$1" 2>&1)
  [ -z "$warnings" ] || fail "manual page warnings: $warnings"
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
  g++ -O2 -std=c++17 -Wall -Wextra -Werror "$build/default_validator_single.cpp" -o "$work/default_validator"
  program=$work/default_validator
  ;;
install)
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  program=$work/prefix/bin/default_validator
  [ -x "$program" ] || fail "no program under bin/"
  check_manual "$work/prefix/share/man/man1/default_validator.1"
  ;;
deb)
  cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
  deb=$(ls "$work"/package/*.deb)
  info=$(dpkg-deb --info "$deb")
  for field in "Package: default-validator" "Version: " "Description: output validator" "Maintainer: "; do
    grep -q "$field" <<<"$info" || fail "package lacks '$field': $info"
  done
  contents=$(dpkg-deb --contents "$deb")
  grep -q "./usr/bin/default_validator$" <<<"$contents" || fail "package lacks the program"
  grep -q "./usr/share/man/man1/default_validator.1" <<<"$contents" || fail "package lacks the manual"
  dpkg-deb -x "$deb" "$work/root"
  program=$work/root/usr/bin/default_validator
  check_manual "$work/root/usr/share/man/man1/default_validator.1"
  ;;
*)
  fail "unknown variant $variant"
  ;;
esac

VALIDATOR_UNDER_TEST=$program "$end_to_end" --gtest_brief=1
