#!/bin/sh
# Installs the Debian packages the build needs; as non-root, prints the command instead.
set -e
PKGS="cmake ninja-build g++ pkg-config make python3 gzip coreutils \
libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev zlib1g-dev \
libbox2d-dev librecast-dev libcpp-httplib-dev fonts-noto-cjk fonts-dejavu-core \
libgtest-dev libgmock-dev libbenchmark-dev locales"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages:$missing"
  echo "Run: sudo apt-get install -y$missing"
  exit 1
fi
