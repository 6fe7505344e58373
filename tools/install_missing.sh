# Sourced by the project's scripts: install_missing WHO PACKAGE... installs,
# with apt-get, the Debian packages of the list that are not installed yet:
# as root, or through sudo (a root shell often has none, and needs none).
# WHO names the script in what it prints. Elsewhere than on Debian or Ubuntu
# it says what to install by hand and goes on.

install_missing() {
  local who=$1
  shift
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "$who: not a Debian or Ubuntu machine; install by hand: $*" >&2
    return
  fi
  local missing=() package
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
      missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "$who: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another apt run (an unattended upgrade, say) holds the lock for a while.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get "${wait[@]}" install -y --no-install-recommends "${missing[@]}"
}
