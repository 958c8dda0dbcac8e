"""Terminal resizes on a real terminal: the program in tmux against a private ngircd on
loopback, with the session window and a channel window open, is taken through a sequence of
sizes and must end with the screen a fresh start at the last size shows, colours included.
The binary comes from ZIRC_BINARY."""

import os
import re
import time
import unittest

from e2e_harness import Client, IrcServer, Peer, make_home, remove_home, wait_until, write_params

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"

# Parts of the screen that change between two runs: the clock, the heap figure at the end of
# the status line and the topic's time stamp from the server, raw or as a date.
VOLATILE = [re.compile(r"\d\d:\d\d:\d\d"), re.compile(r" +\d+(?=(\x1b\[[0-9;]*m)*\s*$)"),
            re.compile(r"\d{9,}"), re.compile(r"\d{4}-\d\d-\d\d \d\d:\d\d UTC")]


def normalised(screen):
    rows = screen.rstrip("\n").split("\n")
    out = []
    for row in rows:
        for pattern in VOLATILE:
            row = pattern.sub(" #", row)
        out.append(row)
    return out


class ResizeTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")

    def start(self, size):
        """A client of its own server, logged in, in a channel with a line from bob."""
        home = make_home()
        self.addCleanup(remove_home, home)
        server = IrcServer(home).start()
        self.addCleanup(server.stop)
        bob = Peer(server, "bob")
        self.addCleanup(bob.close)
        bob.send("JOIN " + IrcServer.CHANNEL)
        bob.expect(" 366 ")
        write_params(home, "ann", "Ann Smith", "annie", server.address)
        c = Client(BINARY, home, size=size).start()
        self.addCleanup(c.stop)
        c.wait_for_text(BANNER)
        c.keys("Enter")
        c.wait_gone(BANNER)
        # A window's lines are wrapped at the width they arrived at: short lines put the long
        # welcome lines out of view at every size, so both runs show the same lines.
        c.wait_for_text("End of MOTD")
        for word in ("ZZ1", "ZZ2"):
            c.type(word)
            c.keys("Enter")
        c.wait_for_text("-- Error: ZZ2: Unknown command")
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(IrcServer.CHANNEL)
        c.keys("Enter")
        c.wait_for_text(IrcServer.CHANNEL + " - " + IrcServer.TOPIC)
        bob.expect(r"JOIN :?" + IrcServer.CHANNEL)
        bob.send("PRIVMSG %s :hello from bob" % IrcServer.CHANNEL)
        c.wait_for_text("(bob) hello from bob")
        return c

    def picture(self, client):
        return normalised(client.tmux("capture-pane", "-p", "-e", "-t", "main").stdout)

    def settled(self, client, width, height):
        """Waits until the pane has the size and the screen stops changing."""
        def same_twice():
            rows = client.tmux("display", "-p", "-t", "main", "#{pane_width}x#{pane_height}")
            if rows.stdout.strip() != "%dx%d" % (width, height):
                return False
            first = self.picture(client)
            time.sleep(0.15)
            return first == self.picture(client)
        wait_until(same_twice, "the screen at %dx%d" % (width, height))

    def check_sequence(self, sizes):
        resized = self.start((80, 25))
        for w, h in sizes:
            resized.resize(w, h)
            self.settled(resized, w, h)
        final = sizes[-1]
        fresh = self.start(final)
        self.settled(fresh, *final)
        expected = self.picture(fresh)
        try:
            wait_until(lambda: self.picture(resized) == expected, "the same screen as a fresh start",
                       timeout=5)
        except AssertionError:
            got = self.picture(resized)
            diff = ["row %d:\n  fresh:   %r\n  resized: %r" % (i, a, b)
                    for i, (a, b) in enumerate(zip(expected, got)) if a != b]
            self.fail("after %s the screen differs from a fresh start:\n%s\n%s"
                      % (sizes, "\n".join(diff), resized.screen()))

    def test_grow_and_back(self):
        self.check_sequence([(100, 31), (80, 25)])

    def test_shrink_and_back(self):
        self.check_sequence([(60, 20), (80, 25)])

    def test_through_one_by_one(self):
        self.check_sequence([(1, 1), (80, 25)])

    def test_mixed_sizes_ending_larger(self):
        self.check_sequence([(30, 8), (1, 1), (200, 10), (45, 50), (100, 31)])


if __name__ == "__main__":
    unittest.main()
