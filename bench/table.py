"""The comparison table: one row per figure, one column per client, then ratios.

A cell is the median over the successful runs of that client and scenario.
Each ratio is the first client's figure divided by the other's; the last
column says which way is better, since rates are better high and times low.
"""
import statistics


def _median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def _ok(runs, client, scenario):
    return [r for r in runs if r["client"] == client and r["scenario"] == scenario and r["ok"]]


def _rate(run):
    return run["lines"] / run["seconds"] if run.get("seconds") else None


def _idle_ms(run):
    cpu = run.get("idle") or {}
    return cpu["sched_s"] * 1000.0 if cpu.get("sched_s") is not None else None


def _idle_tick_ms(run):
    cpu = run.get("idle") or {}
    return cpu["tick_s"] * 1000.0 if cpu.get("tick_s") is not None else None


def _mib(run):
    return run["hwm_kb"] / 1024.0 if run.get("hwm_kb") else None


def _key_median(run):
    return statistics.median(run["key_ms"]) if run.get("key_ms") else None


def _key_max(run):
    return max(run["key_ms"]) if run.get("key_ms") else None


def _window_rows(plan):
    """Rows of the scenarios with many windows, in the plan's order."""
    rows = []
    for name, s in plan.items():
        if name.startswith("spread"):
            rows.append((f"{s.lines:,} lines spread over {s.windows} windows, lines/s", name,
                         _rate, "{:,.0f}", "higher"))
        elif name.startswith("front"):
            rows.append((f"{s.lines:,} lines to the shown one of {s.windows} windows, lines/s",
                         name, _rate, "{:,.0f}", "higher"))
        else:
            continue
        rows.append(("  last line on screen at the PONG", name,
                     lambda r: r.get("marker_at_pong"), "bool", None))
    joins, queries = plan["joins"].lines, plan["queries"].lines
    rows += [
        (f"{joins:,} forced joins, s to the PONG", "joins", lambda r: r.get("seconds"),
         "{:.3f}", "lower"),
        ("  first to last TOPIC request, s", "joins", lambda r: r.get("topic_span"),
         "{:.3f}", None),
        (f"{queries:,} query windows, s to the PONG", "queries", lambda r: r.get("seconds"),
         "{:.3f}", "lower"),
        ("  last line on screen at the PONG", "queries", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"  window menu opens after {queries:,} queries, ms", "queries",
         lambda r: r.get("menu_ms"), "{:.0f}", None),
    ]
    return rows


def _rows(plan):
    """(title, scenario, figure of one run, format, better) for every row."""
    chan, fmt, listing, names, big = (plan[k].lines
                                      for k in ("chan", "fmt", "list", "names", "big"))
    idle = plan["chan"].idle
    return _base_rows(chan, fmt, listing, names, big, idle) + _window_rows(plan)


def _base_rows(chan, fmt, listing, names, big, idle):
    return [
        (f"{chan:,} channel messages, lines/s", "chan", _rate, "{:,.0f}", "higher"),
        ("  last line on screen at the PONG", "chan", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"{fmt:,} formatted channel messages, lines/s", "fmt", _rate, "{:,.0f}", "higher"),
        ("  last line on screen at the PONG", "fmt", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"{listing:,}-entry channel list, lines/s", "list", _rate, "{:,.0f}", "higher"),
        ("  last entry on screen at the PONG", "list", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"{names:,}-name names reply, s", "names", lambda r: r.get("seconds"), "{:.3f}",
         "lower"),
        ("  topic on screen at the PONG", "names", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"idle CPU over {idle:g} s, ms (schedstat)", "chan", _idle_ms, "{:.2f}", "lower"),
        (f"idle CPU over {idle:g} s, ms (utime+stime)", "chan", _idle_tick_ms, "{:.0f}",
         None),
        ("  floor beside it: a bare write a second, ms", "chan",
         lambda r: r.get("idle_floor_ms"), "{:.2f}", None),
        (f"{big:,} channel messages, lines/s", "big", _rate, "{:,.0f}", "higher"),
        ("  last line on screen at the PONG", "big", lambda r: r.get("marker_at_pong"),
         "bool", None),
        (f"peak memory after {big:,} messages, MiB", "big", _mib, "{:.1f}", "lower"),
        (f"key typed during the {big:,} burst, ms to screen", "big", _key_median, "{:.0f}",
         "lower"),
        ("  slowest key, ms", "big", _key_max, "{:.0f}", "lower"),
    ]


def _cell(values, form):
    if form == "bool":
        known = [v for v in values if v is not None]
        if not known:
            return "-", None
        yes = sum(1 for v in known if v)
        text = "yes" if yes == len(known) else "no" if yes == 0 else f"{yes}/{len(known)}"
        return text, None
    value = _median(values)
    return ("-" if value is None else form.format(value)), value


def _ratio(mine, other):
    if mine is None or other is None or other == 0:
        return "-"
    return f"{mine / other:.2f}"


def render(labels, plan, wanted, runs):
    names = {s.name for s in wanted}
    first = labels[0]
    header = ["figure"] + labels + [f"{first} / {other}" for other in labels[1:]] + ["better"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for title, scenario, figure, form, better in _rows(plan):
        if scenario not in names:
            continue
        cells = []
        values = {}
        for label in labels:
            text, values[label] = _cell([figure(r) for r in _ok(runs, label, scenario)], form)
            cells.append(text)
        ratios = [_ratio(values[first], values[o]) if better else "" for o in labels[1:]]
        lines.append("| " + " | ".join([title] + cells + ratios + [better or ""]) + " |")
    for run in runs:
        if run["ok"] and run.get("key_missing"):
            lines.append(f"\n{run['client']} {run['scenario']}: a typed key did not show "
                         "within 30 s")
        elif run["ok"] and run.get("menu_error"):
            lines.append(f"\n{run['client']} {run['scenario']}: {run['menu_error']}")
        elif run["ok"] and run["scenario"] == "big" and not run.get("key_ms"):
            lines.append(f"\n{run['client']} {run['scenario']}: the burst ended before "
                         "a key was typed")
    failed = [r for r in runs if not r["ok"]]
    for run in failed:
        lines.append(f"\n{run['client']} {run['scenario']}: failed: {run['error']}")
    lines.append("\nCells: median over the successful runs; '-' where no run succeeded.")
    return "\n".join(lines)
