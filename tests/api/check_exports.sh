#!/usr/bin/env bash
# The shared library exports exactly the functions its header declares, each
# under the library's symbol version, and nothing else.
# Usage: check_exports.sh NM LIBRARY HEADER
set -u
nm=$1 library=$2 header=$3
declared=$(grep -oE '\bveldran_[a-z_]+\(' "$header" | tr -d '(' | sort -u)
exported=$("$nm" -D --defined-only "$library" | awk '{ print $3 }' | sort -u)
expected=$( (for name in $declared; do echo "$name@@VELDRAN_1"; done; echo VELDRAN_1) | sort -u)
if [ "$exported" != "$expected" ]; then
  echo "nm -D $library exports:" >&2
  echo "$exported" >&2
  echo "the header declares:" >&2
  echo "$expected" >&2
  exit 1
fi
[ "$(wc -l <<<"$declared")" -ge 5 ] || { echo "the header declares too few functions: $declared" >&2; exit 1; }
echo "$library exports only:" $exported
