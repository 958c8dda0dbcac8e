"""A private tmux server holding one client at a fixed size.

Each run gets its own socket name, an empty configuration (-f /dev/null) and
a short escape time, so nothing of the user's tmux setup or other sessions
is involved, and the server is killed by its own socket afterwards.
"""
import os
import secrets
import signal
import subprocess
import time


def _alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def stop_pid(pid, seconds=3.0):
    """SIGTERM, then SIGKILL after a bounded wait, to one process we started."""
    if not pid or not _alive(pid):
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except OSError:
        return
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and _alive(pid):
        time.sleep(0.05)
    if _alive(pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


class Tmux:
    def __init__(self, width=80, height=25):
        self.socket = f"zbench-{os.getpid()}-{secrets.token_hex(4)}"
        self.width = width
        self.height = height
        self.server_pid = None
        self.pane_pid = None

    def _run(self, *args, timeout=20, **kwargs):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, timeout=timeout, **kwargs)

    def start(self, command, cwd, env):
        """Start the server with command as the only pane (exec'd, so the pane is the client)."""
        # The options are set before the session exists, so the client starts
        # at its final size with no status line taking a row.
        result = self._run("start-server", ";", "set-option", "-g", "escape-time", "10", ";",
                           "set-option", "-g", "status", "off", ";",
                           "set-option", "-g", "remain-on-exit", "on", ";",
                           "new-session", "-d", "-s", "bench", "-c", cwd,
                           "-x", str(self.width), "-y", str(self.height), "exec " + command,
                           cwd=cwd, env=env)
        if result.returncode != 0:
            raise RuntimeError("tmux new-session failed: " + result.stderr.strip())
        info = self._run("display-message", "-p", "-t", "bench", "#{pid} #{pane_pid}").stdout
        self.server_pid, self.pane_pid = (int(x) for x in info.split())

    def screen(self):
        return self._run("capture-pane", "-p", "-t", "bench").stdout

    def type_text(self, text):
        self._run("send-keys", "-t", "bench", "-l", text)

    def press(self, key):
        self._run("send-keys", "-t", "bench", key)

    def wait_for_text(self, text, seconds, interval=0.05):
        """True once the screen shows text; polls every interval for at most seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in self.screen():
                return True
            time.sleep(interval)
        return False

    def stop(self, client_pid=None):
        for pid in (self.pane_pid, client_pid):
            if pid and pid != os.getpid():
                stop_pid(pid)
        if self.server_pid:
            self._run("kill-server", timeout=10)
            stop_pid(self.server_pid)
