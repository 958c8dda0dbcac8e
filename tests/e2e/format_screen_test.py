"""Formatting codes on a real terminal: the program in tmux against a private ngircd on
loopback, a second user sending a line with every kind of code into a channel. The pane is
captured with its escape sequences and each word's attributes are read back from them.
The binary comes from ZIRC_BINARY."""

import re
import unittest

from e2e_harness import ChannelScreenTestCase, IrcServer, wait_until, write_config

SGR = re.compile(r"\x1b\[([0-9;]*)m")

LINE = ("\x02bold\x02 \x0304red\x03 \x1Ditalic\x1D \x1Funder\x1F \x16rev\x16 \x1Estrike\x1E "
        "\x0352ext\x03 \x04FF8000hex\x04 \x0304,12both\x0F \x02\x1Funclosed")


def cells(row):
    """The row as (character, attributes) pairs, attributes read from the SGR sequences: a dict
    with bold, italic, underline, reverse, fg and bg (terminal colour numbers or None)."""
    state = {"bold": False, "italic": False, "underline": False, "reverse": False,
             "fg": None, "bg": None}
    out = []
    pos = 0
    for m in SGR.finditer(row + "\x1b[m"):
        for ch in row[pos:m.start()]:
            if out and ord(ch) in (0x0336, 0x0301):
                out[-1] = (out[-1][0] + ch, out[-1][1])
            else:
                out.append((ch, dict(state)))
        pos = m.end()
        codes = [int(c) if c else 0 for c in m.group(1).split(";")]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                state.update(bold=False, italic=False, underline=False, reverse=False,
                             fg=None, bg=None)
            elif c in (1, 3, 4, 7):
                state[{1: "bold", 3: "italic", 4: "underline", 7: "reverse"}[c]] = True
            elif c in (22, 23, 24, 27):
                state[{22: "bold", 23: "italic", 24: "underline", 27: "reverse"}[c]] = False
            elif 30 <= c <= 37:
                state["fg"] = c - 30
            elif 90 <= c <= 97:
                state["fg"] = c - 90 + 8
            elif 40 <= c <= 47:
                state["bg"] = c - 40
            elif 100 <= c <= 107:
                state["bg"] = c - 100 + 8
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                state["fg" if c == 38 else "bg"] = codes[i + 2]
                i += 2
            elif c == 39:
                state["fg"] = None
            elif c == 49:
                state["bg"] = None
            i += 1
    return out


def word(row_cells, text):
    """The cells of the first occurrence of `text` (characters without their marks)."""
    chars = "".join(c[0][0] for c in row_cells)
    at = chars.find(text)
    if at < 0:
        raise AssertionError("%r not in %r" % (text, chars))
    return row_cells[at:at + len(text)]


class FormatScreenTest(ChannelScreenTestCase):
    def join(self, conf=None):
        if conf is not None:
            write_config(self.home, conf)
        self.client = self.start_in_channel()

    def row_with(self, text):
        def find():
            screen = self.client.tmux("capture-pane", "-p", "-e", "-t", "main").stdout
            for row in screen.split("\n"):
                if text in SGR.sub("", row):
                    return row
            return None
        return wait_until(find, repr(text) + " on screen")

    def test_codes_show_as_attributes_and_colours(self):
        self.join()
        self.bob.send("PRIVMSG %s :%s" % (IrcServer.CHANNEL, LINE))
        self.bob.send("PRIVMSG %s :plain after" % IrcServer.CHANNEL)
        row = cells(self.row_with("(bob) bold red italic"))
        plain = word(row, "(bob)")[0][1]

        def attrs(text):
            got = [c[1] for c in word(row, text)]
            self.assertTrue(all(a == got[0] for a in got), "%r drawn unevenly: %r" % (text, got))
            return got[0]

        def differs(text, **want):
            expected = dict(plain, **want)
            self.assertEqual(attrs(text), expected, text)

        differs("bold", bold=True)
        differs("red", fg=9)
        differs("italic", italic=True)
        differs("under", underline=True)
        differs("rev", reverse=True)
        differs("ext", fg=196)
        differs("hex", fg=208)
        differs("both", fg=9, bg=12)
        differs("unclosed", bold=True, underline=True)
        # Strike-through is a stroke over each character; the codes take no columns.
        self.assertEqual([c[0] for c in word(row, "strike")], [ch + "\u0336" for ch in "strike"])
        text = "".join(c[0][0] for c in row)
        self.assertIn("(bob) bold red italic under rev strike ext hex both unclosed", text)
        # The next line starts plain.
        after = cells(self.row_with("(bob) plain after"))
        self.assertEqual(word(after, "plain")[0][1], plain)

    def test_the_setting_strips_them(self):
        self.join("display.formatting = strip\n")
        self.bob.send("PRIVMSG %s :%s" % (IrcServer.CHANNEL, LINE))
        row = cells(self.row_with("(bob) bold red italic"))
        text = "".join(c[0] for c in row)
        self.assertIn("(bob) bold red italic under rev strike ext hex both unclosed", text)
        line = word(row, "(bob) bold")[0][1]
        self.assertEqual([c[1] for c in word(row, "(bob) bold red italic under rev strike ext "
                                                  "hex both unclosed")],
                         [line] * 60, "a stripped line is drawn in one style")


if __name__ == "__main__":
    unittest.main()
