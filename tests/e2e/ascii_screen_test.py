"""The program on a terminal without UTF-8: in tmux against a private ngircd on loopback, once
under LANG=C and once as a vt100. What the program writes to the pane is recorded with
pipe-pane: it must be plain ASCII, frames and shades going through the terminal's line-drawing
set, and a line of accented and wide text from a second user shows a '?' for each character
outside ASCII. The binary comes from ZIRC_BINARY."""

import os
import unittest

from e2e_harness import ChannelScreenTestCase, IrcServer, wait_until

# A wide character takes its two columns: a '?' and a blank.
MESSAGE = ("caf\u00e9 \u65e5\u672c ok", "caf? ? ?  ok")


class AsciiScreenTest(ChannelScreenTestCase):
    def run_client(self, term, env):
        c = self.start_in_channel(term=term, env=env)
        # From here on every byte the program writes is recorded; a resize repaints it all.
        record = os.path.join(self.home, "output")
        c.tmux("pipe-pane", "-o", "-t", "main", "cat > " + record)
        self.bob.send("PRIVMSG %s :%s" % (IrcServer.CHANNEL, MESSAGE[0]))
        c.wait_for_text("(bob) " + MESSAGE[1])
        c.resize(81, 25)
        c.resize(80, 25)
        wait_until(lambda: os.path.getsize(record) > 3000, "the repaint to be recorded")
        c.wait_for_text("F3 Join")
        return c, record

    def check(self, term, env, enter_acs):
        c, record = self.run_client(term, env)
        with open(record, "rb") as f:
            output = f.read()
        outside = sorted({b for b in output if b >= 0x80})
        self.assertEqual(outside, [], "bytes outside ASCII were written")
        self.assertIn(enter_acs, output, "frames are not drawn with the line-drawing set")
        self.assertIn(b"caf? ? ?  ok", output)
        # A frame's corner and top line, in the line-drawing set's letters after SO.
        self.assertRegex(output, rb"\x0e(\x1b\[[0-9;]*m)*lqqq")
        # The screen after the repaint: whole rows, the frames' right edges in the last column.
        try:
            wait_until(lambda: c.rows()[1][0::79] == "lk", "the frame's right edge")
        except AssertionError:
            self.fail("row 1 is %r:\n%s" % (c.rows()[1], c.screen()))
        self.assertIn("(bob) " + MESSAGE[1], c.screen())

    # Both terminal types shift to their line-drawing set (G1) with SO.
    def test_lang_c(self):
        self.check("tmux-256color", {"LANG": "C", "LC_ALL": "C"}, b"\x0e")

    def test_vt100(self):
        self.check("vt100", {"LANG": "C.UTF-8"}, b"\x0e")


if __name__ == "__main__":
    unittest.main()
