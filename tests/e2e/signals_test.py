"""Signals from outside, with the program in tmux: the terminal must be handed back (terminal
settings, alternate screen, mouse modes) whether the signal ends the program or stops it.
The binary comes from ZIRC_BINARY."""

import os
import signal
import subprocess
import unittest

from e2e_harness import Client, make_home, remove_home, wait_until, write_params

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"
MOUSE_FLAGS = ("mouse_any_flag", "mouse_button_flag", "mouse_standard_flag", "mouse_sgr_flag")
COOKED = ("icanon", "echo", "isig", "icrnl", "opost")
ENDING = ("SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM", "SIGPROF", "SIGXCPU",
          "SIGXFSZ", "SIGSYS", "SIGTERM", "SIGHUP")


def children(pid):
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True,
                         text=True).stdout.split()
    return [int(p) for p in out]


class SignalTestCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        # Port 1 refuses at once: the program runs on without a connection.
        write_params(self.home, "ann", "Ann Smith", "annie", "127.0.0.1:1")

    def flag(self, client, name):
        return client.tmux("display", "-p", "-t", "main", "#{%s}" % name).stdout.strip()

    def assert_taken(self, client):
        self.assertEqual(self.flag(client, "alternate_on"), "1")
        self.assertEqual(self.flag(client, "mouse_any_flag"), "1")

    def assert_handed_back(self, client, how):
        self.assertEqual(self.flag(client, "alternate_on"), "0", how)
        for mouse in MOUSE_FLAGS:
            self.assertEqual(self.flag(client, mouse), "0", "%s after %s" % (mouse, how))


class EndingSignalTest(SignalTestCase):
    def test_each_ending_signal_hands_the_terminal_back_and_ends_by_it(self):
        for name in ENDING:
            with self.subTest(signal=name):
                sig = getattr(signal, name)
                # exec keeps the program's process the shell's child; no core files are left.
                c = Client("/bin/sh", self.home, args=["-c", 'ulimit -c 0; exec "$0"', BINARY])
                try:
                    c.start()
                    c.wait_for_text(BANNER)
                    self.assert_taken(c)
                    pid = wait_until(lambda: children(self.flag(c, "pane_pid")), "the program")
                    os.kill(pid[0], sig)
                    self.assertEqual(c.exit_status(), 128 + sig)
                    modes = c.stty_after().split()
                    for mode in COOKED:
                        self.assertIn(mode, modes, "after " + name)
                    self.assert_handed_back(c, name)
                finally:
                    c.stop()
                    for f in (c.exit_file, c.stty_file):
                        if os.path.exists(f):
                            os.remove(f)


class StopSignalTest(SignalTestCase):
    def test_a_stop_from_outside_hands_the_terminal_back_until_it_continues(self):
        # An interactive shell with job control, so that the program can be stopped and brought
        # back with fg as a user would.
        c = Client("/bin/bash", self.home, args=["--norc", "--noprofile", "-i"])
        self.addCleanup(c.stop)
        c.start()
        wait_until(lambda: "$" in c.screen() or "#" in c.screen(), "the shell's prompt")
        c.type("ulimit -c 0; %s" % BINARY)
        c.keys("Enter")
        c.wait_for_text(BANNER)
        self.assert_taken(c)
        bash = wait_until(lambda: children(self.flag(c, "pane_pid")), "the shell")[0]
        program = wait_until(lambda: children(bash), "the program")[0]

        os.kill(program, signal.SIGTSTP)
        c.wait_for_text("Stopped")
        self.assert_handed_back(c, "SIGTSTP")
        self.assertEqual(self.flag(c, "cursor_flag"), "1", "cursor hidden after SIGTSTP")
        stty = os.path.join(self.home, "stty-stopped")
        c.type("stty -a > %s" % stty)
        c.keys("Enter")
        wait_until(lambda: os.path.exists(stty) and os.path.getsize(stty) > 0, "stty")
        modes = open(stty).read().split()
        for mode in COOKED:
            self.assertIn(mode, modes)

        c.type("fg")
        c.keys("Enter")
        wait_until(lambda: self.flag(c, "mouse_any_flag") == "1", "mouse tracking again")
        self.assert_taken(c)
        c.wait_for_text(BANNER)  # the whole screen drawn again
        c.keys("Enter")
        c.wait_gone(BANNER)
        c.keys("M-x")
        wait_until(lambda: self.flag(c, "alternate_on") == "0", "the program to end")
        c.type("echo zirc-status:$?")
        c.keys("Enter")
        c.wait_for_text("zirc-status:0")
        self.assertEqual(self.flag(c, "alternate_on"), "0")
        for mouse in MOUSE_FLAGS:
            self.assertEqual(self.flag(c, mouse), "0", mouse)


if __name__ == "__main__":
    unittest.main()
