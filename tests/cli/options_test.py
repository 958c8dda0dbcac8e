#!/usr/bin/env python3
"""The command-line options of the real binary, run with no terminal at all: stdin from
/dev/null, a new session without a controlling terminal and no TERM. Each case names the
command line, the stream that must carry the text, the text and the exit status.

usage: options_test.py ZIRC VERSION
"""
import os
import subprocess
import sys
import tempfile

SYNOPSIS = "Usage: zirc [OPTION]... [NICK [HOST[:[+]PORT]]]\n"
TRY = "Try 'zirc --help' for more information.\n"


def usage_error(problem):
    return "zirc: " + problem + "\n" + SYNOPSIS + TRY


def run(zirc, args, stdout=subprocess.PIPE):
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    with tempfile.TemporaryDirectory() as home:
        # A private home and working folder, so a run that does start never meets a real IRC.PRM.
        env["HOME"] = home
        env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        return subprocess.run([zirc] + args, stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=subprocess.PIPE, cwd=home, env=env,
                              start_new_session=True, timeout=30, text=True)


def main():
    zirc, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    version_line = "zirc (Zendrel IRC) %s\n" % version
    # (command line, stream, exact text or None for "starts with the synopsis", status)
    help_text = None
    cases = [
        (["--help"], "stdout", help_text, 0),
        (["-h"], "stdout", help_text, 0),
        (["--version"], "stdout", version_line, 0),
        (["-V"], "stdout", version_line, 0),
        # Options count wherever they stand before "--"; the first that decides wins.
        (["annie", "irc.example.net", "-V"], "stdout", version_line, 0),
        (["-x", "--help", "--bogus"], "stdout", help_text, 0),
        (["--version", "-h"], "stdout", version_line, 0),
        (["--bogus"], "stderr", usage_error("unrecognized option '--bogus'"), 2),
        (["--bogus", "--help"], "stderr", usage_error("unrecognized option '--bogus'"), 2),
        (["--help=all"], "stderr", usage_error("option '--help' doesn't allow an argument"), 2),
        (["--version=2"], "stderr",
         usage_error("option '--version' doesn't allow an argument"), 2),
        (["--vers"], "stderr", usage_error("unrecognized option '--vers'"), 2),
    ]
    failures = []
    for args, stream, text, status in cases:
        r = run(zirc, args)
        got = {"stdout": r.stdout, "stderr": r.stderr}
        other = "stderr" if stream == "stdout" else "stdout"
        ok = r.returncode == status and got[other] == ""
        if text is None:
            ok = ok and got[stream].startswith(SYNOPSIS) and "--version" in got[stream]
        else:
            ok = ok and got[stream] == text
        if not ok:
            failures.append("%s: status %d, stdout %r, stderr %r" %
                            (args, r.returncode, r.stdout, r.stderr))

    # Words that are not options leave the program to start as before: here it refuses the
    # missing terminal, which is neither help nor a usage error.
    for args in (["-x"], ["-"], ["-help"], ["--", "--help"], ["--", "-V", "host"]):
        r = run(zirc, args)
        if r.returncode == 2 or r.stdout != "" or "Usage" in r.stderr or \
                "not a terminal" not in r.stderr:
            failures.append("%s should start the program: status %d, stdout %r, stderr %r" %
                            (args, r.returncode, r.stdout, r.stderr))

    # Output that cannot be written is an error, not a silent success.
    with open("/dev/full", "w") as full:
        r = run(zirc, ["--version"], stdout=full)
    if r.returncode != 1 or "write error" not in r.stderr:
        failures.append("--version >/dev/full: status %d, stderr %r" % (r.returncode, r.stderr))

    for f in failures:
        print("FAIL", f)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
