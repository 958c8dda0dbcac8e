"""How each compared client is started, and which keys make it do what a run needs.

Every client gets a fresh home folder, so no earlier configuration, log or
scrollback of the user is read or changed.
"""
import os
import shlex
import shutil
import time

NICK = "benchme"


class Client:
    """A client started in tmux against host:port of the scripted server."""

    label = "client"
    # Seconds after registration before the last quiet check: a client that
    # sends queued queries late must have sent them before a burst is timed.
    settle_min = 0.0

    def available(self):
        return shutil.which(self.program()) is not None

    def program(self):
        raise NotImplementedError

    def command(self, home, host, port):
        raise NotImplementedError

    def environment(self, home):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "screen",
                "USER": NICK, "LOGNAME": NICK, "XDG_CONFIG_HOME": home}

    def after_start(self, tmux):
        """Keys needed before the client logs in (none for most)."""

    def keys_after_join(self, windows):
        """Lines typed once the forced joins of `windows` channels have settled, to show
        the channel joined last."""
        return []

    def menu_probe(self):
        """(key that opens the window menu, a text only the open menu shows), or None."""
        return None

    def list_keys(self):
        return "/list"

    def join_keys(self, channel):
        return "/join " + channel


class Zirc(Client):
    label = "zirc"

    def __init__(self, path, label="zirc"):
        self.path = os.path.abspath(path)
        self.label = label

    def available(self):
        return os.access(self.path, os.X_OK)

    def program(self):
        return self.path

    def command(self, home, host, port):
        # The parameter file names the server too, so no setup dialog opens;
        # the command line repeats nick and server as a user would type them.
        with open(os.path.join(home, "IRC.PRM"), "wb") as f:
            for value in ("benchuser", "Bench User", NICK, f"{host}:{port}"):
                f.write(value.encode("ascii") + b"\r\n")
        return f"{shlex.quote(self.path)} {NICK} {host}:{port}"

    def after_start(self, tmux):
        """The banner box waits for Enter before the client connects."""
        seen = tmux.wait_for_text("Zendrel IRC", 15.0)
        if not seen:
            raise RuntimeError("the banner did not appear within 15 s")
        time.sleep(0.2)
        tmux.press("Enter")

    def menu_probe(self):
        return ("M-w", "Video mode")


class Irssi(Client):
    label = "irssi"
    # Its channel sync queries (MODE, WHO, MODE b) leave 2.5 s apart, the last
    # about 12 s after connecting.
    settle_min = 13.0

    def program(self):
        return "irssi"

    def command(self, home, host, port):
        return (f"irssi --home={shlex.quote(os.path.join(home, 'irssi'))} "
                f"-c {host} -p {port} -n {NICK}")

    def keys_after_join(self, windows):
        # A join the user did not type opens its window in the background.
        return ["/window goto #bench"]

    def list_keys(self):
        return "/list -yes"


class Weechat(Client):
    label = "WeeChat"

    def program(self):
        return "weechat"

    def command(self, home, host, port):
        startup = (f"/server add bench {host}/{port} -notls -nicks={NICK} "
                   f"-username={NICK} -realname=bench;/connect bench")
        return (f"weechat -d {shlex.quote(os.path.join(home, 'weechat'))} "
                f"-r {shlex.quote(startup)}")

    def keys_after_join(self, windows):
        # One forced join shows its buffer; with several, the one joined last is asked for.
        return ["/buffer #bench"] if windows > 1 else []


def all_clients(zirc_path, baseline_path=None):
    """Every known client by name; `baseline` is an earlier build of ours, when given."""
    known = {"zirc": Zirc(zirc_path), "irssi": Irssi(), "weechat": Weechat()}
    if baseline_path:
        known["baseline"] = Zirc(baseline_path, "baseline")
    return known
