"""The bursts the scripted server sends, built in full before they are timed.

Texts are deterministic for a seed: varied words, URLs, punctuation and a few
accented lines, each message starting with a marker "m<seq>" so the screen can
be checked for the last one.
"""
import random

SERVER = "bench.server"

WORDS = (
    "the of and to in is it you that he was for on are with as his they be at "
    "one have this from or had by hot word but what some we can out other were "
    "all there when up use your how said an each she which do their time if "
    "will way about many then them write would like so these her long make "
    "thing see him two has look more day could go come did number sound no most "
    "people my over know water than call first who may down side been now find "
    "server channel kernel patch build release commit merge branch debian linux "
    "terminal window buffer socket latency packet router config module plugin "
    "IRC DCC CTCP ACK OK lol brb afk heh :) ;) :-( ^_^ 42 1999 2024 v1.4.3 "
    "foo bar baz qux http://example.org/path?x=1 #bench @op +voice "
    "really? yes! no... maybe, sure; fine: done. (ok) [wip] {x} <tag> 'q' \"dq\""
).split()
ACCENTED = "café naïve résumé Zürich smörgåsbord jalapeño façade Ærø déjà-vu Ελλάδα Москва".split()
SYLLABLES = ("an bo ca de el fi go ha io ju ka lo mi no ol pa qu ra si to ur vi wa xe "
             "yo za th sh ch er").split()

# Characters that no payload line, nick or host contains: typed into an input
# line during a burst, they can only reach the screen through that input line.
ABSENT_CHARACTERS = "%$&*"


def make_nicks(rng, count, exclude=()):
    """Distinct nick names, at most 15 characters, none equal to one in exclude."""
    seen = {name.lower() for name in exclude}
    nicks = []
    while len(nicks) < count:
        nick = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 5)))
        if rng.random() < 0.25:
            nick += str(rng.randint(0, 999))
        if rng.random() < 0.3:
            nick = nick.capitalize()
        nick = nick[:15]
        if nick.lower() in seen:
            nick = (nick[:9] + str(len(nicks)))[:15]
            if nick.lower() in seen:
                continue
        seen.add(nick.lower())
        nicks.append(nick)
    return nicks


def decorate(rng, nicks):
    """Give about 8 % of the names "@" and 15 % "+", as a busy channel has."""
    out = []
    for nick in nicks:
        roll = rng.random()
        out.append("@" + nick if roll < 0.08 else "+" + nick if roll < 0.23 else nick)
    return out


def make_text(rng, mean_length, seq):
    """About mean_length characters (60-140 %), starting with the marker m<seq>."""
    want = rng.randint(max(8, int(mean_length * 0.6)), int(mean_length * 1.4) + 1)
    parts = [f"m{seq}"]
    length = len(parts[0])
    accented = rng.random() < 0.1
    while length < want:
        word = rng.choice(ACCENTED) if accented and rng.random() < 0.2 else rng.choice(WORDS)
        parts.append(word)
        length += len(word) + 1
    return " ".join(parts)


def names_reply(nick, channel, names, limit=400):
    """353 lines of at most about limit bytes, the client's own name first, then 366."""
    head = f":{SERVER} 353 {nick} = {channel} :"
    lines = []
    current = []
    length = len(head)
    for name in ["@" + nick] + names:
        if current and length + len(name) + 1 > limit:
            lines.append(head + " ".join(current) + "\r\n")
            current, length = [], len(head)
        current.append(name)
        length += len(name) + 1
    if current:
        lines.append(head + " ".join(current) + "\r\n")
    lines.append(f":{SERVER} 366 {nick} {channel} :End of /NAMES list.\r\n")
    return lines


# Formatting codes as bots and colourful users send them: (opening, closing) around a word.
FORMATS = [("\x02", "\x02"), ("\x1D", "\x1D"), ("\x1F", "\x1F"), ("\x16", "\x16"),
           ("\x0304", "\x03"), ("\x0312,01", "\x03"), ("\x039", "\x0F"),
           ("\x0352,88", "\x03"), ("\x04FF8000", "\x04"), ("\x02\x0303", "\x0F")]


def make_formatted_text(rng, mean_length, seq):
    """As make_text, with about a third of the words after the marker inside codes."""
    words = make_text(rng, mean_length, seq).split(" ")
    for i in range(1, len(words)):
        if rng.random() < 0.33:
            opening, closing = rng.choice(FORMATS)
            words[i] = opening + words[i] + closing
    return " ".join(words)


def _hosts(rng, senders):
    return [f"{s}!{s.lower()[:9]}@{rng.randint(1, 254)}.{rng.randint(0, 255)}.example.net"
            for s in senders]


def channel_messages(rng, channel, senders, count, mean_length=80, formatted=False):
    """count PRIVMSGs to channel from the given senders; returns (bytes, last marker)."""
    prefixes = [f":{h} PRIVMSG {channel} :" for h in _hosts(rng, senders)]
    text = make_formatted_text if formatted else make_text
    lines = [prefixes[rng.randrange(len(prefixes))] + text(rng, mean_length, i) + "\r\n"
             for i in range(count)]
    return "".join(lines).encode("utf-8"), f"m{count - 1}"


def spread_messages(rng, channels, senders, count, mean_length=80):
    """count PRIVMSGs spread at random over channels, the last one to the last channel.

    Returns (bytes, last marker): the last channel is the one on screen.
    """
    hosts = _hosts(rng, senders)
    lines = []
    for i in range(count):
        channel = channels[-1] if i == count - 1 else channels[rng.randrange(len(channels))]
        lines.append(f":{hosts[rng.randrange(len(hosts))]} PRIVMSG {channel} :"
                     + make_text(rng, mean_length, i) + "\r\n")
    return "".join(lines).encode("utf-8"), f"m{count - 1}"


def forced_joins(rng, nick, count, members=4):
    """count JOINs of new channels for the client, each with its names reply.

    Returns (bytes, the last channel's name, {channel: topic}): the topics answer the
    TOPIC requests a client sends when it joins.
    """
    names = decorate(rng, make_nicks(rng, members, exclude=[nick]))
    lines = []
    topics = {}
    for i in range(count):
        channel = f"#j{i:04d}"
        topics[channel] = f"Topic of {channel}"
        lines.append(f":{nick}!bench@127.0.0.1 JOIN {channel}\r\n")
        lines += names_reply(nick, channel, names)
    return "".join(lines).encode("utf-8"), f"#j{count - 1:04d}", topics


def query_messages(rng, nick, count, mean_length=80):
    """One private message to the client from each of count new nicks; (bytes, last marker)."""
    senders = make_nicks(rng, count, exclude=[nick])
    lines = [f":{h} PRIVMSG {nick} :" + make_text(rng, mean_length, i) + "\r\n"
             for i, h in enumerate(_hosts(rng, senders))]
    return "".join(lines).encode("utf-8"), f"m{count - 1}"


def channel_list(rng, nick, count, mean_length=80):
    """321, count 322 entries and 323; returns (bytes, last channel's name)."""
    lines = [f":{SERVER} 321 {nick} Channel :Users  Name\r\n"]
    for i in range(count):
        users = int(rng.paretovariate(1.2)) + 1
        lines.append(f":{SERVER} 322 {nick} #ch{i:06d} {users} :"
                     + make_text(rng, mean_length, i) + "\r\n")
    lines.append(f":{SERVER} 323 {nick} :End of /LIST\r\n")
    return "".join(lines).encode("utf-8"), f"#ch{count - 1:06d}"


def big_join(rng, nick, channel, count):
    """The client's JOIN of channel, its topic, count names in 353 lines, 366.

    Returns (bytes, marker): the marker is the topic, which no earlier line
    carries and which a client shows in the channel's window or title.
    """
    names = decorate(rng, make_nicks(rng, count, exclude=[nick]))
    topic = f"A channel with {count} names"
    lines = [f":{nick}!bench@127.0.0.1 JOIN {channel}\r\n",
             f":{SERVER} 332 {nick} {channel} :{topic}\r\n"]
    lines += names_reply(nick, channel, names)
    return "".join(lines).encode("utf-8"), topic


def make_rng(seed):
    return random.Random(seed)
