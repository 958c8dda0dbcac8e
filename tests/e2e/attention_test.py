"""Focus and activity in the whole program: tmux at 80 x 25 against a private ngircd. Lines for
windows behind the focused one show as window numbers on the status line, a line that names
the user is highlighted, and nothing from the server takes the focus."""

import os
import re
import unittest

from app_client_test import ClientTestCase
from e2e_harness import IrcServer, wait_until

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def styled_cells(row):
    """The characters of a captured row with the colours and attributes each is drawn in."""
    cells = []
    style = {}
    pos = 0
    for m in SGR.finditer(row + "\x1b[m"):
        cells.extend((ch, tuple(sorted(style.items()))) for ch in row[pos:m.start()])
        pos = m.end()
        params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                style = {}
            elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                style["fg" if p == 38 else "bg"] = params[i + 2]
                i += 2
            elif 30 <= p <= 37 or 90 <= p <= 97:
                style["fg"] = p
            elif 40 <= p <= 47 or 100 <= p <= 107:
                style["bg"] = p
            elif p == 39:
                style.pop("fg", None)
            elif p == 49:
                style.pop("bg", None)
            elif p in (22, 27):
                style.pop({22: 1, 27: 7}[p], None)
            else:
                style[p] = True
            i += 1
    return cells


class AttentionTest(ClientTestCase):
    def escaped_rows(self):
        return self.client.tmux("capture-pane", "-p", "-e", "-t", "main").stdout.split("\n")

    def status_styles(self):
        """The activity list of the status line: each window number with its style, and the
        style of the label."""
        cells = styled_cells(self.escaped_rows()[24])
        text = "".join(ch for ch, _ in cells)
        at = text.find("Act:")
        self.assertGreaterEqual(at, 0, text)
        label = cells[at][1]
        numbers = {}
        # Single digits, one blank apart; two blanks end the list before the heap figure.
        i = at + 4
        while i + 1 < len(cells) and cells[i][0] == " " and cells[i + 1][0].isdigit():
            numbers[int(cells[i + 1][0])] = cells[i + 1][1]
            i += 2
        return label, numbers

    def test_lines_behind_the_focus_show_on_the_status_line_until_seen(self):
        bob = self.peer("bob")
        bob.send("JOIN " + IrcServer.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.join_channel()
        c.wait_for_text("bob")
        # The server's replies to the join went to the "IRC session" window behind.
        self.wait_activity(lambda act: act == [1], "the session window in the activity list")
        # Back to the "IRC session" window: the channel is behind it now.
        c.keys("M-1")
        self.wait_activity(lambda act: act == [], "an empty activity list")

        bob.send("PRIVMSG %s :just chatting" % IrcServer.CHANNEL)
        c.wait_for_text("Act: 2")
        label, numbers = self.status_styles()
        self.assertEqual(numbers[2], label, "an ordinary line looks like the label")

        bob.send("PRIVMSG %s :annie: are you there?" % IrcServer.CHANNEL)
        bob.send("PRIVMSG annie :psst")
        c.wait_for_text("Act: 2 3")
        label, numbers = self.status_styles()
        row = repr(self.escaped_rows()[24])
        self.assertNotEqual(numbers[2], label, "a mention stands out: " + row)
        self.assertNotEqual(numbers[3], label, "a private message stands out: " + row)
        self.assertNotEqual(numbers[2], numbers[3], "and the two differ: " + row)
        self.assertIn("IRC session", c.screen(), "the session window kept the focus")

        # The channel comes to the front: its number goes, and the line naming the user is
        # drawn unlike the line before it.
        c.keys("M-2")
        c.wait_for_text("(bob) annie: are you there?")
        c.wait_for_text("Act: 3")
        self.assertNotIn("Act: 2", c.rows()[24])
        rows = self.escaped_rows()
        plain = [r for r in rows if "just chatting" in SGR.sub("", r)]
        named = [r for r in rows if "annie: are you there?" in SGR.sub("", r)]
        self.assertEqual((len(plain), len(named)), (1, 1), "\n".join(rows))

        def style_of(row, text):
            cells = styled_cells(row)
            at = "".join(ch for ch, _ in cells).find(text)
            return cells[at][1]
        self.assertNotEqual(style_of(plain[0], "just chatting"),
                            style_of(named[0], "annie: are you there?"))

        c.keys("M-3")
        c.wait_for_text("(bob) psst")
        c.wait_gone("Act:")


class LoggingTest(ClientTestCase):
    def test_every_window_is_logged_with_times_and_without_codes(self):
        folder = os.path.join(self.home, "config", "zirc")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "zirc.conf"), "w") as f:
            f.write("log.enabled = on\nlog.folder = logs\n")
        bob = self.peer("bob")
        bob.send("JOIN " + IrcServer.CHANNEL)
        bob.expect(" 366 ")
        c = self.start_client()
        self.join_channel()
        bob.send("PRIVMSG %s :\x02bold\x02 and \x0304red\x03 \x1b[2J done" % IrcServer.CHANNEL)
        c.wait_for_text("done")
        logs = os.path.join(folder, "logs")
        channel_log = os.path.join(logs, "127.0.0.1", IrcServer.CHANNEL + ".log")

        def logged():
            try:
                with open(channel_log, encoding="utf-8") as f:
                    return "done" in f.read()
            except FileNotFoundError:
                return False
        wait_until(logged, "the channel's log")
        with open(channel_log, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertRegex(lines[-1], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \(bob\) bold and red "
                         "\u241b\\[2J done$")
        self.assertTrue(any("annie has joined" in line for line in lines), lines)
        with open(os.path.join(logs, "127.0.0.1.log"), encoding="utf-8") as f:
            self.assertIn("End of MOTD", f.read())
        self.assertEqual(os.stat(channel_log).st_mode & 0o777, 0o600)


if __name__ == "__main__":
    unittest.main()
