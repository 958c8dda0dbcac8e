"""Every refusal to start ends with a non-zero exit status and says why; the binary comes from
ZIRC_BINARY, the socket-hiding library from ZIRC_NO_INET."""

import os
import pty
import select
import subprocess
import tempfile
import unittest

BINARY = os.environ.get("ZIRC_BINARY", "")
NO_INET = os.environ.get("ZIRC_NO_INET", "")
LEAKS_OF_LIBTINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "libtinfo.supp")


class ExitStatusTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = tempfile.TemporaryDirectory(prefix="zirc-exit-")
        self.addCleanup(self.home.cleanup)

    def env(self, **extra):
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.home.name, "config"))
        env.update(extra)
        return env

    def run_on_pty(self, env):
        """Runs the program with a pseudo-terminal as its terminal; returns its exit status
        and what it wrote."""
        master, slave = pty.openpty()
        try:
            p = subprocess.Popen([BINARY], stdin=slave, stdout=slave, stderr=slave,
                                 cwd=self.home.name, env=env, start_new_session=True)
            os.close(slave)
            slave = -1
            output = b""
            while True:
                ready, _, _ = select.select([master], [], [], 10)
                if not ready:
                    p.kill()
                    self.fail("the program did not end; it wrote %r" % output)
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the slave side was closed by the ending program
                    break
                if not chunk:
                    break
                output += chunk
            return p.wait(timeout=10), output.decode(errors="replace")
        finally:
            if slave >= 0:
                os.close(slave)
            os.close(master)

    def test_not_a_terminal(self):
        p = subprocess.run([BINARY], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, cwd=self.home.name, env=self.env(),
                           timeout=10, text=True)
        self.assertEqual(p.returncode, 1, p.stderr)
        self.assertIn("not a terminal", p.stderr)

    def test_unknown_terminal_type(self):
        # The terminal library keeps the screen record it allocated before finding the type
        # unknown, and offers no call that frees it; that is its leak, not ours.
        status, output = self.run_on_pty(self.env(TERM="no-such-terminal",
                                                  LSAN_OPTIONS="suppressions=" + LEAKS_OF_LIBTINFO))
        self.assertEqual(status, 1, output)
        self.assertIn("cannot start the terminal screen", output)

    def test_no_tcp_driver(self):
        self.assertTrue(os.path.exists(NO_INET), "ZIRC_NO_INET is not built")
        # The sanitizer runtime wants to be loaded first; the library only hides a call.
        env = self.env(TERM="xterm", LD_PRELOAD=NO_INET,
                       ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
        status, output = self.run_on_pty(env)
        self.assertEqual(status, 1, output)
        self.assertIn("Error - TCP not loaded", output)


if __name__ == "__main__":
    unittest.main()
