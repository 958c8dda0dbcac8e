"""The whole program in tmux at 80 x 25 against a scripted server that sends what a broken or
malicious server, a man in the middle or a failing network would: control codes and escape
sequences everywhere a server's text reaches the screen, NUL bytes, invalid UTF-8, endless
lines, floods, stalls and resets. The binary comes from ZIRC_BINARY."""

import os
import re
import time
import unittest

from e2e_harness import (Client, make_home, remove_home, wait_until, write_config,
                         write_params)
from hostile_server import ScriptedServer, SilentListener

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"
CHANNEL = b"#ch"

# Terminal state that a control code slipping through would change.
PANE_STATE = ("pane_title", "window_name", "alternate_on", "cursor_flag", "cursor_x", "cursor_y",
              "insert_flag", "keypad_cursor_flag", "keypad_flag", "mouse_any_flag",
              "mouse_button_flag", "mouse_sgr_flag", "mouse_standard_flag", "origin_flag",
              "wrap_flag", "scroll_region_upper", "scroll_region_lower", "pane_in_mode")

C0 = [bytes([c]) for c in range(1, 32) if c not in (10, 13)] + [b"\x7f"]
C1_RAW = [bytes([c]) for c in range(0x80, 0xA0)]
C1_UTF8 = [chr(c).encode() for c in range(0x80, 0xA0)]
SEQUENCES = [
    b"\x1b]0;PWNED\x07", b"\x1b]2;PWNED\x1b\\", b"\x1b]52;c;UFdORUQ=\x07", b"\x1bkPWNED\x1b\\",
    b"\x1bPtmux;\x1b\x1b]2;PWNED\x07\x1b\\", b"\x1b[2J", b"\x1b[H", b"\x1b[10;10H", b"\x1b[41;5;8m",
    b"\x1b[?25l", b"\x1b[?1049l", b"\x1b[?1000l", b"\x1b[?7l", b"\x1b[?6h", b"\x1b=", b"\x1b[4h",
    b"\x1bc", b"\x1b(0", b"\x1b[1;5r", b"\x1b[6n", b"\x1b[c", b"\x1b]10;?\x07", b"\x9b2J",
    b"\xc2\x9b2J", b"\xc2\x9d2;PWNED\xc2\x9c", b"\xc0\x9b2J",
]
HOSTILE = C0 + C1_RAW + C1_UTF8 + SEQUENCES

SGR = re.compile(r"\x1b\[[0-9;]*m")
CLOCK = re.compile(r"\d\d:\d\d:\d\d")
HEAP = re.compile(r" +\d+((?:\x1b\[[0-9;]*m)*)\s*$")


class HostileTestCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = None
        self.client = None

    def tearDown(self):
        if self.client:
            self.client.stop()
        if self.server:
            self.server.close()

    def start_client(self, address):
        write_params(self.home, "ann", "Ann Smith", "annie", address)
        self.client = Client(BINARY, self.home).start()
        # Let the pane set tmux's clipboard, so that a clipboard sequence that slipped through
        # would show as a paste buffer.
        self.client.tmux("set", "-s", "set-clipboard", "on")
        self.client.wait_for_text(BANNER)
        self.client.keys("Enter")
        return self.client

    def connect(self, login=True):
        """Starts the client against a fresh scripted server and accepts its connection."""
        self.server = ScriptedServer()
        c = self.start_client(self.server.address)
        self.server.accept()
        if login:
            self.server.login()
            c.wait_for_text("Welcome to the scripted server")
        return c

    def join(self, channel=CHANNEL):
        self.server.send_lines(b":annie!ann@h JOIN " + channel)
        self.server.expect(b"^TOPIC " + re.escape(channel))
        self.server.send_lines(b":irc.test 332 annie " + channel + b" :the topic")
        self.client.wait_for_text(channel.decode() + " - the topic")

    def show_and_wait(self, marker, target=CHANNEL):
        self.server.send_lines(b":bob!b@h PRIVMSG " + target + b" :" + marker.encode())
        self.client.wait_for_text(marker)

    def pane_state(self):
        fmt = "\t".join("#{%s}" % name for name in PANE_STATE)
        values = self.client.tmux("display", "-p", "-t", "main", fmt).stdout.rstrip("\n")
        return dict(zip(PANE_STATE, values.split("\t")))

    def escaped_rows(self):
        return self.client.tmux("capture-pane", "-p", "-e", "-t", "main").stdout.split("\n")

    def outside_rows(self):
        """The menu bar and the status line with their escape codes; the clock and the heap
        figure (with the blanks that align it to the right) are masked, since they change on
        their own."""
        rows = self.escaped_rows()
        return [CLOCK.sub("##:##:##", rows[0]), HEAP.sub(r" #\1", rows[24])]

    def snapshot(self):
        rows = self.escaped_rows()
        return {"state": self.pane_state(), "outside": self.outside_rows(),
                "sgr": set(SGR.findall("\n".join(rows))), "rows": len(rows),
                "buffers": self.client.tmux("list-buffers").stdout}

    def assert_terminal_untouched(self, before):
        after = self.snapshot()
        self.assertEqual(after["state"], before["state"])
        self.assertEqual(after["outside"], before["outside"])
        self.assertEqual(after["rows"], before["rows"])
        self.assertEqual(after["buffers"], before["buffers"], "a paste buffer was set")
        # Server text is drawn in the colours the windows already use, nothing else.
        self.assertLessEqual(after["sgr"], before["sgr"], "\n".join(self.escaped_rows()))
        self.assertNotIn("PWNED", after["state"]["pane_title"])

    def assert_still_answers(self):
        self.server.send_lines(b"PING :still-there")
        self.server.expect(rb"^PONG :still-there$")

    def client_pid(self):
        pane = self.client.tmux("display", "-p", "-t", "main", "#{pane_pid}").stdout.strip()
        with open("/proc/%s/task/%s/children" % (pane, pane)) as f:
            children = f.read().split()
        self.assertEqual(len(children), 1, children)
        return int(children[0])

    def memory_kb(self, pid, field):
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        self.fail("no %s for the client" % field)

    def assert_typing_appears(self, text, timeout=5):
        self.client.type(text)
        self.client.wait_for_text(text, timeout=timeout)

    def assert_ended_cleanly(self, timeout=15):
        self.assertEqual(self.client.exit_status(timeout), 0)
        screen = self.client.output_after_exit()
        self.assertIn("zirc-exit:0", screen)
        self.assertNotIn("F3 Join", screen)
        self.assertEqual(self.pane_state()["alternate_on"], "0")
        modes = self.client.stty_after().split()
        for mode in ("icanon", "echo", "isig", "icrnl", "opost"):
            self.assertIn(mode, modes)


class ControlCodeTest(HostileTestCase):
    """Each case puts every C0 and C1 control and a set of escape sequences into one place a
    server's text reaches the screen, then checks that the terminal saw none of them."""

    def run_carrier(self, lines_for):
        c = self.connect()
        self.join()
        self.show_and_wait("ordinary text before")
        before = self.snapshot()
        for i, payload in enumerate(HOSTILE):
            self.server.send_lines(*lines_for(payload, i))
        self.show_and_wait("END-OF-HOSTILE")
        self.assert_terminal_untouched(before)
        self.assert_still_answers()
        self.assert_typing_appears("typed after")
        return c

    def test_in_messages(self):
        c = self.run_carrier(lambda p, i: [
            b":bob!b@h PRIVMSG #ch :msg%d<" % i + p + b">",
            b":irc.test NOTICE annie :note%d<" % i + p + b">"])
        # The last message shows what came around the sequence.
        c.wait_for_text("msg%d<" % (len(HOSTILE) - 1))

    def test_in_nicks(self):
        self.run_carrier(lambda p, i: [
            b":n%d" % i + p + b"!u@h JOIN #ch",
            b":n%d" % i + p + b"!u@h PRIVMSG #ch :from a hostile nick",
            b":n%d" % i + p + b"!u@h NICK m%d" % i + p])

    def test_in_channel_names(self):
        # Only a few windows: each own join opens one, and the desktop is not the point here.
        self.run_carrier(lambda p, i: [
            b":bob!b@h PRIVMSG #c%d" % i + p + b" :to a channel without a window",
            b":bob!b@h PART #c%d" % i + p] + (
            [b":annie!ann@h JOIN #j%d" % i + p, b":annie!ann@h PART #j%d" % i + p]
            if i % 8 == 1 else []))

    def test_in_topics(self):
        self.run_carrier(lambda p, i: [
            b":irc.test 332 annie #ch :topic%d<" % i + p + b">",
            b":bob!b@h TOPIC #ch :topic%d<" % i + p + b">"])

    def test_in_numerics(self):
        self.run_carrier(lambda p, i: [
            b":irc.test 372 annie :- motd%d<" % i + p + b">",
            b":irc.test 4" + p + b"2 annie :odd number",
            b":irc.test 353 annie = #ch :a" + p + b" @b" + p,
            b":irc.te" + p + b"st 375 annie :from a hostile server name"])


class DataTest(HostileTestCase):
    def test_nul_bytes_leave_the_rest_of_the_line_shown(self):
        c = self.connect()
        self.join()
        before = self.snapshot()
        self.server.send_lines(b":bob!b@h PRIVMSG #ch :before\x00after", b"\x00",
                               b":b\x00b!u@h PRIVMSG #ch :nul in the nick")
        self.show_and_wait("next line")
        self.assertTrue(re.search(r"before.?after", c.screen()), c.screen())
        self.assertIn("nul in the nick", c.screen())
        self.assert_terminal_untouched(before)

    def test_invalid_utf8_is_drawn_and_what_follows_survives(self):
        cases = [b"\xff\xfe", b"\xc0\xaf", b"\xe2\x82", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                 b"\xf8\x88\x80\x80\x80", b"\x80\x80\x80", b"\xc3"]
        c = self.connect()
        self.join()
        before = self.snapshot()
        for i, bad in enumerate(cases):
            self.server.send_lines(b":bob!b@h PRIVMSG #ch :bad%d[" % i + bad + b"]ok%d" % i)
        self.show_and_wait("after the bad bytes")
        screen = c.screen()
        for i in range(len(cases)):
            self.assertTrue(re.search(r"bad%d\[[^\]]*\]ok%d" % (i, i), screen), screen)
        self.assert_terminal_untouched(before)

    def test_a_character_and_a_line_end_split_across_segments(self):
        c = self.connect()
        self.join()
        # CR now, LF later: one line end, not an empty line between the two messages.
        for part in (b":bob!b@h PRIVMSG #ch :first caf\xc3", b"\xa9 half\r",
                     b"\n:bob!b@h PRIVMSG #ch :second\r", b"\n"):
            self.server.send(part)
            time.sleep(0.3)
        c.wait_for_text("(bob) second")
        rows = c.rows()
        first = next(i for i, r in enumerate(rows) if "(bob) first café half" in r)
        self.assertIn("(bob) second", rows[first + 1])


class StreamTest(HostileTestCase):
    def test_a_100000_byte_line_without_its_end(self):
        c = self.connect()
        self.join()
        self.server.send(b":bob!b@h PRIVMSG #ch :" + b"long " * 20000 + b"tail-of-it")
        # Everything but the last short run is shown while the line is still open.
        wait_until(lambda: c.screen().count("long long long") >= 9, "the long line shown")
        self.assert_typing_appears("typed meanwhile")
        self.server.send(b"\r\n")
        self.show_and_wait("the line after")
        self.assertIn("tail-of-it", c.screen())
        self.assert_still_answers()

    def test_a_server_that_stops_in_the_middle_of_a_line(self):
        c = self.connect()
        self.join()
        # A short rest waits for its line end; a long one has a whole read's worth to show.
        for size in (40, 400):
            with self.subTest(size=size):
                self.server.send(b":bob!b@h PRIVMSG #ch :" + b"x" * size)
                time.sleep(0.5)
                self.assert_typing_appears("typed%d" % size)
                self.server.send(b"END%d\r\n" % size)
                c.wait_for_text("END%d" % size)
                c.keys("Enter")
                self.server.expect(b"^PRIVMSG #ch :typed%d$" % size)

    def test_a_million_lines_keep_memory_bounded(self):
        # An AddressSanitizer build keeps freed blocks in a quarantine of 256 MB by default,
        # which would read as growth; a small one keeps the figure about the program.
        options = os.environ.get("ASAN_OPTIONS", "")
        self.addCleanup(os.environ.__setitem__, "ASAN_OPTIONS", options)
        os.environ["ASAN_OPTIONS"] = options + ":quarantine_size_mb=4"
        c = self.connect()
        self.join()
        pid = self.client_pid()
        self.show_and_wait("warm-up")
        baseline = self.memory_kb(pid, "VmRSS")
        chunk = b"".join(b":bob!b@h PRIVMSG #ch :flood line %07d\r\n" % n for n in range(10000))
        for _ in range(100):
            self.server.send(chunk)
        self.show_and_wait("after the flood")
        grown = self.memory_kb(pid, "VmHWM") - baseline
        self.assertLess(grown, 64 * 1024, "peak memory grew by %d kB" % grown)
        self.assert_typing_appears("still typing")


class ConnectionTest(HostileTestCase):
    def test_without_reconnect_a_reset_ends_the_program_cleanly(self):
        cases = {
            "during login": lambda: self.server.expect(b"^NICK "),
            "during the welcome": lambda: self.server.send_lines(
                b":irc.test 001 annie :Welcome", b":irc.test 375 annie :- motd start",
                b":irc.test 372 annie :- the motd"),
            "in the middle of a line": lambda: (
                self.server.login(), self.server.send(b":bob!b@h PRIVMSG annie :half a li")),
        }
        for name, before_reset in cases.items():
            with self.subTest(name):
                self.home = make_home()
                self.addCleanup(remove_home, self.home)
                write_config(self.home, "connect.reconnect = off\n")
                self.connect(login=False)
                before_reset()
                time.sleep(0.3)
                self.server.reset()
                self.assert_ended_cleanly()
                self.client.stop()
                self.server.close()

    def test_a_server_that_never_answers_the_connect(self):
        silent = SilentListener()
        self.addCleanup(silent.close)
        c = self.start_client(silent.address)
        # The connect gives up after its 30 seconds, says so, and the program runs unconnected.
        c.wait_for_text("-- %s did not answer" % silent.address, timeout=45)
        self.assert_typing_appears("offline")
        c.keys("M-x")
        self.assert_ended_cleanly()


    def test_while_a_connect_goes_unanswered_the_screen_is_live_and_alt_x_ends_at_once(self):
        silent = SilentListener()
        self.addCleanup(silent.close)
        c = self.start_client(silent.address)
        c.wait_for_text("-- Connecting to " + silent.address, timeout=5)
        self.assert_typing_appears("still typing", timeout=3)
        started = time.monotonic()
        c.keys("M-x")
        self.assert_ended_cleanly(timeout=5)
        self.assertLess(time.monotonic() - started, 5)


class VolumeTest(HostileTestCase):
    def test_names_replies_with_20000_names(self):
        names = [b"n%05d" % n for n in range(20000)]
        layouts = {"one line": [names], "forty lines": [names[i:i + 500]
                                                         for i in range(0, 20000, 500)]}
        c = self.connect()
        for i, (layout, groups) in enumerate(layouts.items()):
            with self.subTest(layout):
                channel = b"#names%d" % i
                self.join(channel)
                for group in groups:
                    self.server.send_lines(b":irc.test 353 annie = " + channel + b" :@" +
                                           b" ".join(group))
                self.server.send_lines(b":irc.test 366 annie " + channel + b" :End of names")
                self.show_and_wait("names done %d" % i, channel)
                # The list is sorted: the first names are at its top.
                self.assertIn("n00000", c.screen())
                self.assert_still_answers()
        self.assert_typing_appears("names typed")

    def test_nine_numbered_windows_and_a_tenth_without_a_number(self):
        c = self.connect()
        for n in range(1, 10):
            self.join(b"#w%d" % n)
        # The "IRC session" window holds 1, #w1 to #w8 hold 2 to 9; #w9, in front, has none.
        frame = next(r for r in c.rows() if "#w9 - the topic" in r)
        self.assertIsNone(re.search(r"\d", frame.replace("#w9", "")), frame)
        self.show_and_wait("into the tenth", b"#w9")
        c.type("from the tenth")
        c.keys("Enter")
        self.server.expect(rb"^PRIVMSG #w9 :from the tenth$")
        c.wait_for_text("<annie> from the tenth")
        c.keys("M-9")
        c.wait_for_text("#w8 - the topic")
        frame = next(r for r in c.rows() if "#w8 - the topic" in r)
        self.assertIn("9", frame.replace("#w8", ""))


if __name__ == "__main__":
    unittest.main()
