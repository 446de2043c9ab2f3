#!/usr/bin/env bash
# Installs the Debian packages Corvanel needs to build and test, and only those
# that are missing. Safe to run any number of times.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libtbb-dev
  libcurl4-openssl-dev
  qt6-base-dev fonts-liberation fonts-dejavu-core
  qt6-translations-l10n desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
