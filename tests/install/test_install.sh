#!/usr/bin/env bash
# The manual page, an install into a scratch DESTDIR, and the Debian packages,
# each checked by running what was installed: the program, and C programs
# built against the library through pkg-config and through its CMake package,
# and, when the build has them, the Python module under its interpreter and
# the Calc extension in a headless LibreOffice (with VELDRAN_CALC_PACKAGE=ON).
# Usage: test_install.sh SOURCE_DIR BUILD_DIR CMAKE CPACK VERSION LIBDIR [PYTHON PYTHON_DIR]
# PYTHON_DIR is where, under the prefix, make install puts the Python package.
set -u
source_dir=$1 build_dir=$2 cmake=$3 cpack=$4 version=$5 libdir=$6 python=${7:-} python_dir=${8:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs one scripted case; the program must report it and end with status 0.
check_runs_a_case() {
  local binary=$1 output status
  output=$(printf '\n\n100\n1000\n0.65\n\n0\n' | "$binary")
  status=$?
  [ "$status" -eq 0 ] || fail "$binary ended with status $status"
  grep -q 'Z factor            = 0.864296' <<<"$output" || fail "$binary did not report the case"
  [ "$("$binary" --version | head -n 1)" = "veldran $version" ] || fail "$binary --version is not $version"
}

# The five figures of a report's rows, as "name = digits" lines.
report_figures() {
  tr -d '\r' | sed -n 's/^ *\(Reduced pressure\|Reduced temperature\|Z factor\|Supercomp\.\|P\/Z\) *= *\(.*\)$/\1 = \2/p'
}

# The worked case's five figures as the dialogue reports them.
dialogue_figures() {
  printf '\n\n100\n1000\n0.65\n\n0\n' | "$1" | report_figures
}

# A C99 program built against the library under ROOT (an install, or
# unpacked packages) by pkg-config: it must print the dialogue's figures.
# PKG_CONFIG_SYSROOT_DIR puts ROOT before the paths the .pc file names.
check_pkg_config_build() {
  local root=$1 prefix=$2 program=$scratch/worked_case_pc flags
  flags=$(PKG_CONFIG_PATH="$root$prefix/$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$root" \
    pkg-config --cflags --libs veldran) || { fail "pkg-config finds no veldran under $root"; return; }
  # shellcheck disable=SC2086
  cc -std=c99 -Wall -Wextra -pedantic -Werror "$source_dir/tests/install/worked_case.c" $flags -o "$program" ||
    { fail "the C program does not build with pkg-config's flags ($flags)"; return; }
  check_library_program "$program" "$root$prefix/$libdir" "pkg-config under $root"
}

# The same program linked with the archive, and the C++ runtime after it as
# Libs.private names it: it needs no libveldran.so.1 at all.
check_static_build() {
  local root=$1 prefix=$2 program=$scratch/worked_case_static output
  cc -std=c99 -Wall -Wextra -pedantic -Werror -I"$root$prefix/include" "$source_dir/tests/install/worked_case.c" \
    "$root$prefix/$libdir/libveldran.a" -lstdc++ -lm -o "$program" ||
    { fail "the C program does not link with libveldran.a under $root"; return; }
  readelf -d "$program" | grep -q 'NEEDED.*libveldran' && fail "the program linked with the archive needs libveldran.so"
  output=$("$program") || { fail "the program linked with libveldran.a failed"; return; }
  [ "$(tail -n +2 <<<"$output")" = "$expected_figures" ] || fail "libveldran.a printed $output"
}

# The same C program built by a project of its own through find_package.
check_cmake_package_build() {
  local root=$1 prefix=$2 build=$scratch/consumer output
  rm -rf "$build"
  "$cmake" -S "$source_dir/tests/install/consumer" -B "$build" -DCMAKE_PREFIX_PATH="$root$prefix" >"$scratch/consumer.log" 2>&1 &&
    "$cmake" --build "$build" >>"$scratch/consumer.log" 2>&1 ||
    { fail "the CMake project does not build with find_package(veldran): $(tail -n 20 "$scratch/consumer.log")"; return; }
  check_library_program "$build/worked_case" "$root$prefix/$libdir" "find_package under $root"
  # veldran::veldran_static in the same C-only project: the archive brings
  # the C++ runtime with it, and the program needs no libveldran.so.
  readelf -d "$build/worked_case_static" | grep -q 'NEEDED.*libveldran' &&
    fail "find_package under $root: the program linked with veldran::veldran_static needs libveldran.so"
  output=$("$build/worked_case_static") || { fail "find_package under $root: veldran::veldran_static's program failed"; return; }
  [ "$(tail -n +2 <<<"$output")" = "$expected_figures" ] ||
    fail "find_package under $root: veldran::veldran_static's program printed $output"
}

# The Python module under SITE (a folder of ROOT) as that interpreter finds
# SITE's packages: its version, and the dialogue's figures from its report.
check_python_module() {
  local root=$1 site=$2 how=$3 output
  "$python" -c "import sys; sys.exit('$site' not in sys.path)" || fail "$how: $python does not look in $site"
  output=$(cd "$scratch" && PYTHONPATH="$root$site" PYTHONDONTWRITEBYTECODE=1 "$python" -c "
import veldran
assert veldran.__file__.startswith('$root$site/'), veldran.__file__
print('veldran', veldran.__version__)
print(veldran.report(100, 1000, 0.65), end='')") || { fail "$how: the module does not import: $output"; return; }
  [ "$(head -n 1 <<<"$output")" = "veldran $version" ] || fail "$how: the module's version is $(head -n 1 <<<"$output")"
  [ "$(tail -n +2 <<<"$output" | report_figures)" = "$expected_figures" ] ||
    fail "$how: the module reported $(tail -n +2 <<<"$output") where the dialogue reports $expected_figures"
}

check_library_program() {
  local program=$1 library_dir=$2 how=$3 output
  readelf -d "$program" | grep -q 'NEEDED.*\[libveldran\.so\.1\]' || fail "$how: the program does not need libveldran.so.1"
  output=$(LD_LIBRARY_PATH=$library_dir "$program") || { fail "$how: the program failed"; return; }
  [ "$(head -n 1 <<<"$output")" = "veldran $version" ] || fail "$how: the library's version is $(head -n 1 <<<"$output")"
  [ "$(tail -n +2 <<<"$output")" = "$expected_figures" ] ||
    fail "$how: the library printed
$(tail -n +2 <<<"$output")
where the dialogue reports
$expected_figures"
}

# Every option --help names must be in the manual's OPTIONS too.
check_manual_names_options() {
  local rendered=$1 option
  for option in $("$build_dir/veldran" --help | grep -oE '^  (-[A-Za-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
    sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$rendered" | grep -q -- "$option" || fail "the manual's OPTIONS lack $option"
  done
}

# -- The manual page: both checkers silent, and every section there.
manual=$source_dir/docs/veldran.1
messages=$(groff -man -ww -z "$manual" 2>&1) || fail "groff failed on the manual"
[ -z "$messages" ] || fail "groff: $messages"
messages=$(mandoc -Tlint -Wall "$manual" 2>&1) || fail "mandoc -Tlint failed: $messages"
[ -z "$messages" ] || fail "mandoc: $messages"
rendered=$(groff -man -Tutf8 -P-cbou "$manual" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ANSWERS REPORT 'EXIT STATUS' ENVIRONMENT EXAMPLES 'SEE ALSO'; do
  grep -qx "$section" <<<"$rendered" || fail "the rendered manual has no $section section"
done
for text in '150abc' '15D1' '1,500' 'none: Tr is outside 1.05 to 3.0' 'TERM'; do
  grep -qF -- "$text" <<<"$rendered" || fail "the rendered manual does not show $text"
done
check_manual_names_options "$rendered"

expected_figures=$(dialogue_figures "$build_dir/veldran")
[ "$(wc -l <<<"$expected_figures")" -eq 5 ] || fail "the dialogue's five figures not found: $expected_figures"

# -- make install's rules into a scratch DESTDIR, then the uninstall script.
destdir=$scratch/destdir
DESTDIR=$destdir "$cmake" --install "$build_dir" --prefix /usr/local >/dev/null || fail "the install failed"
for file in bin/veldran share/man/man1/veldran.1 share/doc/veldran/README.md share/doc/veldran/LICENSE \
  include/veldran/veldran.h "$libdir/libveldran.so.1" "$libdir/libveldran.a" "$libdir/pkgconfig/veldran.pc" \
  "$libdir/cmake/veldran/veldranConfig.cmake" "$libdir/cmake/veldran/veldranConfigVersion.cmake"; do
  [ -f "$destdir/usr/local/$file" ] || fail "the install has no $file"
done
[ "$(readlink "$destdir/usr/local/$libdir/libveldran.so")" = libveldran.so.1 ] || fail "libveldran.so is no link to libveldran.so.1"
grep -qx 'prefix=/usr/local' "$destdir/usr/local/$libdir/pkgconfig/veldran.pc" || fail "veldran.pc does not name the prefix /usr/local"
[ -x "$destdir/usr/local/bin/veldran" ] && check_runs_a_case "$destdir/usr/local/bin/veldran"
check_pkg_config_build "$destdir" /usr/local
check_static_build "$destdir" /usr/local
check_cmake_package_build "$destdir" /usr/local
if [ -n "$python" ]; then
  ls "$destdir/usr/local/$python_dir"/veldran/_core.*.so >/dev/null 2>&1 || fail "the install has no Python module"
  check_python_module "$destdir" "/usr/local/$python_dir" "make install's Python module"
fi
DESTDIR=$destdir "$cmake" -D BUILD="$build_dir" -D PREFIX=/usr/local -P "$source_dir/cmake/uninstall.cmake" >/dev/null ||
  fail "the uninstall failed"
left=$(find "$destdir" -type f)
[ -z "$left" ] || fail "the uninstall left $left"
for folder in share/doc/veldran include/veldran "$libdir/cmake/veldran"; do
  [ ! -e "$destdir/usr/local/$folder" ] || fail "the uninstall left the folder $folder"
done

# -- make install and make uninstall, as root too, touch PREFIX alone: the
# LibreOffice beside them (a stand-in unopkg that notes each call, with
# shared extensions it may write) is left alone. The release build is this
# build (-o release: not rebuilt).
office=$scratch/office
mkdir -p "$office/program" "$office/share/uno_packages"
printf '#!/bin/sh\necho "$*" >>"%s/unopkg-calls"\n' "$office" >"$office/program/unopkg"
chmod +x "$office/program/unopkg"
prefix=$scratch/prefix
for target in install uninstall; do
  make --no-print-directory -C "$source_dir" -o release "$target" RELEASE_BUILD="$build_dir" PREFIX="$prefix" \
    UNOPKG="$office/program/unopkg" >"$scratch/make-$target.log" 2>&1 ||
    fail "make $target PREFIX=$prefix failed: $(tail -n 5 "$scratch/make-$target.log")"
  [ ! -e "$office/unopkg-calls" ] || fail "make $target ran unopkg $(cat "$office/unopkg-calls")"
  rm -f "$office/unopkg-calls"
  [ "$target" = uninstall ] || [ -x "$prefix/bin/veldran" ] || fail "make install put no program in $prefix"
done
grep -q "make install-calc adds it for every user" "$scratch/make-install.log" ||
  fail "make install does not say how to add the Calc extension: $(cat "$scratch/make-install.log")"
[ -z "$(find "$prefix" -type f)" ] || fail "make uninstall left $(find "$prefix" -type f)"

# -- The Debian packages: their fields, their files, lintian, and what they
# hold at work.
"$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null || fail "cpack failed"
debs=$(cd "$scratch/package" && ls -- *.deb 2>/dev/null | sort | tr '\n' ' ')
arch=$(dpkg --print-architecture)
calc_deb=
[ "${VELDRAN_CALC_PACKAGE:-OFF}" = ON ] && calc_deb="libreoffice-veldran_${version}_all.deb "
wanted="$calc_deb""libveldran-dev_${version}_$arch.deb libveldran1_${version}_$arch.deb \
${python:+python3-veldran_${version}_$arch.deb }veldran_${version}_$arch.deb "
[ "$debs" = "$wanted" ] || fail "cpack made $debs, not $wanted"
unpacked=$scratch/unpacked
for deb in "$scratch"/package/*.deb; do
  field() { dpkg-deb -f "$deb" "$1"; }
  package=$(field Package)
  [ "$(field Version)" = "$version" ] || fail "$package: Version is $(field Version)"
  architecture=$(dpkg --print-architecture)
  [ "$package" = libreoffice-veldran ] && architecture=all
  [ "$(field Architecture)" = "$architecture" ] || fail "$package: Architecture is $(field Architecture)"
  [ -n "$(field Maintainer)" ] || fail "$package: no Maintainer"
  [ "$(field Description | wc -l)" -ge 3 ] || fail "$package: no summary and long description"
  lintian_report=$(lintian --fail-on error "$deb" 2>/dev/null) || fail "lintian failed on $package: $lintian_report"
  grep -E '^(E|W):' <<<"$lintian_report" && fail "lintian reports errors or warnings on $package"
  dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x $package failed"
  [ -f "$unpacked/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
  grep -q 'Redistribution and use' "$unpacked/usr/share/doc/$package/copyright" || fail "$package's copyright lacks the licence"
  contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  control=$(dpkg-deb -I "$deb")
  case $package in
  veldran)
    [ "$(field Section)" = science ] || fail "veldran: Section is $(field Section)"
    [ -z "$(field Depends)" ] || fail "veldran depends on $(field Depends)"
    grep -q libveldran <<<"$contents" && fail "veldran holds library files"
    ;;
  libveldran1)
    [ "$(field Section)" = libs ] || fail "libveldran1: Section is $(field Section)"
    grep -q "libstdc++6" <<<"$(field Depends)" || fail "libveldran1 depends on $(field Depends), not the C++ library"
    [ "$(grep -c "^./usr/$libdir/libveldran" <<<"$contents")" -eq 2 ] || fail "libveldran1 holds $contents"
    grep -q ' triggers ' <<<"$control" || fail "libveldran1 has no ldconfig trigger"
    grep -q ' symbols ' <<<"$control" || fail "libveldran1 has no symbols file"
    grep -qE ' (postinst|postrm) ' <<<"$control" && fail "libveldran1 has maintainer scripts"
    ;;
  libveldran-dev)
    [ "$(field Section)" = libdevel ] || fail "libveldran-dev: Section is $(field Section)"
    [ "$(field Depends)" = "libveldran1 (= $version)" ] || fail "libveldran-dev depends on $(field Depends)"
    for file in include/veldran/veldran.h "$libdir/libveldran.a" "$libdir/libveldran.so" \
      "$libdir/pkgconfig/veldran.pc" "$libdir/cmake/veldran/veldranConfig.cmake"; do
      grep -qx "./usr/$file" <<<"$contents" || fail "libveldran-dev has no $file"
    done
    grep -q 'libveldran\.so\.1' <<<"$contents" && fail "libveldran-dev holds the shared library itself"
    ;;
  python3-veldran)
    [ "$(field Section)" = python ] || fail "python3-veldran: Section is $(field Section)"
    for dependency in 'python3 (>= ' 'python3 (<< ' python3-numpy-abi python3-pandas libstdc++6; do
      grep -qF "$dependency" <<<"$(field Depends)" || fail "python3-veldran depends on $(field Depends), not $dependency"
    done
    for file in __init__.py dask.py _core.pyi py.typed; do
      grep -qx "./usr/lib/python3/dist-packages/veldran/$file" <<<"$contents" || fail "python3-veldran has no $file"
    done
    grep -qE '^\./usr/lib/python3/dist-packages/veldran/_core\.cpython-[^/]*\.so$' <<<"$contents" ||
      fail "python3-veldran has no extension module"
    [ "$(grep -c '^\./usr/lib/python3\.' <<<"$contents")" -eq 0 ] || fail "python3-veldran installs outside python3/"
    grep -qE ' postinst .*#!/bin/sh' <<<"$control" && grep -qE ' prerm .*#!/bin/sh' <<<"$control" ||
      fail "python3-veldran does not compile and clean its modules"
    ;;
  libreoffice-veldran)
    [ "$(field Section)" = editors ] || fail "libreoffice-veldran: Section is $(field Section)"
    for dependency in "libveldran1 (= $version)" libreoffice-calc libreoffice-script-provider-python; do
      grep -qF "$dependency" <<<"$(field Depends)" || fail "libreoffice-veldran depends on $(field Depends), not $dependency"
    done
    for file in META-INF/manifest.xml description.xml CalcAddIns.xcu veldran.rdb veldran.components \
      veldran_functions.py pythonpath/veldran_library.py; do
      grep -qx "./usr/lib/libreoffice/share/extensions/veldran/$file" <<<"$contents" ||
        fail "libreoffice-veldran has no $file"
    done
    ;;
  *) fail "an unexpected package $package" ;;
  esac
done
if [ -x "$unpacked/usr/bin/veldran" ]; then
  readelf -l "$unpacked/usr/bin/veldran" | grep -q INTERP && fail "the packaged binary needs a dynamic loader"
  check_runs_a_case "$unpacked/usr/bin/veldran"
  packaged_manual=$(zcat "$unpacked/usr/share/man/man1/veldran.1.gz" | groff -man -Tutf8 -P-cbou 2>&1)
  [ "$packaged_manual" = "$rendered" ] || fail "the packaged manual renders differently"
fi
# The library and development packages together, as installed by dpkg.
grep -qx 'prefix=/usr' "$unpacked/usr/$libdir/pkgconfig/veldran.pc" || fail "the packaged veldran.pc does not name /usr"
check_pkg_config_build "$unpacked" /usr
check_static_build "$unpacked" /usr
check_cmake_package_build "$unpacked" /usr
[ -z "$python" ] || check_python_module "$unpacked" /usr/lib/python3/dist-packages "python3-veldran"
# The Calc extension in LibreOffice, from the folder the package puts it in,
# over the packaged library.
if [ -n "$calc_deb" ]; then
  /usr/bin/python3 "$source_dir/tests/calc/test_bundled.py" "$unpacked/usr/lib/libreoffice/share/extensions" \
    "$unpacked/usr/$libdir" || fail "the packaged Calc extension does not work"
fi

# -- The packages' layout never depends on what a build folder was configured
# with before: `make install PREFIX=/usr` and then `make deb` (whose build
# is configured again with the default prefix) give the same files as the
# packages above, and lintian stays clean. A build of its own, without the
# Python module or the tests, so it is quick.
reconfigured=$scratch/reconfigured
"$cmake" -S "$source_dir" -B "$reconfigured" -DVELDRAN_TESTS=OFF -DVELDRAN_PYTHON=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  >"$scratch/reconfigured.log" 2>&1 &&
  "$cmake" --build "$reconfigured" --parallel 4 >>"$scratch/reconfigured.log" 2>&1 &&
  DESTDIR=$scratch/usr_destdir "$cmake" --install "$reconfigured" --prefix /usr >>"$scratch/reconfigured.log" 2>&1 &&
  "$cmake" -S "$source_dir" -B "$reconfigured" -DCMAKE_INSTALL_PREFIX=/usr/local >>"$scratch/reconfigured.log" 2>&1 &&
  "$cmake" --build "$reconfigured" --parallel 4 >>"$scratch/reconfigured.log" 2>&1 &&
  "$cpack" --config "$reconfigured/CPackConfig.cmake" -G DEB -B "$scratch/reconfigured_package" \
    >>"$scratch/reconfigured.log" 2>&1 ||
  fail "the build configured with PREFIX=/usr and then /usr/local did not package: $(tail -n 20 "$scratch/reconfigured.log")"
[ -f "$scratch/usr_destdir/usr/$libdir/libveldran.so.1" ] || fail "make install PREFIX=/usr put no library in /usr/$libdir"
for package in veldran libveldran1 libveldran-dev; do
  deb_name=${package}_${version}_$arch.deb
  again=$scratch/reconfigured_package/$deb_name
  [ -f "$again" ] || { fail "the reconfigured build made no $deb_name"; continue; }
  [ "$(dpkg-deb -c "$again" | awk '{ print $6 }')" = "$(dpkg-deb -c "$scratch/package/$deb_name" | awk '{ print $6 }')" ] ||
    fail "$package from a build configured with /usr before holds
$(dpkg-deb -c "$again" | awk '{ print $6 }')
where a clean build's holds
$(dpkg-deb -c "$scratch/package/$deb_name" | awk '{ print $6 }')"
  lintian_report=$(lintian --fail-on error "$again" 2>/dev/null) || fail "lintian failed on the reconfigured $package"
  grep -E '^(E|W):' <<<"$lintian_report" && fail "lintian reports errors or warnings on the reconfigured $package"
done

[ "$failures" -eq 0 ] && echo "install, package and manual: all checks passed"
exit $((failures > 0))
