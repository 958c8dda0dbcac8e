"""The whole program in tmux at 80 x 25 against a private IRC server on loopback (ngircd, or
the server ZIRC_E2E_SERVER names), with a second user played over a plain socket. The binary
comes from ZIRC_BINARY."""

import os
import re
import unittest

from e2e_harness import (Client, Peer, chosen_server, make_home, remove_home, wait_until,
                         write_config, write_params)

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"


class ClientTestCase(unittest.TestCase):
    nick = "annie"
    full_name = "Ann Smith"

    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = chosen_server(self.home).start()
        self.addCleanup(self.server.stop)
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

    def start_client(self, args=(), params=True, size=(80, 25)):
        if params:
            write_params(self.home, "ann", self.full_name, self.nick, self.server.address)
        self.client = Client(BINARY, self.home, args=args, size=size).start()
        self.client.wait_for_text(BANNER)
        self.client.keys("Enter")
        self.client.wait_gone(BANNER)
        return self.client

    def logged_in(self, observer):
        """Waits until the server knows the client's nick; returns the WHOIS user reply."""
        def ask():
            observer.send("WHOIS " + self.nick)
            try:
                m = observer.expect(r" (311|401) ", timeout=1)
            except AssertionError:
                return None
            return m.string if m.group(1) == "311" else None
        return wait_until(ask, "the client's login")

    def replace_field(self, text):
        """Empties the focused input line and types a new text."""
        self.client.keys("End")
        self.client.tmux("send-keys", "-t", "main", "-N", "60", "BSpace")
        self.client.type(text)

    def join_channel(self):
        c = self.client
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(self.server.CHANNEL)
        c.keys("Enter")
        c.wait_for_text(self.server.CHANNEL + " - " + self.server.TOPIC)

    def activity(self):
        """The window numbers in the status line's activity list."""
        m = re.search(r"Act:((?: \d)+)", self.client.rows()[24])
        return [int(n) for n in m.group(1).split()] if m else []

    def wait_activity(self, predicate, what):
        try:
            wait_until(lambda: predicate(self.activity()), what)
        except AssertionError:
            self.fail("no %s:\n%s" % (what, self.client.screen()))

    def window_row(self, title):
        """The screen row that holds a window title."""
        for i, row in enumerate(self.client.rows()):
            if title in row:
                return i
        self.fail("no window titled %r:\n%s" % (title, self.client.screen()))

    def assert_ended_cleanly(self):
        self.assertEqual(self.client.exit_status(), 0)
        screen = self.client.output_after_exit()
        self.assertIn("zirc-exit:0", screen)
        # The terminal is back as it was: the full-screen picture is gone, the modes restored.
        self.assertNotIn("F3 Join", screen)
        modes = self.client.stty_after().split()
        for mode in ("icanon", "echo", "isig", "icrnl", "opost"):
            self.assertIn(mode, modes)


class StartupTest(ClientTestCase):
    def test_setup_dialog_on_first_run_writes_the_file_and_logs_in(self):
        c = self.start_client(params=False)
        c.wait_for_text("IRC setup")
        # The host field has the focus first; the others follow with Tab.
        self.replace_field(self.server.address)
        # The account's names are pre-filled; the test replaces them.
        for value in ("ann", self.full_name, self.nick):
            c.keys("Tab")
            self.replace_field(value)
        c.keys("Enter")
        c.wait_gone("IRC setup")
        prm = os.path.join(self.home, "config", "zirc", "IRC.PRM")
        wait_until(lambda: os.path.exists(prm), "IRC.PRM to be written")
        with open(prm, "rb") as f:
            self.assertEqual(f.read(), ("ann\r\n%s\r\n%s\r\n%s\r\n" % (
                self.full_name, self.nick, self.server.address)).encode())
        whois = self.logged_in(self.peer("bob"))
        # The full name keeps its blank: the USER line puts it after a colon.
        self.assertTrue(whois.endswith(":" + self.full_name), whois)
        c.wait_for_text("IRC session")

    def test_command_line_overrides_nick_and_host_for_this_run_only(self):
        prm = write_params(self.home, "ann", self.full_name, "oldnick", "127.0.0.1:1")
        self.nick = "cli"
        self.start_client(args=["-x", "cli", self.server.address], params=False)
        self.logged_in(self.peer("bob"))
        with open(prm, "rb") as f:
            self.assertIn(b"oldnick\r\n127.0.0.1:1\r\n", f.read())


class ChannelTest(ClientTestCase):
    def test_join_talk_see_a_nick_change_and_part(self):
        bob = self.peer("bob")
        bob.send("JOIN " + self.server.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.join_channel()
        c.wait_for_text("bob")  # the names list
        bob.expect(r"JOIN :?" + self.server.CHANNEL)

        bob.send("PRIVMSG %s :hello from bob" % self.server.CHANNEL)
        c.wait_for_text("(bob) hello from bob")
        self.assertGreater(self.window_row("(bob) hello from bob"),
                           self.window_row(self.server.TOPIC))

        c.type("hi there bob")
        c.keys("Enter")
        bob.expect(r":annie!\S+ PRIVMSG %s :hi there bob" % self.server.CHANNEL)
        c.wait_for_text("<annie> hi there bob")

        bob.send("NICK bobby")
        c.wait_for_text("bob has changed nicknames to bobby")
        self.assertNotIn("nicknames to :bobby", c.screen())

        c.keys("M-F3")
        bob.expect(r":annie!\S+ PART :?%s" % self.server.CHANNEL)
        c.wait_gone(self.server.TOPIC)
        c.wait_for_text("IRC session")

    def test_a_pasted_block_goes_out_line_by_line_and_its_last_line_stays_typed(self):
        bob = self.peer("bob")
        bob.send("JOIN " + self.server.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.join_channel()
        bob.expect(r"JOIN :?" + self.server.CHANNEL)
        c.tmux("set-buffer", "-b", "zpaste", "pasted one\npasted two\nstill typing")
        c.tmux("paste-buffer", "-p", "-b", "zpaste", "-t", "main")
        bob.expect(r":annie!\S+ PRIVMSG %s :pasted one$" % self.server.CHANNEL)
        bob.expect(r":annie!\S+ PRIVMSG %s :pasted two$" % self.server.CHANNEL)
        c.wait_for_text("<annie> pasted two")
        c.wait_for_text("still typing")
        self.assertNotIn("<annie> still typing", c.screen())

    def test_a_private_message_opens_a_query_window_and_replies_go_back(self):
        bob = self.peer("bob")
        bob.send("JOIN " + self.server.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.join_channel()
        # Half a line is typed into the channel when bob's message arrives: his window opens
        # behind, and the rest of the line still goes to the channel.
        c.type("half a ")
        c.wait_for_text("half a ")
        bob.send("PRIVMSG annie :psst, annie")
        # The server keeps the order: once this is shown, the private message was handled.
        bob.send("PRIVMSG %s :after the whisper" % self.server.CHANNEL)
        c.wait_for_text("(bob) after the whisper")
        self.wait_activity(lambda act: 3 in act, "window 3 in the activity list")
        self.assertNotIn("psst", c.screen())
        c.type("line")
        c.keys("Enter")
        bob.expect(r":annie!\S+ PRIVMSG %s :half a line" % self.server.CHANNEL)
        c.wait_for_text("<annie> half a line")
        # Alt-3 brings bob's window to the front; a reply there goes to him.
        c.keys("M-3")
        c.wait_for_text("Query session from bob")
        c.wait_for_text("(bob) psst, annie")
        self.wait_activity(lambda act: 3 not in act, "window 3 gone from the activity list")
        c.type("hello bob")
        c.keys("Enter")
        bob.expect(r":annie!\S+ PRIVMSG bob :hello bob")
        c.wait_for_text("<annie> hello bob")


class EndingTest(ClientTestCase):
    def test_alt_x_ends_the_program(self):
        c = self.start_client()
        self.logged_in(self.peer("bob"))
        c.keys("M-x")
        self.assert_ended_cleanly()

    def test_file_exit_ends_the_program(self):
        c = self.start_client()
        c.wait_for_text("IRC session")
        c.keys("F10")
        c.keys("Enter")  # the bar opens on File; Enter opens its menu
        c.wait_for_text("DOS shell")
        c.keys("x")
        self.assert_ended_cleanly()

    def test_closing_the_session_window_twice_quits(self):
        c = self.start_client()
        bob = self.peer("bob")
        self.logged_in(bob)
        c.wait_for_text("IRC session")
        c.keys("M-F3")
        c.keys("M-F3")
        self.assert_ended_cleanly()

    def test_without_reconnect_the_server_going_away_ends_the_program(self):
        write_config(self.home, "connect.reconnect = off\n")
        c = self.start_client()
        self.logged_in(self.peer("bob"))
        c.wait_for_text("IRC session")
        self.server.stop()
        self.assert_ended_cleanly()


class ReconnectTest(ClientTestCase):
    def test_a_restarted_server_is_logged_in_to_again_and_the_channel_rejoined(self):
        c = self.start_client()
        self.logged_in(self.peer("bob"))
        self.join_channel()
        self.server.restart()
        c.wait_for_text("Reconnecting in")
        carol = self.peer("carol")

        def rejoined():
            carol.send("NAMES " + self.server.CHANNEL)
            try:
                carol.expect(r" 353 [^:]*:(.* )?[@+]?%s( |$)" % self.nick, timeout=1)
                return True
            except AssertionError:
                return False

        # The first pause is 5 s and up to a fifth more.
        wait_until(rejoined, "the client back in " + self.server.CHANNEL, timeout=20)
        self.assertIn(self.server.CHANNEL + " - " + self.server.TOPIC, c.screen())
        carol.send("PRIVMSG %s :welcome back" % self.server.CHANNEL)
        c.wait_for_text("welcome back")


class ScreenTest(ClientTestCase):
    def test_a_terminal_resize_redraws_every_window(self):
        bob = self.peer("bob")
        c = self.start_client()
        self.logged_in(bob)
        self.join_channel()
        bob.send("PRIVMSG %s :before the resize" % self.server.CHANNEL)
        c.wait_for_text("(bob) before the resize")
        c.resize(100, 30)

        def redrawn():
            rows = c.rows()
            return (len(rows) >= 30 and "F3 Join" in rows[29]
                    and re.search(r"\d\d:\d\d:\d\d\s*$", rows[0])
                    and len(rows[0].rstrip()) > 90)
        try:
            wait_until(redrawn, "the screen at 100 x 30")
        except AssertionError:
            self.fail("not redrawn at 100 x 30:\n" + c.screen())
        screen = c.screen()
        self.assertIn("IRC session", screen)
        self.assertIn(self.server.CHANNEL + " - " + self.server.TOPIC, screen)
        self.assertIn("(bob) before the resize", screen)
        # The channel window, in the lower half, still reaches the right edge.
        channel_row = c.rows()[self.window_row(self.server.TOPIC)]
        self.assertGreater(len(channel_row.rstrip()), 90, channel_row)


if __name__ == "__main__":
    unittest.main()
