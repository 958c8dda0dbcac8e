"""CPU and memory figures of a process read from /proc, and the owner of a socket.

The client under test runs inside tmux, possibly behind a wrapper, so its PID
is found from the TCP connection itself rather than trusted from the launcher.
"""
import os
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


def sample(pid):
    """One snapshot of a process's CPU and memory, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
        with open(f"/proc/{pid}/status") as f:
            status = f.read()
    except OSError:
        return None
    # The command name may hold blanks and parentheses; fields after the last
    # ")" are fixed: utime and stime are fields 14 and 15 of the whole line.
    fields = stat.rsplit(")", 1)[1].split()
    utime, stime = int(fields[11]), int(fields[12])
    memory = {}
    for line in status.splitlines():
        key, _, value = line.partition(":")
        if key in ("VmHWM", "VmRSS"):
            memory[key] = int(value.split()[0])
    return {
        "t": time.monotonic(),
        "ticks": utime + stime,
        "run_ns": _schedstat_ns(pid),
        "hwm_kb": memory.get("VmHWM"),
        "rss_kb": memory.get("VmRSS"),
    }


def _schedstat_ns(pid):
    """Nanoseconds on the CPU, summed over every thread of the process."""
    total = 0
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def cpu_between(before, after):
    """CPU used between two samples: seconds by ticks, seconds by schedstat, wall seconds."""
    if not before or not after:
        return None
    wall = after["t"] - before["t"]
    run_ns = None
    if before["run_ns"] is not None and after["run_ns"] is not None:
        run_ns = after["run_ns"] - before["run_ns"]
    return {
        "wall_s": wall,
        "tick_s": (after["ticks"] - before["ticks"]) / CLK_TCK,
        "sched_s": run_ns / 1e9 if run_ns is not None else None,
    }


def socket_owner(server_port, client_port):
    """PID of the process holding the client end of a loopback connection, or None."""
    inode = _socket_inode(f"{client_port:04X}", f"{server_port:04X}")
    if not inode:
        return None
    target = f"socket:[{inode}]"
    owners = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and _holds(entry, target):
            owners.append(int(entry))
    # A forked helper may share the socket for a moment; the oldest process is
    # the one that keeps it.
    return min(owners) if owners else None


def _socket_inode(local_hex, remote_hex):
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    parts = line.split()
                    if len(parts) < 10:
                        continue
                    local = parts[1].rsplit(":", 1)[1]
                    remote = parts[2].rsplit(":", 1)[1]
                    if local == local_hex and remote == remote_hex and parts[9] != "0":
                        return parts[9]
        except OSError:
            continue
    return None


def _holds(pid, target):
    fd_dir = f"/proc/{pid}/fd"
    try:
        fds = os.listdir(fd_dir)
    except OSError:
        return False
    for fd in fds:
        try:
            if os.readlink(f"{fd_dir}/{fd}") == target:
                return True
        except OSError:
            pass
    return False


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return None
