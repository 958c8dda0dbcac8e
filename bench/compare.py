#!/usr/bin/env python3
"""Compare our client with irssi and WeeChat on bursts from a scripted server.

Each run starts the scripted server (ircserver.py, loopback only) and one
client in a private 80x25 tmux server, times a burst from its first byte to
the client's PONG, samples the client's CPU and memory from /proc, and checks
the screen. At the end it prints one table with every figure and the ratios
of the first client's figures to the others'.

Standard library only. Clients that are not installed are left out.
"""
import argparse
import json
import os
import selectors
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import clients
import payload
import table
import tmuxrun

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class Scenario:
    def __init__(self, name, mode, lines, join=False, idle=0.0, trigger=None, keys=False,
                 windows=1, spread=False, menu=False):
        self.name = name
        self.mode = mode
        self.lines = lines
        self.join = join
        self.idle = idle
        self.trigger = trigger
        self.keys = keys
        self.windows = windows
        self.spread = spread
        self.menu = menu


# Scenario groups that run once for every count of --windows.
WINDOW_GROUPS = ("spread", "front")


def scenarios(scale, idle, counts=(1, 10, 50, 200), joins=200, queries=1000):
    def n(count):
        return max(1, int(count * scale))

    plan = {
        "chan": Scenario("chan", "chan", n(100000), join=True, idle=idle),
        "fmt": Scenario("fmt", "fmt", n(100000), join=True),
        "list": Scenario("list", "list", n(50000), trigger="LIST"),
        "names": Scenario("names", "names", n(10000), trigger="JOIN"),
        "big": Scenario("big", "chan", n(500000), join=True, keys=True),
    }
    for count in counts:
        plan[f"spread{count}"] = Scenario(f"spread{count}", "chan", n(100000), join=True,
                                          windows=count, spread=True)
    for count in counts:
        plan[f"front{count}"] = Scenario(f"front{count}", "chan", n(100000), join=True,
                                         windows=count)
    plan["joins"] = Scenario("joins", "joins", n(joins))
    plan["queries"] = Scenario("queries", "queries", n(queries), menu=True)
    return plan


def chosen_scenarios(plan, names):
    """The scenarios named; a group name (spread, front) stands for all its window counts."""
    wanted = []
    for name in (word.strip() for word in names.split(",")):
        if name in WINDOW_GROUPS:
            wanted += [s for key, s in plan.items() if key.startswith(name)]
        elif name in plan:
            wanted.append(plan[name])
        else:
            raise SystemExit(f"unknown scenario {name!r}; known: {', '.join(plan)}, "
                             f"{', '.join(WINDOW_GROUPS)}")
    return wanted


class ServerProcess:
    """The scripted server as a child process: JSON events out, words in."""

    def __init__(self, scenario, client, seed, timeout):
        command = [sys.executable, os.path.join(HERE, "ircserver.py"),
                   "--mode", scenario.mode, "--lines", str(scenario.lines),
                   "--seed", str(seed), "--idle", str(scenario.idle),
                   "--settle-min", str(client.settle_min if scenario.join else 0.0),
                   "--timeout", str(timeout)]
        if scenario.join:
            command += ["--join", "--windows", str(scenario.windows)]
        if scenario.spread:
            command.append("--spread")
        if scenario.trigger:
            command += ["--trigger", scenario.trigger]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stdout, selectors.EVENT_READ)
        self.buffer = b""
        self.pending = []

    def poll(self, timeout):
        """The next event if one arrives within timeout seconds, else None."""
        deadline = time.monotonic() + timeout
        while not self.pending:
            left = deadline - time.monotonic()
            if left < 0:
                return None
            if not self.selector.select(left):
                continue
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                raise RuntimeError("the scripted server ended: " + self._stderr())
            self.buffer += data
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                self.pending.append(json.loads(line))
        event = self.pending.pop(0)
        if event["ev"] == "error":
            raise RuntimeError("scripted server: " + event["message"])
        return event

    def expect(self, name, timeout):
        event = self.poll(timeout)
        if event is None:
            raise RuntimeError(f"no '{name}' from the scripted server within {timeout:.0f} s")
        if event["ev"] != name:
            raise RuntimeError(f"expected '{name}' from the scripted server, got {event}")
        return event

    def say(self, word):
        try:
            self.process.stdin.write(word.encode() + b"\n")
            self.process.stdin.flush()
        except OSError:
            pass

    def _stderr(self):
        try:
            return self.process.stderr.read().decode(errors="replace")[-400:]
        except OSError:
            return ""

    def stop(self):
        self.say("quit")
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(5)


def type_line(tmux, text):
    tmux.type_text(text)
    tmux.press("Enter")


class PongWatch:
    """Takes the PONG event when it comes and the screen at that moment."""

    def __init__(self, tmux, server):
        self.tmux = tmux
        self.server = server
        self.event = None
        self.screen = None

    def check(self, timeout):
        if self.event is None:
            self.event = self.server.poll(timeout)
            if self.event is not None:
                self.screen = self.tmux.screen()
        return self.event is not None


def measure_keys(tmux, watch, blast_time, result):
    """Type characters during the burst and time each until the screen shows it.

    Each character is one that no burst line holds and the screen did not show
    before, so it can only come from the input line.
    """
    before = tmux.screen()
    characters = [c for c in payload.ABSENT_CHARACTERS if c not in before][:3]
    delays = []
    next_press = blast_time + 0.5
    for character in characters:
        if watch.check(max(0.0, next_press - time.monotonic())):
            break
        pressed = time.monotonic()
        tmux.type_text(character)
        deadline = pressed + 30.0
        while time.monotonic() < deadline:
            if character in tmux.screen():
                delays.append((time.monotonic() - pressed) * 1000.0)
                break
            watch.check(0.0)
        else:
            result["key_missing"] = True
            break
        next_press = time.monotonic() + 0.5
    result["key_ms"] = delays


def measure_menu(tmux, client, result):
    """Time from the key that opens the window menu until its items show, then close it."""
    probe = client.menu_probe()
    if probe is None:
        return
    key, text = probe
    if text in tmux.screen():
        result["menu_error"] = f"{text!r} was on screen before the menu opened"
        return
    pressed = time.monotonic()
    tmux.press(key)
    if tmux.wait_for_text(text, 60.0, interval=0.01):
        result["menu_ms"] = (time.monotonic() - pressed) * 1000.0
    else:
        result["menu_error"] = "the menu did not open within 60 s"
    tmux.press("Escape")


class IdleFloor:
    """The wake-up floor (wakeup_floor, one write a second) measured in a tmux of its own
    over the same seconds as a client's idle figure, so that figure can be judged against what
    this machine charges for a bare wake-up at that moment."""

    PROGRAM = os.path.join(ROOT, "build", "bench", "wakeup_floor")

    def __init__(self, seconds):
        self.seconds = max(1, round(seconds))
        self.tmux = None
        self.results = None

    def start(self):
        if not os.access(self.PROGRAM, os.X_OK):
            return
        handle, self.results = tempfile.mkstemp(prefix="zfloor-")
        os.close(handle)
        self.tmux = tmuxrun.Tmux(80, 25)
        self.tmux.start(f"env TERM=screen {self.PROGRAM} write {self.results} 1 {self.seconds}",
                        HERE, dict(os.environ, LANG="C.UTF-8"))

    def ms(self):
        """CPU the floor used over the seconds, in ms; None without the program."""
        if not self.tmux:
            return None
        deadline = time.monotonic() + 10
        words = []
        while time.monotonic() < deadline and len(words) < 2:
            with open(self.results) as f:
                words = f.read().split()
            time.sleep(0.1)
        return float(words[1]) * self.seconds / 1000.0 if len(words) >= 2 else None

    def stop(self):
        if self.tmux:
            self.tmux.stop(None)
            os.unlink(self.results)


def run_once(client, scenario, seed, timeout):
    home = tempfile.mkdtemp(prefix="zbench-")
    result = {"client": client.label, "scenario": scenario.name, "lines": scenario.lines,
              "ok": False}
    server = ServerProcess(scenario, client, seed, timeout)
    tmux = tmuxrun.Tmux(80, 25)
    floor = IdleFloor(scenario.idle)
    client_pid = None
    try:
        port = server.expect("listening", 30)["port"]
        tmux.start(client.command(home, "127.0.0.1", port), home, client.environment(home))
        client.after_start(tmux)
        registered = server.expect("registered", 60)
        client_pid = registered["pid"]
        result["pid_is_pane"] = client_pid == tmux.pane_pid
        server.expect("settled", 90)
        keys = client.keys_after_join(scenario.windows) if scenario.join else []
        for line in keys:
            type_line(tmux, line)
            time.sleep(0.2)
        if keys:
            server.say("settle")
            server.expect("settled", 90)
        if scenario.idle:
            floor.start()
        server.say("go")
        if scenario.idle:
            result["idle"] = server.expect("idle", scenario.idle + 30)["cpu"]
            result["idle_floor_ms"] = floor.ms()
        if scenario.trigger:
            server.expect("await", 30)
            type_line(tmux, client.list_keys() if scenario.mode == "list"
                      else client.join_keys("#big"))
        blast = server.expect("blast", 60)
        watch = PongWatch(tmux, server)
        if scenario.keys:
            measure_keys(tmux, watch, blast["t"], result)
        if not watch.check(timeout + 10):
            raise RuntimeError("no PONG after the burst")
        pong = watch.event
        if pong["ev"] != "pong":
            raise RuntimeError(f"expected the PONG, got {pong}")
        result["marker_at_pong"] = blast["marker"] in watch.screen
        result["seconds"] = pong["seconds"]
        result["cpu"] = pong["cpu"]
        result["topic_span"] = pong.get("topic_span")
        result["topic_requests"] = pong.get("topic_requests")
        grace = server.expect("grace", 30)
        result["hwm_kb"] = grace["hwm_kb"]
        screen = tmux.screen()
        result["marker_after_1s"] = blast["marker"] in screen
        result["screen"] = screen
        server.expect("done", 10)
        if scenario.menu:
            measure_menu(tmux, client, result)
        result["ok"] = True
    except Exception as error:  # recorded in the table; the other runs go on
        result["error"] = f"{type(error).__name__}: {error}"
        try:
            result["screen"] = tmux.screen()
        except (OSError, subprocess.TimeoutExpired):
            pass
    finally:
        server.stop()
        tmux.stop(client_pid)
        floor.stop()
        shutil.rmtree(home, ignore_errors=True)
    return result


def options():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zirc", default=os.path.join(ROOT, "build", "zirc"),
                        help="our client's binary (default: build/zirc)")
    parser.add_argument("--baseline",
                        help="an earlier build of ours, measured as the client 'baseline'")
    parser.add_argument("--clients", default=None,
                        help="comma-separated, the first is compared with the others "
                             "(default: zirc, baseline when given, irssi, weechat)")
    parser.add_argument("--scenarios",
                        default="chan,fmt,list,names,big,spread,front,joins,queries",
                        help="comma-separated from chan, fmt, list, names, big, spread, front "
                             "(each for every --windows count, or one as spread50), joins, "
                             "queries")
    parser.add_argument("--windows", default="1,10,50,200",
                        help="window counts of the spread and front scenarios")
    parser.add_argument("--joins", type=int, default=200,
                        help="forced joins of the joins scenario (before --scale)")
    parser.add_argument("--queries", type=int, default=1000,
                        help="query windows of the queries scenario (before --scale)")
    parser.add_argument("--repeat", type=int, default=1, help="runs of each; the median counts")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiply every burst size (0.1 for a quick try)")
    parser.add_argument("--idle", type=float, default=10.0, help="idle seconds in the chan run")
    parser.add_argument("--timeout", type=float, default=900.0, help="bound of one burst, s")
    parser.add_argument("--json", help="write every run's raw figures to this file")
    parser.add_argument("--screens", help="write each run's last screen into this folder")
    args = parser.parse_args()
    if not 1 <= args.repeat <= 20:
        parser.error("--repeat must be 1 to 20")
    if not 0 < args.scale <= 10:
        parser.error("--scale must be above 0 and at most 10")
    try:
        args.windows = [int(word) for word in args.windows.split(",")]
    except ValueError:
        parser.error("--windows takes comma-separated counts")
    if not all(1 <= count <= 2000 for count in args.windows):
        parser.error("window counts must be 1 to 2000")
    if args.joins < 1 or args.queries < 1:
        parser.error("--joins and --queries must be at least 1")
    return args


def main():
    args = options()
    # A termination request ends the program through the normal unwinding,
    # so the current run still stops its client, tmux server and server.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    if not shutil.which("tmux"):
        sys.exit("compare.py needs tmux")
    known = clients.all_clients(args.zirc, args.baseline)
    names = args.clients or ("zirc,baseline,irssi,weechat" if args.baseline
                             else "zirc,irssi,weechat")
    chosen = []
    for name in names.split(","):
        client = known.get(name.strip().lower())
        if client is None:
            sys.exit(f"unknown client {name!r}; known: {', '.join(known)}")
        if client.available():
            chosen.append(client)
        else:
            print(f"{client.label}: not found ({client.program()}), left out", file=sys.stderr)
    if not chosen:
        sys.exit("no client to measure")
    plan = scenarios(args.scale, args.idle, args.windows, args.joins, args.queries)
    wanted = chosen_scenarios(plan, args.scenarios)
    runs = []
    # Repetitions are interleaved so that a slow drift of a shared machine
    # hits every client alike.
    for repeat in range(args.repeat):
        for scenario in wanted:
            for client in chosen:
                print(f"{time.strftime('%H:%M:%S')} {client.label} {scenario.name} "
                      f"{scenario.lines} (run {repeat + 1})", file=sys.stderr, flush=True)
                result = run_once(client, scenario, repeat + 1, args.timeout)
                if not result["ok"]:
                    print(f"   failed: {result['error']}", file=sys.stderr, flush=True)
                save_screen(args.screens, result, repeat)
                runs.append(result)
    if args.json:
        with open(args.json, "w") as f:
            for run in runs:
                f.write(json.dumps({k: v for k, v in run.items() if k != "screen"}) + "\n")
    print(table.render([c.label for c in chosen], plan, wanted, runs))
    return 0 if all(run["ok"] for run in runs) else 1


def save_screen(folder, result, repeat):
    if not folder or "screen" not in result:
        return
    os.makedirs(folder, exist_ok=True)
    name = f"{result['client']}-{result['scenario']}-{repeat + 1}.txt"
    with open(os.path.join(folder, name), "w") as f:
        f.write(result["screen"])


if __name__ == "__main__":
    sys.exit(main())
