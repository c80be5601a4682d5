#!/usr/bin/env bash
# Makes again the pictures of the user's guide (docs/imagens/*.png): builds the start-up test
# program, runs its guide flows (each screen opened from its menu by its demo user on fresh
# copies of the demo databases) with ZELVARO_CAPTURA pointing at a scratch folder, and stores
# each picture in 256 colours, which keeps a screen of the program to a few dozen KB.
#   scripts/capturas-guia.sh          # uses build/ (the tests' build)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELVARO_BUILD:-$repo/build}"
destino="$repo/docs/imagens"

source "$repo/scripts/ccache.sh"

"$repo/scripts/deps.sh"

cmake -S "$repo" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target test_app zelvaro-db

capturas="$(mktemp -d)"
trap 'rm -rf "$capturas"' EXIT

# ctest builds the demo templates first and runs the program on the offscreen platform, whose
# pictures are the same as a virtual display's (the fonts come from fontconfig either way).
(cd "$build" && ZELVARO_CAPTURA="$capturas" ctest -R 'GuiaDoUsuario|build_test_templates_demo' --output-on-failure)

mkdir -p "$destino"
for imagem in "$capturas"/*.png; do
  pngquant --force --strip --speed 1 --output "$destino/$(basename "$imagem")" 256 "$imagem"
done
ls -l "$destino"
