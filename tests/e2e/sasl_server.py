"""A scripted IRC server on loopback for logins: it speaks CAP and SASL the way the test scripts
it, over plain TCP or over TLS with an optional client certificate. One client, one thread:
the test reads the client's lines and answers them in turn.

Standard library only; it listens on 127.0.0.1 with a port the system picks.
"""

import hashlib
import re
import socket
import ssl
import time

WAIT_SECONDS = 15.0


class LoginServer:
    def __init__(self, tls=None):
        """`tls`: None for plain TCP, or (certificate, key, authority for client certificates)."""
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.context = None
        if tls:
            cert, key, client_ca = tls
            self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            self.context.load_cert_chain(cert, key)
            self.context.load_verify_locations(client_ca)
            # Asked for, not required: a client without one still gets in, as on real networks.
            self.context.verify_mode = ssl.CERT_OPTIONAL
        self.conn = None
        self.buffer = b""
        self.received = []

    def address(self, host="127.0.0.1"):
        return "%s:%s%d" % (host, "+" if self.context else "", self.port)

    def accept(self, timeout=WAIT_SECONDS):
        self.listener.settimeout(timeout)
        conn, _ = self.listener.accept()
        conn.settimeout(timeout)
        self.conn = self.context.wrap_socket(conn, server_side=True) if self.context else conn
        return self

    def client_certificate_sha256(self):
        """The fingerprint of the certificate the client showed, or None."""
        der = self.conn.getpeercert(binary_form=True) if self.context else None
        return hashlib.sha256(der).hexdigest() if der else None

    def next_line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.conn.settimeout(left)
            try:
                data = self.conn.recv(65536)
            except (socket.timeout, ssl.SSLError):
                return None
            if not data:
                return None
            self.buffer += data
        raw, self.buffer = self.buffer.split(b"\n", 1)
        line = raw.rstrip(b"\r")
        self.received.append(line)
        return line

    def expect(self, pattern, timeout=WAIT_SECONDS):
        """Reads client lines up to one matching the bytes regular expression; returns the
        match. The lines read before it are in `received` as well."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            line = self.next_line(deadline)
            if line is None:
                raise AssertionError("the client sent no line matching %r; it sent %r"
                                     % (pattern, self.received))
            m = regex.search(line)
            if m:
                return m

    def send_lines(self, *lines):
        self.conn.sendall(b"".join(line + b"\r\n" for line in lines))

    def close(self):
        for s in (self.conn, self.listener):
            if s is not None:
                try:
                    s.close()
                except OSError:
                    pass
