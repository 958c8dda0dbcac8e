"""Everyday IRC against a private server (ngircd, or the one ZIRC_E2E_SERVER names): the nick
the server gives us, names lists with their marks through joins, mode changes and quits. The
binary comes from ZIRC_BINARY."""

import re
import unittest

from app_client_test import ClientTestCase
from e2e_harness import wait_until

# One entry of a names list: a nick with at most one mark, alone on its row.
NAME = re.compile(r"^\s*([@+]?[A-Za-z_][A-Za-z0-9_]*)\s*[▲▼■░]?\s*$")


class NickInUseTest(ClientTestCase):
    def test_a_taken_login_nick_is_tried_again_and_the_new_one_is_ours(self):
        self.peer("annie")
        c = self.start_client()
        c.wait_for_text("-- Nick annie is in use, trying annie_")
        bob = self.peer("bob")
        self.nick = "annie_"
        self.logged_in(bob)
        # Our own join under the server's nick opens the channel window.
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type("#nicks")
        c.keys("Enter")
        c.wait_for_text("-- annie_ has joined #nicks")
        bob.send("PRIVMSG annie_ :are you there")
        # His window opens behind the channel window; Alt-A goes to it.
        self.wait_activity(lambda act: 3 in act, "bob's window in the activity list")
        c.keys("M-a")
        c.wait_for_text("Query session from bob")
        c.wait_for_text("(bob) are you there")


class NamesListTest(ClientTestCase):
    CHANNEL = "#names"

    def names_rows(self):
        """The names column along the right side of the channel window, the front window with
        its double frame, top to bottom, without its count row and scroll bar."""
        names = []
        for row in self.client.rows():
            m = NAME.match(row[69:78]) if row.startswith("║") else None
            if m:
                names.append(m.group(1))
        return names

    def wait_names(self, names):
        wait_until(lambda: [n for n in self.names_rows() if n in names] == names,
                   "the names list %s, screen:\n%s" % (names, self.client.screen()))

    def test_marks_follow_joins_modes_and_quits_in_order(self):
        bob = self.peer("bob")
        bob.send("JOIN " + self.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.logged_in(bob)
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(self.CHANNEL)
        c.keys("Enter")
        c.wait_for_text("-- annie has joined " + self.CHANNEL)
        bob.expect(r"JOIN :?" + self.CHANNEL)
        self.wait_names(["@bob", "annie"])

        carol = self.peer("carol")
        carol.send("JOIN " + self.CHANNEL)
        c.wait_for_text("-- carol has joined " + self.CHANNEL)
        bob.send("MODE %s +v annie" % self.CHANNEL)
        c.wait_for_text("-- bob has changed settings to +v annie")
        self.wait_names(["@bob", "+annie", "carol"])
        bob.send("MODE %s +o carol" % self.CHANNEL)
        self.wait_names(["@bob", "@carol", "+annie"])

        carol.send("QUIT :off to lunch")
        c.wait_for_text("-- carol has quit IRC " + self.server.quit_text("off to lunch"))
        self.wait_names(["@bob", "+annie"])
        self.assertNotIn("carol", self.names_rows())
        bob.send("PART %s :see you" % self.CHANNEL)
        c.wait_for_text("-- bob has left %s (see you)" % self.CHANNEL)
        self.wait_names(["+annie"])
        self.assertNotIn("@bob", self.names_rows())


if __name__ == "__main__":
    unittest.main()
