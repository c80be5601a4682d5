#!/usr/bin/env bash
# Walks the daily flows again through the running program, each screen opened from its menu by
# the demo user of the step on fresh copies of the demo databases: the pharmacy (FluxoFarmacia:
# purchase with lots, dispensing, refusals, exit note), the ward (FluxoEnfermaria: the nurse's
# request served by the pharmacy), the return and the transfer (FluxoDevolucao: the nurse's
# return request taken into a closed return note and off the patient's bill, then a transfer
# from stock 1 received in stock 2 by another user) and purchasing (FluxoCompras: quotation of
# three products and a service, three suppliers' quotes, automatic choice, orders generated,
# signed by value, printed, mailed to the local SMTP stand-in, and received into an entry). The
# balances of every step are printed as tables.
#   scripts/fluxos.sh             # uses build/ (the tests' build)
#   scripts/fluxos.sh Compras     # only the walks whose name holds the word
# With ZELVARO_CAPTURA naming a folder, the walks' printed documents are kept there as PDF.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELVARO_BUILD:-$repo/build}"
filtro="${1:-}"

source "$repo/scripts/ccache.sh"

"$repo/scripts/deps.sh"

cmake -S "$repo" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target test_app zelvaro-db

# ctest builds the demo templates first and runs the program on the offscreen platform; -V
# shows each walk's tables as it goes.
(cd "$build" && ctest -R "build_test_templates_demo|test_app\\.Fluxo[A-Z]${filtro:+.*${filtro}}" -V --output-on-failure)
