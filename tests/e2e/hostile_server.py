"""A scripted IRC server on loopback that says exactly the bytes a test gives it: broken lines,
control codes, floods, resets. It accepts one client, collects every line the client sends on a
reader thread (so the client's writes never stall) and lets the test send raw bytes.

Standard library only; it listens on 127.0.0.1 with a port the system picks.
"""

import re
import socket
import struct
import threading
import time

WAIT_SECONDS = 15.0


class ScriptedServer:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.conn = None
        self.lines = []
        self.closed_by_client = False
        self._cond = threading.Condition()
        self._reader = None

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    def accept(self, timeout=WAIT_SECONDS):
        self.listener.settimeout(timeout)
        self.conn, _ = self.listener.accept()
        self.conn.settimeout(None)
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()
        return self

    def _read_loop(self):
        pending = b""
        while True:
            try:
                data = self.conn.recv(65536)
            except OSError:
                data = b""
            if not data:
                with self._cond:
                    self.closed_by_client = True
                    self._cond.notify_all()
                return
            pending += data
            with self._cond:
                while b"\n" in pending:
                    raw, pending = pending.split(b"\n", 1)
                    self.lines.append(raw.rstrip(b"\r"))
                self._cond.notify_all()

    def expect(self, pattern, timeout=WAIT_SECONDS):
        """Waits for a client line matching the bytes regular expression; returns the line.
        Lines before it are consumed."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                while self.lines:
                    line = self.lines.pop(0)
                    if regex.search(line):
                        return line
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("the client sent no line matching %r" % pattern)
                self._cond.wait(left)

    def wait_closed(self, timeout=WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        with self._cond:
            while not self.closed_by_client:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("the client kept its connection open")
                self._cond.wait(left)

    def send(self, data):
        self.conn.sendall(data)

    def send_lines(self, *lines):
        self.send(b"".join(line + b"\r\n" for line in lines))

    def login(self, nick=b"annie"):
        """Answers the client's login with a welcome."""
        self.expect(rb"^NICK ")
        self.send_lines(b":irc.test 001 " + nick + b" :Welcome to the scripted server")

    def reset(self):
        """Ends the connection with a TCP reset instead of an orderly close."""
        self.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        # The reader thread holds the socket inside recv(), which a close alone would not end;
        # shutting the receive side wakes it without sending anything to the client.
        self.conn.shutdown(socket.SHUT_RD)
        self._reader.join(timeout=5)
        self.conn.close()

    def close(self):
        for s in (self.conn, self.listener):
            if s is not None:
                try:
                    s.close()
                except OSError:
                    pass


class SilentListener:
    """A loopback port whose accept queue is full and never served: a further connect gets no
    answer at all, as from a host that is down."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(0)
        self.port = self.listener.getsockname()[1]
        self.fillers = []
        # A backlog of 0 still queues a connection or two; the first connect that gets no
        # answer shows the queue is full.
        for _ in range(16):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.settimeout(0.3)
            self.fillers.append(s)
            try:
                s.connect(("127.0.0.1", self.port))
            except socket.timeout:
                return
        raise AssertionError("the listener's queue never filled")

    @property
    def address(self):
        return "127.0.0.1:%d" % self.port

    def close(self):
        for s in self.fillers + [self.listener]:
            s.close()
