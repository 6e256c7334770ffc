#!/usr/bin/env bash
# The shared library exports exactly the functions its header declares, each
# under one of the library's symbol versions (VELDRAN_1, ...), and nothing
# else; and the Debian package's symbols file lists the same, so that no new
# function goes without the version that first had it. In the archive the
# same functions are the only names defined for good (text, data); the rest
# are local, or the C++ library's and Boost's weak template instances.
# Usage: check_exports.sh NM LIBRARY HEADER SYMBOLS_FILE ARCHIVE
set -u
nm=$1 library=$2 header=$3 symbols_file=$4 archive=$5
fail() {
  echo "$1" >&2
  echo "$2" >&2
  echo "$3" >&2
  echo "$4" >&2
  exit 1
}
declared=$(grep -oE '\bveldran_[a-z_]+\(' "$header" | tr -d '(' | sort -u)
exported=$("$nm" -D --defined-only "$library" | awk '{ print $3 }' | sort -u)
# A version node is a symbol of its own (VELDRAN_1); every function carries one.
functions=$(grep -v '^VELDRAN_[0-9.]*$' <<<"$exported")
names=$(sed 's/@@VELDRAN_[0-9.]*$//' <<<"$functions" | sort -u)
[ "$names" = "$declared" ] || fail "nm -D $library exports:" "$exported" "the header declares:" "$declared"
unversioned=$(grep -v '@@VELDRAN_[0-9.]*$' <<<"$functions")
[ -z "$unversioned" ] || fail "these exports have no VELDRAN_ version:" "$unversioned" "" ""
listed=$(sed -n 's/^ \([^ ]*\)@\([^ ]*\) .*/\1@@\2/p' "$symbols_file" | sed 's/^\(VELDRAN_[0-9.]*\)@@\1$/\1/' | sort -u)
[ "$listed" = "$exported" ] || fail "$symbols_file lists:" "$listed" "where the library exports:" "$exported"
archive_names=$("$nm" -g --defined-only "$archive" | awk '$2 ~ /^[TDBRG]$/ { print $3 }' | sort -u)
[ "$archive_names" = "$declared" ] || fail "$archive defines these global names:" "$archive_names" "the header declares:" "$declared"
[ "$(wc -l <<<"$declared")" -ge 5 ] || fail "the header declares too few functions:" "$declared" "" ""
echo "$library exports only:" $exported
