#!/usr/bin/env python3
"""Worst key latency while the network stalls: for each stall case, how many ms a typed key
takes to show on our client's screen.

Every case runs build/zirc in its own 80x25 tmux server against a server of this script on
127.0.0.1: one that never answers the connect (its accept queue full), one that accepts and
says nothing, one that stops reading after the welcome, and one that reads one byte a second.
In the last two the client first sends lines enough to fill the socket's buffers. A key is
typed every half second for a few seconds and timed until the screen shows it; for the connect
case the time from the banner's Enter until the "IRC session" window is drawn is the time no
key could be answered. In the last case the terminal stalls instead (the tmux server is
stopped, so nothing reads the screen): the server sends a burst to fill it, then a PING, and
the time until the PONG arrives is what the screen holds the network up.
"""
import argparse
import os
import shutil
import signal
import socket
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import clients  # noqa: E402
import payload  # noqa: E402
import tmuxrun  # noqa: E402
from hostile_server import SilentListener  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class StallServer:
    """Accepts one client; `mode` says how it treats it after the welcome."""

    def __init__(self, mode):
        self.mode = mode
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.stop = threading.Event()
        self.go = threading.Event()  # the "ping" mode's burst may start
        self.done = threading.Event()
        self.pong_ms = None
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        self.listener.settimeout(0.2)
        conn = None
        while not self.stop.is_set() and conn is None:
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                pass
        if conn is None:
            return
        if self.mode == "silent":
            while not self.stop.wait(0.2):
                pass
        elif self.mode == "ping":
            conn.sendall(b":srv 001 " + clients.NICK.encode() + b" :Welcome\r\n")
            if self.go.wait(60):
                self._ping_after_burst(conn)
            self.done.set()
        else:
            conn.sendall(b":srv 001 " + clients.NICK.encode() + b" :Welcome\r\n")
            while not self.stop.wait(1.0):
                if self.mode == "drain":
                    conn.setblocking(False)
                    try:
                        conn.recv(1)
                    except BlockingIOError:
                        pass
        conn.close()

    def _ping_after_burst(self, conn, chunks=60, lines=40, wait=20.0):
        """Paced, so the client draws many frames; then times a PING's answer."""
        nick = clients.NICK.encode()
        for c in range(chunks):
            conn.sendall(b"".join(b":srv NOTICE %s :burst %d line %d, drawn while nothing "
                                  b"reads the terminal\r\n" % (nick, c, i)
                                  for i in range(lines)))
            time.sleep(0.02)
        sent = time.monotonic()
        conn.sendall(b"PING :stalled\r\n")
        conn.settimeout(0.2)
        seen = b""
        while b"PONG :stalled" not in seen and time.monotonic() - sent < wait:
            try:
                data = conn.recv(65536)
            except socket.timeout:
                continue
            if not data:
                return
            seen = seen[-64:] + data
        if b"PONG :stalled" in seen:
            self.pong_ms = (time.monotonic() - sent) * 1000.0

    def close(self):
        self.stop.set()
        self.go.set()
        self.thread.join(5)
        self.listener.close()


def time_keys(tmux, count, seconds):
    """Types `count` keys, one every half second; returns the ms each took to show (or the
    whole wait when it never showed)."""
    before = tmux.screen()
    delays = []
    # Only characters the screen does not show yet can be told apart when they appear.
    for key in [c for c in payload.ABSENT_CHARACTERS if c not in before][:count]:
        pressed = time.monotonic()
        tmux.type_text(key)
        while time.monotonic() - pressed < seconds and key not in tmux.screen():
            time.sleep(0.01)
        delays.append((time.monotonic() - pressed) * 1000.0)
        time.sleep(0.5)
    return delays


def fill_send_buffer(tmux, lines):
    for i in range(lines):
        tmux.type_text("/privmsg #x :" + "filler %d " % i * 20)
        tmux.press("Enter")


def stalled_ping(tmux, server):
    """The PING's answer time with the terminal stalled, or None when it never came."""
    os.kill(tmux.server_pid, signal.SIGSTOP)
    try:
        server.go.set()
        server.done.wait(60)
    finally:
        os.kill(tmux.server_pid, signal.SIGCONT)
    return server.pong_ms


def run_case(binary, name, keys, wait):
    home = tempfile.mkdtemp(prefix="zstall-")
    tmux = tmuxrun.Tmux(80, 25)
    silent = SilentListener() if name == "connect never answered" else None
    server = None if silent else StallServer(
        {"server says nothing": "silent", "server stops reading": "stop",
         "server drains 1 byte/s": "drain", "terminal stalled": "ping"}[name])
    port = silent.port if silent else server.port
    zirc = clients.Zirc(binary)
    result = {"case": name}
    try:
        tmux.start(zirc.command(home, "127.0.0.1", port), home, zirc.environment(home))
        if not tmux.wait_for_text("Zendrel IRC", 15.0):
            raise RuntimeError("no banner")
        time.sleep(0.2)
        pressed = time.monotonic()
        tmux.press("Enter")
        if not tmux.wait_for_text("IRC session", 60.0):
            raise RuntimeError("no session window")
        result["screen_frozen_ms"] = (time.monotonic() - pressed) * 1000.0
        if server and server.mode == "ping":
            result["pong_ms"] = stalled_ping(tmux, server)
            return result
        if server and server.mode in ("stop", "drain"):
            fill_send_buffer(tmux, 40)
        delays = time_keys(tmux, keys, wait)
        result["worst_key_ms"] = max(delays)
        result["keys_ms"] = delays
    except Exception as error:  # noqa: BLE001 - recorded in the table
        result["error"] = str(error)
    finally:
        tmux.stop()
        if silent:
            silent.close()
        if server:
            server.close()
        shutil.rmtree(home, ignore_errors=True)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zirc", default=os.path.join(ROOT, "build", "zirc"))
    parser.add_argument("--keys", type=int, default=5, help="keys typed per case")
    parser.add_argument("--wait", type=float, default=40.0, help="longest wait for one key, s")
    parser.add_argument("--cases", help="comma-separated names of the cases to run (default: all)")
    args = parser.parse_args()
    cases = ["connect never answered", "server says nothing", "server stops reading",
             "server drains 1 byte/s", "terminal stalled"]
    if args.cases:
        cases = [c for c in cases if c in args.cases.split(",")]
    print("%-24s %18s %14s" % ("case", "screen frozen ms", "worst key ms"))
    for name in cases:
        r = run_case(args.zirc, name, args.keys, args.wait)
        if "error" in r:
            print("%-24s  error: %s" % (name, r["error"]))
            continue
        if "pong_ms" in r:
            answer = "never" if r["pong_ms"] is None else "%.0f ms" % r["pong_ms"]
            print("%-24s %18.0f   PING answered: %s" % (name, r["screen_frozen_ms"], answer))
            continue
        print("%-24s %18.0f %14.0f" % (name, r["screen_frozen_ms"], r["worst_key_ms"]))


if __name__ == "__main__":
    main()
