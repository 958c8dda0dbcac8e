#!/usr/bin/env bash
# The manual page renders without a single groff warning, at the usual width and a narrow
# one, and has the sections a reader looks for.
# usage: manpage_test.sh PAGE
set -euo pipefail
page="$1"
fail() { echo "FAIL: $*"; exit 1; }
for tool in groff; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

for width in 80 60; do
    warnings="$(groff -ww -man -Tutf8 -rLL=${width}n -z "$page" 2>&1)" || fail "groff failed: $warnings"
    [ -z "$warnings" ] || fail "groff at $width columns: $warnings"
done
if command -v man >/dev/null 2>&1; then
    warnings="$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" 2>&1 >/dev/null)" ||
        fail "man failed: $warnings"
    [ -z "$warnings" ] || fail "man --warnings: $warnings"
fi

for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no $section section"
done
for word in IRC.PRM zirc.conf XDG_CONFIG_HOME SSL_CERT_FILE ZIRC_TLS_NOVERIFY COMSPEC SHELL; do
    grep -q "$word" "$page" || fail "$word is not described"
done
echo "manual page $page renders cleanly"
