#!/usr/bin/env bash
# Checks that need no test to run: the layers include only downwards, every C++ file is
# formatted, and clang-tidy finds nothing. Usage: scripts/lint.sh BUILD_DIR (a configured build
# with compile_commands.json). Exits non-zero on the first kind of finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}

# Each layer may include itself and the layers it builds on, nothing above.
declare -A allowed=(
  [base]="base"
  [platform]="base platform"
  [tv]="base platform tv"
  [net]="base platform net"
  [irc]="base platform net irc"
  [windows]="base platform net irc tv windows"
  [app]="base platform net irc tv windows app"
)
bad=0
for layer in "${!allowed[@]}"; do
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file:$line: layer $layer must not include $target/ (${include})"; bad=1 ;;
    esac
  done < <(grep -rnE '^\s*#\s*include\s+"[a-z]+/' "src/$layer" || true)
done
[ "$bad" -eq 0 ] || { echo "lint: includes run up the layers"; exit 1; }

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}" || { echo "lint: run clang-format -i on these files"; exit 1; }

# The compile database holds GCC's flags; clang-tidy is told to let the ones it lacks pass.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/src/.*\.cpp$" > "$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u
  echo "lint: clang-tidy findings (full log: $build/clang-tidy.log)"
  exit 1
}
echo "lint: layers, format and clang-tidy clean"
