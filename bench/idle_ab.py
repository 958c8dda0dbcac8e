#!/usr/bin/env python3
"""Idle CPU of several client binaries side by side, each joined to the channel of its own
private ngircd (the e2e harness's), measured over the same seconds.

One idle figure moves by a tenth from run to run and from one instance to the next on a shared
machine, more than most changes to the idle path do. Running both builds at once, several
instances of each, interleaved, puts them under the same conditions. Name a binary more than
once for more instances; each is copied so that its processes can be told apart.

    python3 bench/idle_ab.py [--seconds 90] build-a/zirc build-b/zirc build-a/zirc build-b/zirc

Prints microseconds of CPU per second (schedstat, every thread) for each instance and the mean
of each binary. Not a pass/fail test.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))
import e2e_harness  # noqa: E402


class IdleClient(e2e_harness.ChannelScreenTestCase):
    """One client in the channel; the test case machinery gives the set-up and clean-up."""

    def runTest(self):
        pass


def run_ns(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
            total += int(f.read().split()[0])
    return total


def start(binary):
    os.environ["ZIRC_BINARY"] = binary
    case = IdleClient()
    case.setUp()
    case.start_in_channel()
    found = subprocess.run(["pgrep", "-f", "^" + binary + "$"], stdout=subprocess.PIPE,
                           text=True).stdout.split()
    if len(found) != 1:
        case.doCleanups()
        raise SystemExit(f"expected one process of {binary}, found {found}")
    return case, found[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=90.0)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="zirc-idle-ab-")
    instances = []
    try:
        for n, binary in enumerate(args.binaries):
            copy = os.path.join(folder, f"zirc-{n}")
            shutil.copy2(binary, copy)
            case, pid = start(copy)
            instances.append((binary, case, pid))
        time.sleep(5)  # start-up and the join settle
        before = [run_ns(pid) for _, _, pid in instances]
        started = time.monotonic()
        time.sleep(args.seconds)
        after = [run_ns(pid) for _, _, pid in instances]
        wall = time.monotonic() - started
        per_binary = {}
        for (binary, _, _), b, a in zip(instances, before, after):
            us = (a - b) / 1e3 / wall
            per_binary.setdefault(binary, []).append(us)
            print(f"{us:8.1f} us/s  {binary}")
        for binary, figures in per_binary.items():
            print(f"mean {statistics.mean(figures):8.1f} us/s ({len(figures)} instances)  {binary}")
    finally:
        for _, case, _ in instances:
            case.doCleanups()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
