#!/bin/sh
# Installs the Debian packages the build and the tests need.
set -e
PKGS="build-essential cmake gfortran libgtest-dev libgmock-dev libbenchmark-dev
      libopenblas64-pthread-dev liblapack64-dev libblas64-test liblapack64-test libtmglib64-3"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
