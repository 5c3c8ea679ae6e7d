#!/usr/bin/env python3
"""Prints each benchmark figure that has a goal beside the goal.

Reads the JSON files Google Benchmark wrote (--benchmark_out) and prints one
line per figure: the benchmark, the figure as measured, the goal and whether
it is met, with the load average of the moment (the figures of a busy machine
are not those of a quiet one).
"""
import json
import os
import re
import sys

MB = 1000 * 1000

# (benchmark name pattern, figure, comparison, goal, unit of the goal)
# A figure is "time" (real time of one iteration, shown in the goal's unit:
# s, ms or us) or a counter's name. A counter is read in the unit its name
# ends with ("p99_ms": ms) or as it comes ("sales_per_second", "bytes_...");
# "peak_bytes" is shown in MB.
GOALS = [
    (r"^BM_OfflineMasterLoad/20000$", "time", "<", 0.2, "s"),
    (r"^BM_OnlineMasterLoad/20000$", "time", "<", 0.5, "s"),
    (r"^BM_OnlineMasterLoadLater/20000$", "time", "<", 0.5, "s"),
    (r"MasterLoad.*/20000$", "peak_bytes", "<", 100, "MB"),
    (r"^BM_SalesButtonOffline", "time", "<", 0.3, "s"),
    (r"^BM_SalesButtonOnline", "time", "<", 0.5, "s"),
    (r"^BM_SalesButton", "peak_bytes", "<", 100, "MB"),
    (r"^RingUpOnFullBill$", "time", "<", 1, "ms"),
    (r"^AddOneOnFullBill$", "time", "<", 1, "ms"),
    (r"^ApplyDiscountsOnFullBill$", "time", "<", 5, "ms"),
    (r"OnFullBill$", "peak_bytes", "<", 100, "MB"),
    (r"^FullResum$", "time", "<", 5, "ms"),
    (r"^ChangeOneLine$", "time", "<", 5, "ms"),
    (r"^BM_StoreSalesLocally", "sales_per_second", ">=", 1000, "/s"),
    (r"^BM_StoreSalesAtTheHeadOffice", "sales_per_second", ">=", 500, "/s"),
    (r"^BM_StoreSalesFrom50Terminals/.*_full$", "sales_per_second", ">=", 500, "/s"),
    # A paced shop starts its sales at 500 a second; one that keeps that pace to 1 % kept up.
    (r"^BM_StoreSalesFrom50Terminals/.*_paced$", "sales_per_second", ">=", 495, "/s"),
    (r"^BM_StoreSalesFrom50Terminals", "p99_ms", "<", 100, "ms"),
    (r"^MarqueeTick$", "time", "<", 0.5, "ms"),
    (r"^FormatReceipts$", "bytes_per_receipt", "<=", 2048, "B"),
    (r"^BM_Member", "time", "<", 50, "ms"),
    (r"^BM_ManualDownload30Days$", "time", "<", 10, "s"),
    (r"^BM_TillFirstStart$", "time", "<", 1.0, "s"),
    (r"^BM_(SalesList|SalesSettleSummary|WeekTimeSales|ItemOfMonthSummary|SettleDayYear)$", "time", "<", 0.5, "s"),
]

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
COUNTER_UNITS = {"ms": ("_ms", 1.0), "MB": ("_bytes", 1.0 / MB)}


def seconds(run):
    return run["real_time"] * TIME_UNITS.get(run.get("time_unit", "ns"), 1e-9)


def figure_in(run, figure, unit):
    """The figure of a run in the goal's unit; None when the run lacks it or
    the units do not fit (a goal in ms on a counter not in ms)."""
    if figure == "time":
        return seconds(run) / TIME_UNITS[unit] if unit in TIME_UNITS else None
    if figure not in run:
        return None
    suffix, scale = COUNTER_UNITS.get(unit, ("", 1.0))
    if suffix and not figure.endswith(suffix):
        return None
    return run[figure] * scale


def shown(value, unit):
    if unit == "/s":
        return "%.0f/s" % value
    if unit == "MB":
        return "%.1f MB" % value
    if unit in TIME_UNITS:
        return "%.3f %s" % (value, unit)
    return "%.0f %s" % (value, unit)


def main(paths):
    load = open("/proc/loadavg").read().split()[:3] if os.path.exists("/proc/loadavg") else ["?"] * 3
    print("== Figures and their goals (load average %s)" % " ".join(load))
    for path in paths:
        try:
            with open(path) as f:
                runs = json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            continue
        for run in runs:
            if run.get("run_type") == "aggregate":
                continue
            name = re.sub(r"/(real_time|manual_time|iterations:\d+)", "", run["name"])
            if run.get("error_occurred"):
                if any(re.search(g[0], name) for g in GOALS):
                    print("%-44s not measured: %s" % (name, run.get("error_message", "")))
                continue
            for pattern, figure, compare, goal, unit in GOALS:
                if not re.search(pattern, name):
                    continue
                value = figure_in(run, figure, unit)
                if value is None:
                    continue
                met = value < goal if compare == "<" else value <= goal if compare == "<=" else value >= goal
                print("%-44s %-18s %14s   goal %s %-12s %s" % (
                    name, figure, shown(value, unit), compare, shown(goal, unit), "met" if met else "NOT MET"))


if __name__ == "__main__":
    main(sys.argv[1:])
