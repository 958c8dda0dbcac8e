"""The whole program in tmux against a private ngircd that listens on the IPv6 loopback address
only, reached through a bracketed literal. Skipped where the machine has no [::1]."""

import os
import socket
import unittest

from e2e_harness import Client, IrcServer, Peer, make_home, remove_home, wait_until, write_params

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"


def ipv6_loopback_port():
    """A TCP port free on [::1] a moment ago, or None where there is no IPv6 loopback."""
    try:
        with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as s:
            s.bind(("::1", 0))
            return s.getsockname()[1]
    except OSError:
        return None


class Ipv6IrcServer(IrcServer):
    """ngircd on [::1] alone, so a connection that arrives came over IPv6."""

    NAME = "ngircd on [::1]"
    HOST = "::1"

    def _free_port(self):
        return ipv6_loopback_port()


class Ipv6Peer(Peer):
    def __init__(self, server, nick):
        self.nick = nick
        self.sock = socket.create_connection(("::1", server.port), timeout=5)
        self.buffer = b""
        self.lines = []
        self.send("NICK " + nick)
        self.send("USER %s 0 * :Peer %s" % (nick, nick))


class Ipv6ClientTest(unittest.TestCase):
    def setUp(self):
        if ipv6_loopback_port() is None:
            self.skipTest("this machine has no IPv6 loopback address")
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = Ipv6IrcServer(self.home).start()
        self.addCleanup(self.server.stop)
        self.client = None

    def tearDown(self):
        if self.client:
            self.client.stop()

    def test_a_bracketed_ipv6_server_is_dialled_shown_and_logged_in_to(self):
        write_params(self.home, "ann", "Ann Smith", "annie", "127.0.0.1:1")
        # The command line names the server: the saved IPv4 one is not used for this run.
        # A tall screen, so the attempt line is still in the session window after the welcome.
        self.client = Client(BINARY, self.home, args=["annie", self.server.address],
                             size=(80, 70)).start()
        c = self.client
        c.wait_for_text(BANNER)
        c.keys("Enter")
        c.wait_for_text("-- Connecting to " + self.server.address)
        peer = Ipv6Peer(self.server, "bob")
        self.addCleanup(peer.close)

        def whois():
            peer.send("WHOIS annie")
            try:
                m = peer.expect(r" (311|401) ", timeout=1)
            except AssertionError:
                return None
            return m.string if m.group(1) == "311" else None
        reply = wait_until(whois, "the client's login over IPv6")
        # The server saw the client come from the IPv6 loopback address.
        self.assertRegex(reply, r" \[?0*::1\]? ")
        self.assertNotIn("unable to locate", c.screen())


if __name__ == "__main__":
    unittest.main()
