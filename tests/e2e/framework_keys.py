#!/usr/bin/env python3
"""Runs the framework demo inside tmux under several terminal types, types keys with send-keys
and reads the screen back with capture-pane: every key must arrive as its classic code, menus
must open from F10 and from Alt with a hot letter, frames must be Unicode box drawing, and the
terminal must be handed back sane after a normal exit and after a crash (SIGSEGV)."""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import uuid

DEMO = os.path.abspath(sys.argv[1])
# Each terminal type, and whether the demo sends it UTF-8 (a vt100 gets ASCII and its
# line-drawing set, which the pane shows as the set's letters).
TERMS = [("xterm-256color", True), ("tmux-256color", True), ("screen-256color", True),
         ("linux", True), ("vt100", False)]
PROMPT = "READY> "

# (tmux key, name the demo shows). Keys that act (F3 opens a window, F5 zooms, F6 selects the
# next window, Alt-1 the first) are typed as well: the name shows before any view acts on it.
KEYS = [
    ("F3", "kbF3"),
    ("F4", "kbF4"),
    ("F5", "kbF5"),
    ("F6", "kbF6"),
    ("M-x", "kbAltX"),
    ("M-F3", "kbAltF3"),
    ("M-1", "kbAlt1"),
    ("Up", "kbUp"),
    ("PageUp", "kbPgUp"),
    ("Enter", "kbEnter"),
    ("Escape", "kbEsc"),
    ("C-F5", "kbCtrlF5"),
    ("Escape", "kbEsc"),  # ends the keyboard move that Ctrl-F5 started
]

failures = []


class Tmux:
    def __init__(self, term):
        self.term = term
        self.socket = "zirc-fw-%d-%s" % (os.getpid(), uuid.uuid4().hex[:8])
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("TMUX", None)
        self.stty_file = tempfile.NamedTemporaryFile(prefix="zirc-stty-", delete=False).name
        shell = "env PS1=%s /bin/sh -i" % shlex.quote(PROMPT)
        self.run("new-session", "-d", "-s", "demo", "-x", "80", "-y", "25", shell)
        self.run("set-option", "-sg", "escape-time", "10")
        self.wait(lambda s: PROMPT.rstrip() in s, "the shell prompt")

    def run(self, *args):
        cmd = ["tmux", "-L", self.socket, "-f", "/dev/null", *args]
        return subprocess.run(cmd, env=self.env, capture_output=True, text=True,
                              check=True).stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env,
                       capture_output=True)
        os.unlink(self.stty_file)

    def screen(self):
        return self.run("capture-pane", "-p", "-t", "demo")

    def flag(self, name):
        return self.run("display-message", "-p", "-t", "demo", "#{%s}" % name).strip()

    def keys(self, *keys):
        self.run("send-keys", "-t", "demo", *keys)

    def type_line(self, text):
        self.run("send-keys", "-t", "demo", "-l", text)
        self.keys("Enter")

    def wait(self, predicate, what, timeout=8.0):
        deadline = time.monotonic() + timeout
        while True:
            s = self.screen()
            if predicate(s):
                return s
            if time.monotonic() > deadline:
                raise AssertionError("[%s] timed out waiting for %s; screen:\n%s"
                                     % (self.term, what, s))
            time.sleep(0.05)

    def demo_pid(self):
        shell = self.flag("pane_pid")
        out = subprocess.run(["ps", "-o", "pid=", "--ppid", shell], capture_output=True,
                             text=True).stdout.split()
        return int(out[0]) if out else None


def ended(screen):
    """The exit status the shell printed after the demo, once its prompt is back, or None.
    The typed command line itself shows "status=$?", so only a line of its own counts."""
    found = re.findall(r"(?m)^status=(\d+)$", screen)
    if found and screen.rstrip().endswith(PROMPT.rstrip()):
        return int(found[-1])
    return None


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def top_line(screen):
    return screen.splitlines()[0] if screen else ""


def start_demo(t, tail=""):
    t.type_line("stty -g > %s; TERM=%s %s%s" % (t.stty_file, t.term, shlex.quote(DEMO), tail))
    return t.wait(lambda s: "F3 Open" in s and "First" in s, "the demo's first screen")


def check_restored(t, how):
    t.type_line("stty -g | cmp -s - %s && echo STTY-SAME || echo STTY-CHANGED" % t.stty_file)
    s = t.wait(lambda s: "STTY-SAME" in s or "STTY-CHANGED" in s, "the stty check")
    check("STTY-SAME" in s, "[%s] terminal settings not restored after %s" % (t.term, how))
    check(t.flag("alternate_on") == "0", "[%s] still on the alternate screen after %s"
          % (t.term, how))
    for mouse in ("mouse_any_flag", "mouse_button_flag", "mouse_standard_flag",
                  "mouse_sgr_flag"):
        check(t.flag(mouse) == "0", "[%s] %s still on after %s" % (t.term, mouse, how))
    check(t.flag("cursor_flag") == "1", "[%s] cursor hidden after %s" % (t.term, how))


def run_keys(t):
    count = 0
    for key, name in KEYS:
        count += 1
        t.keys(key)
        want = "#%d %s" % (count, name)
        try:
            t.wait(lambda s: want in top_line(s), want, timeout=4.0)
        except AssertionError as e:
            check(False, "[%s] %s did not arrive as %s (menu line: %r)"
                  % (t.term, key, name, top_line(t.screen())))
            print(e)
            t.keys("Escape")
            time.sleep(0.2)
            shown = re.search(r"#(\d+) ", top_line(t.screen()))
            count = int(shown.group(1)) if shown else count
    return count


def close_menus(t):
    for _ in range(3):
        if "Open window" not in t.screen():
            return
        t.keys("Escape")
        time.sleep(0.15)
    check("Open window" not in t.screen(), "[%s] Esc did not close the menu" % t.term)


def run_menus(t):
    t.keys("F10")
    t.wait(lambda s: "kbF10" in top_line(s), "F10")
    t.keys("Down")  # drops the File menu if F10 only selected the bar
    try:
        t.wait(lambda s: "Open window" in s, "the File menu after F10")
    except AssertionError as e:
        check(False, "[%s] F10 did not open the menu" % t.term)
        print(e)
    close_menus(t)
    t.keys("M-f")
    try:
        t.wait(lambda s: "Open window" in s, "the File menu after Alt-F")
    except AssertionError as e:
        check(False, "[%s] Alt-F did not open the File menu" % t.term)
        print(e)
    close_menus(t)


def quit_demo(t):
    t.keys("M-f")
    t.wait(lambda s: "Exit" in s, "the File menu")
    t.keys("x")
    return ended(t.wait(lambda s: ended(s) is not None, "the demo to end"))


def one_terminal(term, utf8):
    t = Tmux(term)
    try:
        s = start_demo(t, "; echo status=$?")
        if utf8:
            check("╔" in s or "═" in s, "[%s] active frame not drawn with double lines" % term)
            check("┌" in s or "─" in s, "[%s] inactive frame not drawn with single lines" % term)
            check("qqqq" not in s and "lqq" not in s,
                  "[%s] box drawing went out as the alternate character set" % term)
        else:
            check("lqq" in s and "╔" not in s,
                  "[%s] frames not drawn in the line-drawing set" % term)
        run_keys(t)
        run_menus(t)
        status = quit_demo(t)
        check(status == 0, "[%s] demo did not end cleanly (status %s)" % (term, status))
        check_restored(t, "exit")

        t.type_line("clear")
        start_demo(t, "; echo status=$?")
        pid = t.demo_pid()
        check(pid is not None, "[%s] demo process not found" % term)
        if pid is not None:
            os.kill(pid, 11)
            s = t.wait(lambda s: ended(s) is not None, "the crashed demo to end")
            check(ended(s) == 139, "[%s] demo did not die of SIGSEGV (status %s)"
                  % (term, ended(s)))
            check_restored(t, "SIGSEGV")
    finally:
        t.close()


def main():
    for term, utf8 in TERMS:
        try:
            one_terminal(term, utf8)
        except AssertionError as e:
            check(False, str(e))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all terminals passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
