"""Helpers for whole-program runs: a private IRC server on loopback, a second user on a plain
socket, and the client inside its own tmux server at 80 x 25.

Standard library only. Nothing here touches the network beyond 127.0.0.1, and the client is
always pointed at a numeric address, so no name server is ever asked.
"""

import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import uuid

WAIT_SECONDS = 15.0
POLL_SECONDS = 0.05


def free_loopback_port():
    """A TCP port that was free on 127.0.0.1 a moment ago."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(predicate, what, timeout=WAIT_SECONDS):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(POLL_SECONDS)


class ServerProcess:
    """A server program of our own on a free loopback port with a generated configuration:
    started, restarted on the same port as after a crash, stopped. Subclasses say how the
    configuration is written and the program run."""

    NAME = "server"
    HOST = "127.0.0.1"

    def __init__(self, folder):
        self.folder = folder
        self.process = None
        self.port = None

    def start(self):
        for _ in range(5):
            self.port = self._free_port()
            self._write_config()
            self.process = self._spawn()
            if self._accepts():
                return self
            self.stop()
        raise AssertionError(self.NAME + " did not start")

    def restart(self):
        """Stops the server and starts it again on the same port: every connection is cut and
        nothing of the old session is kept."""
        self.stop()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            self.process = self._spawn()
            if self._accepts():
                return self
            self.stop()
            time.sleep(POLL_SECONDS)
        raise AssertionError(self.NAME + " did not start again")

    def _free_port(self):
        return free_loopback_port()

    def _write_config(self):
        raise NotImplementedError

    def _command(self):
        raise NotImplementedError

    def _spawn(self):
        return subprocess.Popen(self._command(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _accepts(self, seconds=5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                socket.create_connection((self.HOST, self.port), timeout=0.5).close()
                return True
            except OSError:
                time.sleep(POLL_SECONDS)
        return False

    @property
    def address(self):
        host = "[%s]" % self.HOST if ":" in self.HOST else self.HOST
        return "%s:%d" % (host, self.port)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None


class IrcServer(ServerProcess):
    """Our own ngircd instance with one pre-defined channel."""

    NAME = "ngircd"
    CHANNEL = "#zendrel"
    TOPIC = "Zendrel test channel"

    def _conf_path(self):
        return os.path.join(self.folder, "ngircd.conf")

    def _write_config(self):
        with open(self._conf_path(), "w") as f:
            f.write(self._config())

    def _command(self):
        return ["ngircd", "--nodaemon", "--config", self._conf_path()]

    def _config(self):
        return "\n".join([
            "[Global]",
            "Name = irc.zendrel.test",
            "Info = Zendrel test server",
            "AdminInfo1 = test", "AdminInfo2 = test", "AdminEMail = test@localhost",
            "Listen = " + self.HOST,
            "Ports = %d" % self.port,
            'MotdPhrase = "Welcome to the Zendrel test server"',
            "PidFile = " + os.path.join(self.folder, "ngircd.pid"),
            "[Limits]",
            "PingTimeout = 300", "PongTimeout = 60", "MaxConnectionsIP = 0",
            "[Options]",
            "PAM = no", "DNS = no", "Ident = no",
            "[Channel]",
            "Name = " + self.CHANNEL,
            "Topic = " + self.TOPIC,
            "",
        ])

    @staticmethod
    def quit_text(reason):
        """How a user's quit reason reaches the client: this server quotes it."""
        return '("%s")' % reason


class InspIrcServer(ServerProcess):
    """Our own inspircd: the same channel and topic as the ngircd one. This server puts a colon
    before whichever parameter comes last, which the client must read the same way."""

    NAME = "inspircd"
    CHANNEL = IrcServer.CHANNEL
    TOPIC = IrcServer.TOPIC

    def _conf_path(self):
        return os.path.join(self.folder, "inspircd.conf")

    def _write_config(self):
        motd = os.path.join(self.folder, "inspircd.motd")
        with open(motd, "w") as f:
            f.write("Welcome to the Zendrel test server\n")
        with open(self._conf_path(), "w") as f:
            f.write(self._config(motd))

    def _command(self):
        command = ["inspircd", "--nofork", "--config=" + self._conf_path()]
        # A test container often runs as root, which this server refuses unless told.
        return command + (["--runasroot"] if os.geteuid() == 0 else [])

    def _config(self, motd):
        # No host name or ident look-ups (nothing leaves loopback) and no flood limits of its
        # own: the tests measure the client's.
        return "\n".join([
            '<server name="irc.zendrel.test" description="Zendrel test server"'
            ' network="ZendrelNet">',
            '<admin name="test" nick="test" email="test@localhost">',
            '<bind address="%s" port="%d" type="clients">' % (self.HOST, self.port),
            '<connect allow="*" timeout="60" pingfreq="300" hardsendq="1048576"'
            ' softsendq="65536" recvq="65536" threshold="1000" commandrate="100000"'
            ' fakelag="no" localmax="1000" globalmax="1000" resolvehostnames="no"'
            ' useident="no">',
            '<dns server="127.0.0.1" timeout="1">',
            '<pid file="%s">' % os.path.join(self.folder, "inspircd.pid"),
            '<files motd="%s">' % motd,
            '<options prefixquit="" syntaxhints="no">',
            '<security hideserver="">',
            '<performance quietbursts="yes" softlimit="1024" somaxconn="128">',
            # A channel that outlives its users, with no modes, like the ngircd one: anyone may
            # set its topic or talk to it from outside.
            '<module name="permchannels">',
            '<permchannels channel="%s" modes="" topic="%s">' % (self.CHANNEL, self.TOPIC),
            "",
        ])

    @staticmethod
    def quit_text(reason):
        return "(%s)" % reason


SERVERS = {"ngircd": IrcServer, "inspircd": InspIrcServer}


def chosen_server(folder):
    """The server the environment asks for (ZIRC_E2E_SERVER, ngircd by default); the test is
    skipped with a message when its program is not installed."""
    kind = SERVERS[os.environ.get("ZIRC_E2E_SERVER", "ngircd")]
    if not shutil.which(kind.NAME):
        raise unittest.SkipTest(kind.NAME + " is not installed")
    return kind(folder)


class Peer:
    """A second IRC user played by the test over a plain socket."""

    def __init__(self, server, nick):
        self.nick = nick
        self.sock = socket.create_connection(("127.0.0.1", server.port), timeout=5)
        self.buffer = b""
        self.lines = []
        self.send("NICK " + nick)
        self.send("USER %s 0 * :Peer %s" % (nick, nick))
        self.expect(r" 001 ")

    def send(self, line):
        self.sock.sendall(line.encode() + b"\r\n")

    def _read_some(self):
        self.sock.settimeout(POLL_SECONDS)
        try:
            data = self.sock.recv(65536)
        except socket.timeout:
            return
        if not data:
            raise AssertionError("server closed the peer's connection")
        self.buffer += data
        while b"\n" in self.buffer:
            raw, self.buffer = self.buffer.split(b"\n", 1)
            line = raw.rstrip(b"\r").decode(errors="replace")
            if line.startswith("PING "):
                self.send("PONG " + line[5:])
            self.lines.append(line)

    def expect(self, pattern, timeout=WAIT_SECONDS):
        """Waits for a line matching the regular expression; returns the match. Lines before
        it are consumed."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            while self.lines:
                line = self.lines.pop(0)
                m = regex.search(line)
                if m:
                    return m
            if time.monotonic() > deadline:
                raise AssertionError("peer %s saw no line matching %r" % (self.nick, pattern))
            self._read_some()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Client:
    """The program inside a private tmux server. Its working directory and configuration home
    are a temporary folder, so a user's real parameter file is never read or written."""

    def __init__(self, binary, home, args=(), size=(80, 25), term=None, env=None):
        self.binary = binary
        self.env = dict(env or {})
        self.home = home
        self.args = list(args)
        self.socket_name = "zirc-e2e-" + uuid.uuid4().hex[:12]
        self.size = size
        # The terminal type the screen tests run under: ctest runs them once for each type.
        self.term = term or os.environ.get("ZIRC_TERM", "tmux-256color")
        self.exit_file = os.path.join(home, "exit-status")
        self.stty_file = os.path.join(home, "stty-after")

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket_name, "-f", "/dev/null"] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              check=check)

    def start(self):
        config = os.path.join(self.home, "config")
        quoted = " ".join(["%s=%s" % (k, _quote(v)) for k, v in self.env.items()]
                          + [_quote(a) for a in [self.binary] + self.args])
        # After the program the shell records its exit status and the terminal modes, then the
        # pane stays on screen (remain-on-exit) so the test can read what the terminal shows.
        script = ("cd %s && XDG_CONFIG_HOME=%s %s; status=$?; echo \"zirc-exit:$status\"; "
                  "stty -a > %s; echo $status > %s"
                  % (_quote(self.home), _quote(config), quoted, _quote(self.stty_file),
                     _quote(self.exit_file)))
        w, h = self.size
        self.tmux("start-server", ";", "set", "-sg", "escape-time", "10", ";",
                  "set", "-g", "remain-on-exit", "on", ";",
                  "set", "-g", "default-terminal", self.term, ";",
                  "new-session", "-d", "-s", "main", "-x", str(w), "-y", str(h),
                  "sh", "-c", script)
        return self

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "main", check=False).stdout

    def output_after_exit(self):
        """What the terminal shows once the program has ended, scrolled-off lines included:
        tmux moves the screen into the history when it marks the pane dead."""
        return self.tmux("capture-pane", "-p", "-S", "-200", "-t", "main", check=False).stdout

    def rows(self):
        return self.screen().split("\n")

    def wait_for_text(self, text, timeout=WAIT_SECONDS):
        try:
            return wait_until(lambda: text in self.screen(), repr(text) + " on screen", timeout)
        except AssertionError:
            raise AssertionError("%r not on screen:\n%s" % (text, self.screen()))

    def wait_gone(self, text, timeout=WAIT_SECONDS):
        try:
            return wait_until(lambda: text not in self.screen(), repr(text) + " to go", timeout)
        except AssertionError:
            raise AssertionError("%r still on screen:\n%s" % (text, self.screen()))

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "main", *keys)

    def type(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))

    def exit_status(self, timeout=WAIT_SECONDS):
        """Waits for the program to end; returns its exit status."""
        def read():
            try:
                with open(self.exit_file) as f:
                    text = f.read().strip()
                return text or None
            except FileNotFoundError:
                return None
        try:
            return int(wait_until(read, "the program to end", timeout))
        except AssertionError:
            raise AssertionError("program still running:\n" + self.screen())

    def stty_after(self):
        with open(self.stty_file) as f:
            return f.read()

    def stop(self):
        self.tmux("kill-server", check=False)


def _quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


def make_home():
    return tempfile.mkdtemp(prefix="zirc-e2e-")


def remove_home(path):
    shutil.rmtree(path, ignore_errors=True)


def write_params(home, user, full, nick, host):
    folder = os.path.join(home, "config", "zirc")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "IRC.PRM")
    with open(path, "wb") as f:
        f.write(("%s\r\n%s\r\n%s\r\n%s\r\n" % (user, full, nick, host)).encode())
    return path


def write_config(home, text):
    """Writes zirc.conf beside IRC.PRM."""
    folder = os.path.join(home, "config", "zirc")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "zirc.conf")
    with open(path, "w") as f:
        f.write(text)
    return path


BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"


class ChannelScreenTestCase(unittest.TestCase):
    """A private ngircd with bob in its channel and a parameter file for annie; the test starts
    the client (from ZIRC_BINARY) and has it join the channel, then reads the screen."""

    def setUp(self):
        self.binary = os.environ.get("ZIRC_BINARY", "")
        self.assertTrue(os.access(self.binary, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = IrcServer(self.home).start()
        self.addCleanup(self.server.stop)
        self.bob = Peer(self.server, "bob")
        self.addCleanup(self.bob.close)
        self.bob.send("JOIN " + IrcServer.CHANNEL)
        self.bob.expect(" 366 ")
        write_params(self.home, "ann", "Ann Smith", "annie", self.server.address)

    def start_in_channel(self, **client_options):
        """Starts the client with Client's options, past the banner and into the channel, whose
        window is then in front; returns the client."""
        c = Client(self.binary, self.home, **client_options).start()
        self.addCleanup(c.stop)
        c.wait_for_text(BANNER)
        c.keys("Enter")
        c.wait_gone(BANNER)
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(IrcServer.CHANNEL)
        c.keys("Enter")
        c.wait_for_text(IrcServer.CHANNEL + " - " + IrcServer.TOPIC)
        self.bob.expect(r"JOIN :?" + IrcServer.CHANNEL)
        return c
