#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run
# again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev libsodium-dev
  postgresql libpq-dev
  unixodbc-dev odbc-postgresql
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-translations-l10n
  xvfb xauth xdotool imagemagick x11-utils openbox
  faketime
  clang-format clang-tidy
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Instalando: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
