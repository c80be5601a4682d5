#!/usr/bin/env bash
# Installs what Zelvaro needs to build, run and test on Debian bookworm. Only packages that are
# missing are installed, so a machine that has them all needs no root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ pkg-config
  # Qt 6 (widgets, printing, charts)
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl1-mesa-dev
  # the image bank: PDF documents shown in the frame, TIFF pages read through Qt's image reader
  qt6-pdf-dev qt6-image-formats-plugins
  # Qt's own texts in Portuguese; toolbar pictures (an SVG icon theme and Qt's SVG icon engine)
  qt6-translations-l10n breeze-icon-theme libqt6svg6
  # Firebird 3: client library, embedded engine, isql-fb and gbak; the server, which the tests
  # run on loopback themselves (they need no service of the system)
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # HTTP/SOAP/SMTP, Excel files, barcodes
  libcurl4-openssl-dev libxlsxwriter-dev libzint-dev libquazip1-qt6-dev libfreexl-dev
  # raw label-printer jobs through a CUPS queue
  libcups2-dev
  # report fonts (Arial and Courier New metrics), reading PDFs in tests
  fonts-liberation2 poppler-utils unzip
  # decoding the barcodes of printed reports in tests
  zbar-tools
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # the check that docs/configuration.md documents every setting the program reads
  python3
  # walking the screens as a user: a window manager on the virtual display, keys and clicks
  openbox xdotool
  # the user's guide pictures in 256 colours (scripts/capturas-guia.sh)
  pngquant
  # scanner, fingerprint reader, directory
  libsane-dev libfprint-2-dev libglib2.0-dev libldap-dev libssl-dev
  # webcam of the image bank
  qt6-multimedia-dev
  # the embedded web browser of the map frame and the on-line help window
  qt6-webengine-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "deps.sh: missing packages: ${missing[*]}" >&2
  echo "deps.sh: run as root (sudo) to install them" >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
