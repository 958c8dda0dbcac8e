#!/bin/sh
# Prints what one wake-up a second costs on this machine with nothing but a one-cell update:
# by a single write() and by an ncurses refresh, each in its own tmux at 80x25. The client
# writes each frame itself with one write(), so its idle figure (compare.py) cannot go below
# the write one. Not a pass/fail test.
#
#   bench/wakeup_floor.sh [path/to/wakeup_floor] [seconds]
set -eu

program=${1:-build/bench/wakeup_floor}
seconds=${2:-20}
[ -x "$program" ] || { echo "no program at $program (build the wakeup_floor target)" >&2; exit 2; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
results=$(mktemp)
socket="zirc-floor-$$"
export LANG=C.UTF-8
unset TMUX

cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$results"; }
trap cleanup EXIT INT TERM

for mode in write ncurses; do
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
        "TERM=screen $program $mode $results 1 $seconds"
    while tmux -L "$socket" has-session 2>/dev/null; do sleep 1; done
done
awk '{ printf "%-8s %5d us of CPU per wake-up = %.4f%% of one core at one wake-up a second\n",
       $1, $2, $2 / 10000 }' "$results"
