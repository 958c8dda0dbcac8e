#!/bin/sh
# Starts the framework demo in a private tmux server, leaves it idle and prints the CPU time it
# used (utime + stime from /proc/<pid>/stat). Near zero is the goal: the event loop must sleep
# in poll() while nothing happens. Not a pass/fail test.
#
#   bench/idle_cpu.sh [path/to/framework_demo] [seconds]
set -eu

demo=${1:-build/tests/e2e/framework_demo}
seconds=${2:-10}
[ -x "$demo" ] || { echo "no demo program at $demo (build the framework_demo target)" >&2; exit 2; }
demo=$(cd "$(dirname "$demo")" && pwd)/$(basename "$demo")
socket="zirc-idle-$$"
export LANG=C.UTF-8
unset TMUX

cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; }
trap cleanup EXIT INT TERM

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "TERM=xterm-256color $demo"
tmux -L "$socket" set-option -sg escape-time 10
shell_pid=$(tmux -L "$socket" display-message -p '#{pane_pid}')
# The pane runs the demo through sh -c, which may exec it or keep itself as the parent.
pid=$shell_pid
child=$(ps -o pid= --ppid "$shell_pid" | head -n1 | tr -d ' ')
[ -n "$child" ] && pid=$child
sleep 1 # let start-up finish

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {
    ms = t * 1000 / hz
    printf "idle for %d s: %.0f ms CPU (%.3f%% of one core)\n", s, ms, ms / (s * 10)
}'
