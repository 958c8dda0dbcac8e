#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it without installing it: the
# files and where they go, a stripped binary, the run-time dependencies, and that the binary
# and the manual page taken out of the package work.
# usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zirc-package-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps readelf groff zcat; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=("$tmp"/out/zirc_"$version"_*.deb)
[ -f "${deb[0]}" ] || fail "no zirc_${version}_*.deb in $(ls "$tmp/out")"

# Exactly these files, all under /usr.
contents="$(dpkg-deb --contents "${deb[0]}")"
files="$(awk '$1 !~ /^d/ {print $6}' <<<"$contents" | sort)"
expected="$(printf '%s\n' ./usr/bin/zirc ./usr/share/doc/zirc/README.md \
    ./usr/share/man/man1/zirc.1.gz | sort)"
[ "$files" = "$expected" ] || fail "package files: $files"
grep -Eq '^-rwxr-xr-x .* \./usr/bin/zirc$' <<<"$contents" || fail "zirc is not executable"

depends="$(dpkg-deb --field "${deb[0]}" Depends)"
for lib in libncursesw6 libssl3; do
    grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "${deb[0]}" "$tmp/root"
zirc="$tmp/root/usr/bin/zirc"
sections="$(readelf -S "$zirc")"
! grep -q '\.symtab' <<<"$sections" || fail "the packaged binary is not stripped"
out="$("$zirc" --version </dev/null)" || fail "zirc --version from the package failed"
[ "$out" = "zirc (Zendrel IRC) $version" ] || fail "zirc --version printed: $out"

warnings="$(zcat "$tmp/root/usr/share/man/man1/zirc.1.gz" | groff -ww -man -Tutf8 -z 2>&1)"
[ -z "$warnings" ] || fail "packaged manual page: $warnings"
echo "package ${deb[0]##*/}: $(wc -l <<<"$files") files, Depends: $depends"
