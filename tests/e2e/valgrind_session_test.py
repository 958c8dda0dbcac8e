"""One whole session of the program under valgrind's memcheck, in tmux against the scripted
server: login, a join, messages both ways, a query, quit. Memcheck must report no invalid
access, no use of uninitialised values and no definitely lost block. The binary comes from
ZIRC_BINARY."""

import os
import re
import shutil
import unittest

from e2e_harness import Client, make_home, remove_home, wait_until, write_params
from hostile_server import ScriptedServer

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"
# Under memcheck everything runs many times slower.
SLOW = 90


class ValgrindSessionTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.valgrind = shutil.which("valgrind")
        if not self.valgrind:
            self.skipTest("valgrind is not installed")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.server = ScriptedServer()
        self.addCleanup(self.server.close)
        self.log = os.path.join(self.home, "memcheck.log")

    def test_a_session_leaks_nothing_and_touches_no_memory_it_does_not_own(self):
        write_params(self.home, "ann", "Ann Smith", "annie", self.server.address)
        args = ["--tool=memcheck", "--leak-check=full", "--errors-for-leak-kinds=definite",
                "--error-exitcode=99", "--track-origins=yes", "--log-file=" + self.log, BINARY]
        c = Client(self.valgrind, self.home, args=args)
        self.addCleanup(c.stop)
        c.start()
        c.wait_for_text(BANNER, timeout=SLOW)
        c.keys("Enter")
        s = self.server.accept(timeout=SLOW)
        s.login()
        c.wait_for_text("Welcome to the scripted server", timeout=SLOW)

        c.keys("F3")
        c.wait_for_text("Enter channel to join", timeout=SLOW)
        c.type("#ch")
        c.keys("Enter")
        s.expect(rb"^JOIN #ch$", timeout=SLOW)
        s.send_lines(b":annie!ann@h JOIN #ch", b":irc.test 332 annie #ch :the topic",
                     b":irc.test 353 annie = #ch :@annie bob carol",
                     b":irc.test 366 annie #ch :End of names")
        c.wait_for_text("#ch - the topic", timeout=SLOW)
        s.send_lines(b":bob!b@h PRIVMSG #ch :hello annie \x1b[2J\xff")
        c.wait_for_text("(bob) hello annie", timeout=SLOW)
        s.send_lines(b":bob!b@h PRIVMSG #ch :" + b"long " * 120, b":carol!c@h PART #ch",
                     b"PING :tok")
        s.expect(rb"^PONG :tok$", timeout=SLOW)
        c.wait_for_text("carol has left #ch", timeout=SLOW)
        c.type("hi bob")
        c.keys("Enter")
        s.expect(rb"^PRIVMSG #ch :hi bob$", timeout=SLOW)
        s.send_lines(b":bob!b@h PRIVMSG annie :a word in private")
        # bob's window opens behind the channel; its number shows on the status line, and
        # Alt-3 brings it to the front.
        wait_until(lambda: re.search(r"Act:[ \d]* 3\b", c.rows()[24]), "window 3's activity",
                   timeout=SLOW)
        c.keys("M-3")
        c.wait_for_text("Query session from bob", timeout=SLOW)
        c.keys("M-x")

        status = c.exit_status(timeout=SLOW)
        with open(self.log) as f:
            report = f.read()
        self.assertIn("Memcheck", report)
        self.assertEqual(status, 0, report)
        self.assertIn("ERROR SUMMARY: 0 errors", report)
        self.assertIsNone(re.search(r"Invalid (read|write|free)|uninitialised", report), report)
        lost = re.search(r"definitely lost: ([\d,]+) bytes", report)
        if lost:
            self.assertEqual(lost.group(1), "0", report)
        else:
            self.assertIn("All heap blocks were freed", report)


if __name__ == "__main__":
    unittest.main()
