#!/usr/bin/env python3
"""A scripted IRC server for one client, run as its own process by compare.py.

It listens on a loopback address, registers one client, optionally forces it
into #bench (and --windows - 1 channels before it), waits until the client is quiet, optionally measures its idle CPU,
optionally waits for a command the client sends when a key is typed (LIST,
JOIN), then writes one burst as fast as the socket takes it followed by
"PING :<token>". The client's PONG proves that it has handled every earlier
line, so first byte to PONG is the client's own time.

Control: events go to stdout as JSON lines ({"ev": ...}); the driver answers
on stdin with one word a line ("go", "settle", "quit"). Every wait is bounded.
"""
import argparse
import ipaddress
import json
import os
import secrets
import selectors
import socket
import sys
import time

import payload
import procstat

SERVER = payload.SERVER


class Abort(Exception):
    pass


class Connection:
    """Non-blocking line I/O on the client socket, plus the driver's stdin."""

    def __init__(self, sock):
        sock.setblocking(False)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sock = sock
        self.selector = selectors.DefaultSelector()
        self.selector.register(sock, selectors.EVENT_READ, "client")
        self.selector.register(sys.stdin, selectors.EVENT_READ, "driver")
        self.inbuf = b""
        self.outbuf = bytearray()
        self.last_in = time.monotonic()
        self.on_line = None
        self.driver_words = []

    def send(self, data):
        self.outbuf += data.encode("utf-8") if isinstance(data, str) else data

    def pump(self, timeout):
        mask = selectors.EVENT_READ | (selectors.EVENT_WRITE if self.outbuf else 0)
        self.selector.modify(self.sock, mask, "client")
        for key, events in self.selector.select(timeout):
            if key.data == "driver":
                self._read_driver()
                continue
            if events & selectors.EVENT_READ:
                self._read_client()
            if events & selectors.EVENT_WRITE and self.outbuf:
                self._write_client()

    def _read_driver(self):
        line = sys.stdin.readline()
        if not line:
            self.selector.unregister(sys.stdin)
            self.driver_words.append("quit")
            return
        self.driver_words.append(line.strip())

    def _read_client(self):
        try:
            data = self.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return
        except OSError as error:
            raise Abort(f"receive failed: {error}")
        if not data:
            raise Abort("the client closed the connection")
        self.last_in = time.monotonic()
        self.inbuf += data
        while b"\n" in self.inbuf:
            raw, self.inbuf = self.inbuf.split(b"\n", 1)
            line = raw.rstrip(b"\r").decode("utf-8", "replace")
            if self.on_line:
                self.on_line(line)
        if len(self.inbuf) > 65536:
            self.inbuf = b""

    def _write_client(self):
        try:
            sent = self.sock.send(self.outbuf[: 1 << 20])
        except (BlockingIOError, InterruptedError):
            return
        except OSError as error:
            raise Abort(f"send failed: {error}")
        del self.outbuf[:sent]

    def wait_for(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise Abort(f"timed out waiting for {what}")
            self.pump(0.02)

    def next_word(self, seconds):
        self.wait_for(lambda: self.driver_words, seconds, "the driver")
        return self.driver_words.pop(0)


def parse(line):
    """(command in capitals, parameters) of one protocol line."""
    if line.startswith("@"):
        line = line.partition(" ")[2]
    if line.startswith(":"):
        line = line.partition(" ")[2]
    trailing = None
    if " :" in line:
        line, trailing = line.split(" :", 1)
    words = line.split()
    if not words:
        return "", []
    params = words[1:] + ([trailing] if trailing is not None else [])
    return words[0].upper(), params


class Session:
    """What the server knows about its one client and how it answers it."""

    def __init__(self, conn, channel):
        self.conn = conn
        self.channel = channel
        self.nick = None
        self.user = False
        self.cap_started = False
        self.cap_ended = False
        self.pongs = {}
        self.awaited = None
        self.seen_awaited = None
        self.topics = {channel: "Benchmark channel"}
        self.topic_requests = []  # arrival times of TOPIC queries
        conn.on_line = self.handle

    def registered(self):
        return self.nick and self.user and (not self.cap_started or self.cap_ended)

    def handle(self, line):
        command, params = parse(line)
        last = params[-1] if params else ""
        if self.awaited and command == self.awaited and self.seen_awaited is None:
            self.seen_awaited = time.monotonic()
            return  # the burst is the answer
        if command == "CAP":
            self._cap(params)
        elif command == "NICK" and params:
            self.nick = params[0]
        elif command == "USER":
            self.user = True
        elif command == "PING":
            self.conn.send(f":{SERVER} PONG {SERVER} :{last}\r\n")
        elif command == "PONG":
            self.pongs.setdefault(last, time.monotonic())
        elif command in ("MODE", "WHO", "TOPIC", "USERHOST", "ISON", "LIST") and self.nick:
            if command == "TOPIC" and len(params) == 1:
                self.topic_requests.append(time.monotonic())
            self._query(command, params)

    def _cap(self, params):
        sub = params[0].upper() if params else ""
        if sub == "LS":
            self.cap_started = True
            self.conn.send(f":{SERVER} CAP * LS :\r\n")
        elif sub == "REQ":
            self.cap_started = True
            self.conn.send(f":{SERVER} CAP * NAK :{params[-1]}\r\n")
        elif sub == "END":
            self.cap_ended = True

    def _query(self, command, params):
        """Minimal answers, so that clients which sync a channel get what they wait for."""
        nick = self.nick
        target = params[0] if params else ""
        if command == "MODE" and target.startswith("#"):
            if len(params) == 1:
                self.conn.send(f":{SERVER} 324 {nick} {target} +nt\r\n")
            else:
                self.conn.send(f":{SERVER} 368 {nick} {target} :End of Channel Ban List\r\n")
        elif command == "MODE":
            self.conn.send(f":{SERVER} 221 {nick} +i\r\n")
        elif command == "WHO":
            self.conn.send(f":{SERVER} 315 {nick} {target} :End of /WHO list.\r\n")
        elif command == "TOPIC" and len(params) == 1:
            topic = self.topics.get(target.lower(), "")
            self.conn.send(f":{SERVER} 332 {nick} {target} :{topic}\r\n")
        elif command == "USERHOST":
            self.conn.send(f":{SERVER} 302 {nick} :{target}=+bench@127.0.0.1\r\n")
        elif command == "ISON":
            self.conn.send(f":{SERVER} 303 {nick} :\r\n")
        elif command == "LIST":
            self.conn.send(f":{SERVER} 321 {nick} Channel :Users  Name\r\n"
                           f":{SERVER} 323 {nick} :End of /LIST\r\n")

    def ping(self, tag, seconds):
        token = f"{tag}-{secrets.token_hex(6)}"
        self.conn.send(f"PING :{token}\r\n")
        self.conn.wait_for(lambda: token in self.pongs, seconds, f"the PONG to {token}")
        return self.pongs[token]


def emit(event, **fields):
    print(json.dumps({"ev": event, **fields}), flush=True)


class Script:
    """One run: registration, join, settle, idle, trigger, burst."""

    def __init__(self, args, conn, peer_port, port):
        self.args = args
        self.conn = conn
        self.session = Session(conn, args.channel)
        self.peer_port = peer_port
        self.port = port
        self.pid = None
        self.rng = payload.make_rng(args.seed)
        self.session_start = time.monotonic()

    def client_pid(self):
        # Looked up again while missing: a client may connect from a helper
        # and hand the socket to its main process.
        if not self.pid or not os.path.exists(f"/proc/{self.pid}"):
            self.pid = procstat.socket_owner(self.port, self.peer_port) or self.pid
        return self.pid

    def sample(self):
        pid = self.client_pid()
        return procstat.sample(pid) if pid else None

    def run(self):
        self.register()
        self.channels = [self.args.channel]
        senders = self.join() if self.args.join else ["someone"]
        burst, marker = self.build(senders)
        self.settle()
        emit("settled")
        while self.conn.next_word(self.args.wait) == "settle":
            self.settle()
            emit("settled")
        if self.args.idle > 0:
            self.idle()
        if self.args.trigger:
            self.await_trigger()
        self.blast(burst, marker)

    def register(self):
        self.conn.wait_for(self.session.registered, self.args.wait, "NICK and USER")
        nick = self.session.nick
        self.conn.send(
            f":{SERVER} 001 {nick} :Welcome to the bench network {nick}\r\n"
            f":{SERVER} 002 {nick} :Your host is {SERVER}\r\n"
            f":{SERVER} 003 {nick} :This server was created today\r\n"
            f":{SERVER} 004 {nick} {SERVER} bench-1 iow bklmnopstv bklov\r\n"
            f":{SERVER} 005 {nick} CHANTYPES=# PREFIX=(ov)@+ CHANMODES=b,k,l,imnpst "
            f"NICKLEN=30 CHANNELLEN=50 NETWORK=bench CASEMAPPING=rfc1459 "
            f":are supported by this server\r\n"
            f":{SERVER} 422 {nick} :MOTD File is missing\r\n")
        pid = self.client_pid()
        emit("registered", nick=nick, pid=pid, comm=procstat.command_name(pid) if pid else None)

    def join(self):
        """Force the client into the channels; returns the nicks that will talk there.

        With more than one window the others are joined first, so --channel, joined last,
        is the one a client shows.
        """
        nick = self.session.nick
        names = payload.decorate(self.rng, payload.make_nicks(self.rng, 50, exclude=[nick]))
        others = [f"#w{i:03d}" for i in range(1, self.args.windows)]
        self.channels = others + [self.args.channel]
        for channel in self.channels:
            topic = self.session.topics.setdefault(channel, f"Channel {channel}")
            self.conn.send(f":{nick}!bench@127.0.0.1 JOIN {channel}\r\n")
            self.conn.send(f":{SERVER} 332 {nick} {channel} :{topic}\r\n")
            for line in payload.names_reply(nick, channel, names):
                self.conn.send(line)
        return [name.lstrip("@+") for name in names]

    def build(self, senders):
        nick = self.session.nick
        if self.args.mode == "chan" and self.args.spread:
            return payload.spread_messages(self.rng, self.channels, senders, self.args.lines)
        if self.args.mode in ("chan", "fmt"):
            return payload.channel_messages(self.rng, self.args.channel, senders,
                                            self.args.lines,
                                            formatted=self.args.mode == "fmt")
        if self.args.mode == "joins":
            burst, last, topics = payload.forced_joins(self.rng, nick, self.args.lines)
            self.session.topics.update(topics)
            return burst, last
        if self.args.mode == "queries":
            return payload.query_messages(self.rng, nick, self.args.lines)
        if self.args.mode == "list":
            return payload.channel_list(self.rng, nick, self.args.lines)
        burst, topic = payload.big_join(self.rng, nick, "#big", self.args.lines)
        # The client asks for the topic when it joins; the answer must not
        # replace the one the burst carries.
        self.session.topics["#big"] = topic
        return burst, topic

    def settle(self):
        """Quiet for settle_quiet seconds (bounded), then one PING round trip."""
        deadline = time.monotonic() + self.args.settle_max
        not_before = self.args.settle_min + self.session_start
        while time.monotonic() < deadline and (
                time.monotonic() - self.conn.last_in < self.args.settle_quiet
                or time.monotonic() < not_before):
            self.conn.pump(0.05)
        self.session.ping("settle", self.args.wait)

    def idle(self):
        before = self.sample()
        deadline = time.monotonic() + self.args.idle
        while time.monotonic() < deadline:
            self.conn.pump(min(0.25, max(0.0, deadline - time.monotonic())))
        after = self.sample()
        emit("idle", cpu=procstat.cpu_between(before, after))

    def await_trigger(self):
        self.session.awaited = self.args.trigger.upper()
        emit("await", command=self.session.awaited)
        self.conn.wait_for(lambda: self.session.seen_awaited is not None, self.args.wait,
                           f"the client's {self.session.awaited}")

    def blast(self, burst, marker):
        token = f"bench-{secrets.token_hex(6)}"
        before = self.sample()
        self.conn.send(burst)
        self.conn.send(f"PING :{token}\r\n")
        first = time.monotonic()
        emit("blast", t=first, marker=marker, bytes=len(burst))
        del burst
        self.conn.wait_for(lambda: token in self.session.pongs, self.args.timeout,
                           "the PONG after the burst")
        pong = self.session.pongs[token]
        after = self.sample()
        topics = [t for t in self.session.topic_requests if t >= first]
        emit("pong", t=pong, seconds=pong - first, cpu=procstat.cpu_between(before, after),
             hwm_kb=after["hwm_kb"] if after else None, topic_requests=len(topics),
             topic_span=topics[-1] - topics[0] if topics else None)
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            self.conn.pump(0.05)
        later = self.sample()
        emit("grace", hwm_kb=later["hwm_kb"] if later else None,
             cpu=procstat.cpu_between(before, later))

    def linger(self):
        """Keep the connection open until the driver has looked at the screen."""
        deadline = time.monotonic() + self.args.wait
        while time.monotonic() < deadline and "quit" not in self.conn.driver_words:
            self.conn.pump(0.1)


def options(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--mode", choices=["chan", "fmt", "list", "names", "joins", "queries"],
                        default="chan")
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--channel", default="#bench")
    parser.add_argument("--join", action="store_true", help="force the client into --channel")
    parser.add_argument("--windows", type=int, default=1,
                        help="with --join: channels forced on the client, --channel last")
    parser.add_argument("--spread", action="store_true",
                        help="chan burst spread over all the joined channels")
    parser.add_argument("--idle", type=float, default=0.0)
    parser.add_argument("--trigger", help="command to wait for before the burst (LIST, JOIN)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--settle-quiet", type=float, default=2.0)
    parser.add_argument("--settle-min", type=float, default=0.0)
    parser.add_argument("--settle-max", type=float, default=20.0)
    parser.add_argument("--wait", type=float, default=60.0, help="bound of every other wait")
    parser.add_argument("--timeout", type=float, default=900.0, help="bound of the burst")
    args = parser.parse_args(argv)
    if not ipaddress.ip_address(args.host).is_loopback:
        parser.error("--host must be a loopback address")
    if args.lines < 1:
        parser.error("--lines must be at least 1")
    if args.windows < 1:
        parser.error("--windows must be at least 1")
    return args


def main(argv=None):
    args = options(argv)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind((args.host, 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    emit("listening", port=port)
    listener.settimeout(args.wait)
    try:
        sock, peer = listener.accept()
    except socket.timeout:
        emit("error", message="no client connected")
        return 2
    finally:
        listener.close()
    conn = Connection(sock)
    script = Script(args, conn, peer[1], port)
    status = 0
    try:
        script.run()
        emit("done")
        script.linger()
    except Abort as error:
        emit("error", message=str(error))
        status = 1
    sock.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
