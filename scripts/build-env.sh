# Sourced by the build scripts: compiler cache settings shared by every clone on this machine.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-16G}"
export QT_QPA_PLATFORM_PLUGIN_PATH="${QT_QPA_PLATFORM_PLUGIN_PATH:-}"
[ -n "$QT_QPA_PLATFORM_PLUGIN_PATH" ] || unset QT_QPA_PLATFORM_PLUGIN_PATH
