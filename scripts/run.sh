#!/usr/bin/env bash
# Builds Zelvaro (Release) and starts it on the demo databases under data/, for the stock whose
# number comes first (1 when none is given: scripts/run.sh 2 is the pharmacy). Further arguments
# are passed on to the program, e.g.: scripts/run.sh 2 -platform offscreen
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-release"
data="$repo/data"
databases=(zelva fatura financeiro patrim imagens cep contabil suporte)

source "$repo/scripts/ccache.sh"

"$repo/scripts/deps.sh"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVARO_TESTS=OFF -DZELVARO_BENCH=OFF
cmake --build "$build" --target zelvaro zelvaro-db

present=()
absent=()
for db in "${databases[@]}"; do
  if [ -e "$data/$db.fdb" ]; then present+=("$db"); else absent+=("$db"); fi
done
if [ ${#present[@]} -eq 0 ]; then
  echo "run.sh: creating the demo databases in $data"
  "$build/tools/zelvaro-db" create "$data" --demo
elif [ ${#absent[@]} -gt 0 ]; then
  echo "run.sh: $data has no ${absent[*]} database; to start again with fresh demo databases:" >&2
  echo "  $build/tools/zelvaro-db create $data --demo --replace" >&2
fi

# The demo installation's settings: the databases, the demo hospital's tax number (the company
# row the program works for), no look-up of a network address for the audit columns, the names
# of the three demo stocks and the report page.
config="$build/src/app/config.ini"
if [ ! -e "$config" ]; then
  {
    echo "[sgbd]"
    for db in "${databases[@]}"; do
      echo "$db=$data/$db.fdb"
    done
    echo
    echo "[SQLDialect]"
    echo "zelva=3"
    echo
    echo "[main]"
    echo "cnpj=15473628000181"
    echo "seminternet=SIM"
    echo "saldonegativo=S"
    echo
    echo "[estoque]"
    echo "estoque1=ALMOXARIFADO CENTRAL"
    echo "estoque2=FARMÁCIA CENTRAL"
    echo "estoque3=FARMÁCIA SATÉLITE UTI"
    echo
    echo "[relatorios]"
    echo "pagina=A4"
  } > "$config"
  echo "run.sh: wrote $config"
elif ! grep -qi '^\[estoque\]' "$config"; then
  echo "run.sh: $config has no [estoque] section (stock names); remove it to have a complete one written" >&2
fi

estoque=1
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  estoque="$1"
  shift
fi

cd "$repo"
exec "$build/src/app/zelvaro" "$estoque" "$@"
