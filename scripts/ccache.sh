# Sourced by the build scripts after they set `repo`: the compile cache's settings.
# Hits across clones in other folders, and for sources built with precompiled headers.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The plain and the sanitizer builds together outgrow ccache's default 5 GB, which would evict
# the one while filling the other.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"
