#!/bin/sh
# Installs every Debian package that building, running and testing Tuvo need. Does nothing
# when all of them are present already.
set -eu

PACKAGES="
  build-essential cmake ninja-build ccache mold pkgconf git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-websockets-dev qt6-serialport-dev
  qt6-charts-dev qt6-webengine-dev qt6-webchannel-dev qt6-svg-dev qt6-tools-dev
  qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins
  libhamlib-dev libhamlib-utils qtkeychain-qt6-dev zlib1g-dev libssl-dev libsqlite3-dev
  xvfb xauth gnome-keyring libsecret-1-0 libsecret-tools dbus dbus-x11 x11-apps x11-utils imagemagick
  sqlite3 gzip libxml2-utils python3 python3-cryptography socat iproute2
  famfamfam-flag-png iso-flags-png-320x240 xplanet-images python3-unidecode tzdata
  clang libclang-rt-14-dev
  cwdaemon
  flrig
  trustedqsl
  wsjtx
  xdotool
  poppler-utils
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
