#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only when one of them is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxml2-utils libexpat1-dev libpcre2-dev libssl-dev
  libsqlite3-dev sqlite3 libzip-dev zlib1g-dev nlohmann-json3-dev
  qt6-base-dev libqscintilla2-qt6-dev libxlsxwriter-dev libgl-dev
  fonts-liberation2 poppler-utils unzip qt6-translations-l10n libcpp-httplib-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
