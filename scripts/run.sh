#!/usr/bin/env bash
# Builds Zelvaro (Release) and starts it as stock 1 on the demo databases under data/.
# Arguments are passed on to the program, e.g.: scripts/run.sh -platform offscreen
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-release"
data="$repo/data"
databases=(zelva fatura financeiro patrim imagens cep contabil)

# ccache: hits across clones in other folders, and for sources built with precompiled headers.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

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

config="$build/src/app/config.ini"
if [ ! -e "$config" ]; then
  {
    echo "[sgbd]"
    for db in "${databases[@]}"; do
      echo "$db=$data/$db.fdb"
    done
  } > "$config"
  echo "run.sh: wrote $config"
fi

cd "$repo"
exec "$build/src/app/zelvaro" 1 "$@"
