"""The whole program behind a bouncer: build/zirc in tmux logs in to a private znc with a server
password from its password file, znc sits in front of a private ngircd, and the channel joined
keeps one window when ngircd restarts and znc joins it again upstream. All of it on 127.0.0.1;
the test skips when znc is not installed or cannot run here."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from e2e_harness import (Client, IrcServer, Peer, ServerProcess, make_home, remove_home,
                         wait_until, write_config, write_params)

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"
ZNC = shutil.which("znc")
NOBODY = 65534
USER = "user"
PASSWORD = "secret"
NICK = "annie"
# Reconnecting upstream takes znc a few seconds of its own timers; keep the wait generous.
RECONNECT_SECONDS = 60.0


def znc_version():
    """The version znc reports, as its configuration file names it (for example 1.8.2)."""
    out = subprocess.run([ZNC, "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, timeout=10).stdout
    m = re.search(r"ZNC (\d+\.\d+(?:\.\d+)?)", out)
    return m.group(1) if m else None


class Bouncer(ServerProcess):
    """Our own znc with a private data folder: one user with a password, one network on the
    test's ngircd, a plain listener on a free loopback port."""

    NAME = "znc"

    def __init__(self, folder, upstream):
        super().__init__(folder)
        # A folder of its own beside the client's: when the test runs as root, znc runs as
        # nobody and must not reach the client's home.
        self.datadir = tempfile.mkdtemp(prefix="zirc-e2e-znc-")
        self.upstream = upstream
        self.version = None
        self.log = os.path.join(folder, "znc.log")

    def start(self, version):
        """True when znc runs and accepts connections."""
        self.version = version
        try:
            super().start()
            return True
        except AssertionError:
            return False

    def _write_config(self):
        os.makedirs(os.path.join(self.datadir, "configs"), exist_ok=True)
        with open(os.path.join(self.datadir, "configs", "znc.conf"), "w") as f:
            f.write(self._config(self.version))

    def _command(self):
        args = [ZNC, "--foreground", "--datadir", self.datadir]
        # As root znc stalls for half a minute with a warning; a test container often runs as
        # root, so znc gets the rights of nobody instead.
        if os.geteuid() == 0:
            for dirpath, _, files in os.walk(self.datadir):
                for name in [dirpath] + [os.path.join(dirpath, f) for f in files]:
                    os.chown(name, NOBODY, NOBODY)
            args = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                    "--clear-groups"] + args
        return args

    def _spawn(self):
        with open(self.log, "w") as log:
            return subprocess.Popen(self._command(), stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT)

    def _accepts(self, seconds=10):
        return super()._accepts(seconds)

    def _config(self, version):
        salt = "zendrelsalt"
        digest = hashlib.sha256((PASSWORD + salt).encode()).hexdigest()
        return "\n".join([
            "Version = " + version,
            # Reconnect soon after the upstream server goes away, and to the same server again.
            "ConnectDelay = 1",
            "ServerThrottle = 1",
            "<Listener listener>",
            "  Host = 127.0.0.1",
            "  Port = %d" % self.port,
            "  IPv4 = true",
            "  IPv6 = false",
            "  SSL = false",
            "  AllowIRC = true",
            "  AllowWeb = false",
            "</Listener>",
            "<User %s>" % USER,
            "  <Pass password>",
            "    Method = sha256",
            "    Hash = " + digest,
            "    Salt = " + salt,
            "  </Pass>",
            "  Admin = true",
            "  Nick = " + NICK,
            "  AltNick = " + NICK + "_",
            "  Ident = ann",
            "  RealName = Ann Smith",
            "  <Network test>",
            "    Server = 127.0.0.1 %d" % self.upstream.port,
            "  </Network>",
            "</User>",
            "",
        ])

    def output(self):
        try:
            with open(self.log) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def remove(self):
        shutil.rmtree(self.datadir, ignore_errors=True)


class BouncerTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        if not ZNC:
            self.skipTest("znc is not installed (Debian package znc)")
        version = znc_version()
        if not version:
            self.skipTest("znc --version gave no version: znc cannot run here")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = IrcServer(self.home).start()
        self.addCleanup(self.server.stop)
        self.bouncer = Bouncer(self.home, self.server)
        self.addCleanup(self.bouncer.remove)
        self.addCleanup(self.bouncer.stop)
        if not self.bouncer.start(version):
            self.skipTest("znc did not start here:\n" + self.bouncer.output())
        self.peers = []
        self.client = None

    def tearDown(self):
        for p in self.peers:
            p.close()
        if self.client:
            self.client.stop()

    def peer(self, nick):
        p = Peer(self.server, nick)
        self.peers.append(p)
        return p

    def start_client(self):
        folder = os.path.join(self.home, "config", "zirc")
        os.makedirs(folder, exist_ok=True)
        secret = os.path.join(folder, "server.pw")
        with open(secret, "w") as f:
            f.write("%s:%s\n" % (USER, PASSWORD))
        os.chmod(secret, 0o600)
        write_config(self.home, "server.password_file = server.pw\n")
        write_params(self.home, "ann", "Ann Smith", NICK, self.bouncer.address)
        self.client = Client(BINARY, self.home).start()
        self.client.wait_for_text(BANNER)
        self.client.keys("Enter")
        self.client.wait_gone(BANNER)
        return self.client

    def wait_in_channel(self, observer, timeout):
        """Waits until the server lists our nick among the channel's members."""
        pattern = r" 353 \S+ [=*@] %s :(.*)" % re.escape(IrcServer.CHANNEL)

        def ask():
            observer.send("NAMES " + IrcServer.CHANNEL)
            try:
                m = observer.expect(pattern, timeout=1)
            except AssertionError:
                return False
            return NICK in m.group(1).replace("@", " ").replace("+", " ").split()
        wait_until(ask, "%s in %s upstream" % (NICK, IrcServer.CHANNEL), timeout)

    def channel_windows(self):
        """The number of window titles on screen that name the channel. The windows are tiled
        first, so that none hides another."""
        c = self.client
        # Alt-W opens the Windows menu; T is the hot letter of Tile.
        c.keys("M-w")
        c.wait_for_text("Cascade")
        c.keys("t")
        c.wait_gone("Cascade")
        # A title sits in its frame's top edge, after a stretch of the frame's line: the
        # channel's name in the text of a window has a blank or a word before it instead.
        title = re.compile(r"[═─] %s\b" % re.escape(IrcServer.CHANNEL))
        return wait_until(lambda: len(title.findall(c.screen())),
                          "a window titled " + IrcServer.CHANNEL)

    def test_the_channel_keeps_one_window_when_the_bouncer_joins_it_again(self):
        c = self.start_client()
        # znc lets us in only with the user and password from the file; once in, it passes on
        # the upstream server's welcome.
        c.wait_for_text("End of MOTD command", timeout=RECONNECT_SECONDS)
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(IrcServer.CHANNEL)
        c.keys("Enter")
        c.wait_for_text(IrcServer.CHANNEL + " - " + IrcServer.TOPIC)
        self.wait_in_channel(self.peer("bob"), RECONNECT_SECONDS)
        self.assertEqual(self.channel_windows(), 1, c.screen())

        # Every upstream connection is cut; znc connects again and joins the channel for us,
        # which reaches the client as our own JOIN.
        for p in self.peers:
            p.close()
        self.peers = []
        self.server.restart()
        carol = self.peer("carol")
        carol.send("JOIN " + IrcServer.CHANNEL)
        carol.expect(" 366 ")
        self.wait_in_channel(carol, RECONNECT_SECONDS)
        # Her line comes after the JOIN on the same upstream connection: once it shows, the
        # client has handled the join.
        carol.send("PRIVMSG %s :back again" % IrcServer.CHANNEL)
        c.wait_for_text("(carol) back again")
        self.assertEqual(self.channel_windows(), 1, c.screen())


if __name__ == "__main__":
    unittest.main()
