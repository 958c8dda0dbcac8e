#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it against a private IRC server on
# loopback. The server, its configuration and the client's parameter file live in a temporary
# folder that is removed afterwards, so a real IRC.PRM is never read or written.
# ZIRC_BUILD_DIR picks another build folder than build/; JOBS=N builds with N jobs at a time
# (every core by default). Alt-X in the client ends the demo and stops the server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/jobs.sh"
"$root/scripts/install-deps.sh"

build="${ZIRC_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target zirc -j "$jobs"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/zirc-demo-XXXXXX")"
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
channel="#zendrel"
cat > "$tmp/ngircd.conf" <<CONF
[Global]
Name = irc.zendrel.demo
Info = Zendrel demo server
AdminInfo1 = demo
AdminInfo2 = demo
AdminEMail = demo@localhost
Listen = 127.0.0.1
Ports = $port
MotdPhrase = "Welcome to the Zendrel demo server. Press F3 and join $channel."
PidFile = $tmp/ngircd.pid
[Limits]
MaxConnectionsIP = 0
[Options]
PAM = no
DNS = no
Ident = no
[Channel]
Name = $channel
Topic = Zendrel IRC demo channel
CONF
ngircd --nodaemon --config "$tmp/ngircd.conf" >"$tmp/ngircd.log" 2>&1 &
server_pid=$!

for _ in $(seq 50); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then
        break
    fi
    sleep 0.1
done

# The parameter file: user name, full name, nick and server, one per line, CR LF ended.
user="$(id -un 2>/dev/null || echo guest)"
nick="$(printf '%s' "$user" | tr -cd 'A-Za-z0-9' | cut -c1-9)"
[ -n "$nick" ] || nick=guest
mkdir -p "$tmp/config/zirc"
printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$user" "Zendrel demo user" "$nick" "127.0.0.1:$port" \
    > "$tmp/config/zirc/IRC.PRM"

echo "IRC server on 127.0.0.1:$port; in the client press F3 and join $channel."
status=0
(cd "$tmp" && XDG_CONFIG_HOME="$tmp/config" "$build/zirc") || status=$?
exit "$status"
