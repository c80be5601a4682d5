# Sourced by the build scripts after they set `repo`: the compile cache's settings.
# Hits across clones in other folders, and for sources built with precompiled headers.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The plain and the sanitizer builds together outgrow ccache's default 5 GB, which would evict
# the one while filling the other.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"
# A build started straight from a build folder (ninja) does not source this file: ccache's own
# configuration keeps the same limit, so such a build does not trim the cache back to 5 GB.
if command -v ccache >/dev/null 2>&1; then
  ccache --set-config=max_size="$CCACHE_MAXSIZE" >/dev/null 2>&1 || true
fi
