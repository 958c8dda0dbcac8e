#!/usr/bin/env bash
# Installs the Debian packages the build, the tests (among them the manual page and package
# checks) and the demo need, when any is missing.
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux ngircd inspircd znc python3 clang libclang-rt-14-dev valgrind
          libssl-dev openssl groff-base man-db dpkg-dev binutils
          clang-format clang-tidy git)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
# The ngircd and inspircd packages start system-wide servers on port 6667, and znc's installs a
# service that may start with the system; the tests start their own.
for service in ngircd inspircd znc; do
  if command -v systemctl >/dev/null 2>&1; then
    $sudo systemctl disable --now "$service" >/dev/null 2>&1 || true
  fi
  $sudo service "$service" stop >/dev/null 2>&1 || true
done
