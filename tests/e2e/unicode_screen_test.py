"""Today's chat text on a real terminal: the program in tmux at 80 x 25 against a private ngircd
on loopback, a second user sending lines of mixed ASCII, accented Latin, CJK and emoji into a
channel. The pane is read back as UTF-8 and measured in the columns the terminal gives each
character. The binary comes from ZIRC_BINARY."""

import unicodedata
import unittest

from e2e_harness import ChannelScreenTestCase, IrcServer, wait_until

WIDTH, HEIGHT = 80, 25
PREFIX = "(bob) "

MESSAGES = {
    "mixed": ("Gr\u00fc\u00dfe aus Z\u00fcrich, caf\u00e9 cre\u0300me br\u00fbl\u00e9e and "
              "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 with \U0001F600\U0001F680"
              "\U0001F389 emoji, na\u0131\u0308ve r\u00e9sum\u00e9s end"),
    "cjk": "\u6f22\u5b57\u304b\u306a\u4ea4\u3058\u308a\u6587" * 6,
    "emoji": " ".join(["\U0001F600\U0001F680\U0001F389\U0001F44D"] * 10),
    "combining": " ".join(["e\u0301a\u0300"] * 26),
}


def columns(ch):
    if unicodedata.combining(ch) or unicodedata.category(ch) in ("Mn", "Me", "Cf"):
        return 0
    return 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1


def cells(row):
    """The row as a list of (column, character) for each character that takes a column."""
    out = []
    col = 0
    for ch in row:
        w = columns(ch)
        if w == 0:
            if out:
                out[-1] = (out[-1][0], out[-1][1] + ch)
            continue
        out.append((col, ch))
        col += w
    return out


def width_of(text):
    return sum(columns(ch) for ch in text)


def joins_up(pieces, text):
    """For each piece after the first, whether a blank was dropped before it, when the pieces
    follow each other through text with at most that one blank between two of them; None when
    they do not."""
    pos = 0
    dropped = []
    for piece in pieces:
        if not piece:
            return None
        blank = pos > 0 and text[pos:pos + 1] == " " and text.startswith(piece, pos + 1)
        if pos:
            dropped.append(blank)
        if blank:
            pos += 1
        if not text.startswith(piece, pos):
            return None
        pos += len(piece)
    return dropped if pos == len(text) else None


def first_unit(text):
    """The first character with its marks."""
    end = 1
    while end < len(text) and columns(text[end]) == 0:
        end += 1
    return text[:end]


def fills_the_row(piece, blank_dropped, following, room):
    """True when what follows could not have gone on the row too: the next word after a
    dropped blank, or the next character after a cut inside a word."""
    if blank_dropped:
        return width_of(piece) + 1 + width_of(following.split(" ")[0]) > room
    return width_of(piece) + width_of(first_unit(following)) > room


class UnicodeScreenTest(ChannelScreenTestCase):
    def setUp(self):
        super().setUp()
        self.client = c = self.start_in_channel(size=(WIDTH, HEIGHT))
        # The names list covers the right of the text; F4 hides it so whole rows can be read.
        wait_until(lambda: self.names_shown(), "the names list")
        c.keys("F4")
        wait_until(lambda: not self.names_shown(), "the names list to hide")

    def names_shown(self):
        return any("bob" in row for row in self.window_rows(self.client.rows())[1:-2])

    def window_rows(self, rows):
        """The channel window's rows, from its top frame row to its bottom one."""
        title = IrcServer.CHANNEL + " - " + IrcServer.TOPIC
        top = next(i for i, r in enumerate(rows) if title in r)
        return rows[top:HEIGHT - 1]

    def shown_pieces(self, rows, first_words):
        """The pieces of the message whose first row begins with PREFIX + first_words, without
        the prefix and the indent of the rows after it; None while it is not on screen."""
        # Between the left frame and the right edge column (frame or scroll bar).
        text_rows = [r[1:-1].rstrip(" ") for r in self.window_rows(rows)[1:-2]]
        indent = " " * len(PREFIX)
        for i, row in enumerate(text_rows):
            if row.startswith(PREFIX + first_words):
                pieces = [row[len(PREFIX):]]
                for more in text_rows[i + 1:]:
                    if not more.startswith(indent) or not more.strip():
                        break
                    pieces.append(more[len(PREFIX):])
                return pieces
        return None

    def check_frame(self, rows):
        window = self.window_rows(rows)
        left = window[1][0]
        for n, row in enumerate(window):
            laid = cells(row)
            self.assertEqual(sum(width_of(ch) for _, ch in laid), WIDTH,
                             "row %d spills or falls short: %r" % (n, row))
            self.assertNotEqual(laid[-1][1].strip(), "", "row %d lost its right edge" % n)
            self.assertEqual(laid[-1][0] + width_of(laid[-1][1]), WIDTH, row)
            if 0 < n < len(window) - 1:
                self.assertEqual(row[0], left, "row %d lost its left edge" % n)

    def test_wrapped_lines_fit_the_window_and_join_up(self):
        for name, text in MESSAGES.items():
            with self.subTest(name):
                self.assertLess(len(text.encode()), 200)
                self.bob.send("PRIVMSG %s :%s" % (IrcServer.CHANNEL, text))
                first = text.split(" ")[0][:3]

                def joined():
                    rows = self.client.rows()
                    pieces = self.shown_pieces(rows, first)
                    if not pieces or joins_up(pieces, text) is None:
                        return None
                    return rows, pieces
                try:
                    rows, pieces = wait_until(joined, "the %s message in full" % name)
                except AssertionError:
                    self.fail("%s message not shown whole:\n%s" % (name, self.client.screen()))
                self.assertGreater(len(pieces), 1, "the %s message did not wrap" % name)
                room = WIDTH - 2 - len(PREFIX)
                for piece in pieces:
                    self.assertLessEqual(width_of(piece), room, piece)
                # Each row takes as much as fits: the longest piece, not a shorter one.
                for piece, blank, following in zip(pieces, joins_up(pieces, text), pieces[1:]):
                    self.assertTrue(fills_the_row(piece, blank, following, room),
                                    "row ends early: %r then %r" % (piece, following))
                self.check_frame(rows)


if __name__ == "__main__":
    unittest.main()
