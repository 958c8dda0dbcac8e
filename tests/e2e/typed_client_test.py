"""Typed commands, long messages and CTCP answers: build/zirc in tmux against a private ngircd
on loopback, with a second user played over a plain socket that sees what the server passes on.
The binary comes from ZIRC_BINARY."""

import time
import unittest

from app_client_test import ClientTestCase
from e2e_harness import IrcServer

CHANNEL = IrcServer.CHANNEL


class TypedCommandTest(ClientTestCase):
    def in_channel_with_bob(self):
        bob = self.peer("bob")
        bob.send("JOIN " + CHANNEL)
        bob.expect(" 366 ")
        self.start_client()
        self.join_channel()
        bob.expect(r"JOIN :?" + CHANNEL)
        return bob

    def say(self, text):
        self.client.type(text)
        self.client.keys("Enter")

    def test_me_and_msg_with_several_words(self):
        bob = self.in_channel_with_bob()
        c = self.client
        self.say("/me waves at bob")
        bob.expect(r"^:annie!\S+ PRIVMSG %s :\x01ACTION waves at bob\x01$" % CHANNEL)
        c.wait_for_text("* annie waves at bob")

        self.say("/msg bob three words  here")
        bob.expect(r"^:annie!\S+ PRIVMSG bob :three words  here$")
        c.wait_for_text("-> *bob* three words  here")

        self.say("/notice bob a quiet word")
        bob.expect(r"^:annie!\S+ NOTICE bob :a quiet word$")

        self.say("/topic a topic of several words")
        bob.expect(r"^:annie!\S+ TOPIC %s :a topic of several words$" % CHANNEL)

    def test_a_long_message_arrives_whole_in_several_messages(self):
        bob = self.in_channel_with_bob()
        words = " ".join("word%03d" % i for i in range(110))  # 879 characters
        self.say(words)
        received = []
        while " ".join(received) != words:
            m = bob.expect(r"^:annie!\S+ PRIVMSG %s :(.*)$" % CHANNEL)
            received.append(m.group(1))
            self.assertLess(len(received), 4, received)
        self.assertGreaterEqual(len(received), 2)
        for text in received:
            # Each line ends at a word: none is cut in two between messages.
            self.assertRegex(text, r"^word\d{3}( word\d{3})*$")
        self.client.wait_for_text("word109")

    def test_a_command_that_needs_a_channel_says_so_in_the_session_window(self):
        bob = self.peer("bob")
        self.start_client()
        self.logged_in(bob)
        self.say("/kick bob")
        self.client.wait_for_text("/kick needs a channel")
        self.say("/msg bob still here")
        bob.expect(r"^:annie!\S+ PRIVMSG bob :still here$")

    def test_ctcp_requests_are_answered(self):
        bob = self.peer("bob")
        self.start_client()
        self.logged_in(bob)
        bob.send("PRIVMSG annie :\x01VERSION\x01")
        bob.expect(r"^:annie!\S+ NOTICE bob :\x01VERSION Zendrel IRC \(zirc\) [0-9.]+, ")
        bob.send("PRIVMSG annie :\x01PING 12345\x01")
        # Within two seconds of the first answer: none.
        with self.assertRaises(AssertionError):
            bob.expect(r"NOTICE bob :\x01PING", timeout=1)
        # Once two seconds have passed since that answer, the next request is answered.
        time.sleep(1.5)
        bob.send("PRIVMSG annie :\x01PING 67890\x01")
        bob.expect(r"^:annie!\S+ NOTICE bob :\x01PING 67890\x01$", timeout=5)


if __name__ == "__main__":
    unittest.main()
