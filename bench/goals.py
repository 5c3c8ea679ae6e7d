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

# (benchmark name pattern, figure, comparison, goal, unit shown)
# A figure is "time" (real time of one iteration) or a counter's name.
GOALS = [
    (r"^BM_OfflineMasterLoad/20000$", "time", "<", 0.2, "s"),
    (r"^BM_OnlineMasterLoad/20000$", "time", "<", 0.5, "s"),
    (r"^BM_OnlineMasterLoadLater/20000$", "time", "<", 0.5, "s"),
    (r"MasterLoad.*/20000$", "peak_bytes", "<", 100 * MB, "MB"),
    (r"^BM_SalesButtonOffline", "time", "<", 0.3, "s"),
    (r"^BM_SalesButtonOnline", "time", "<", 0.5, "s"),
    (r"^BM_SalesButton", "peak_bytes", "<", 100 * MB, "MB"),
    (r"^RingUpOnFullBill$", "time", "<", 0.001, "ms"),
    (r"^AddOneOnFullBill$", "time", "<", 0.001, "ms"),
    (r"^ApplyDiscountsOnFullBill$", "time", "<", 0.005, "ms"),
    (r"OnFullBill$", "peak_bytes", "<", 100 * MB, "MB"),
    (r"^FullResum$", "time", "<", 0.005, "ms"),
    (r"^ChangeOneLine$", "time", "<", 0.005, "ms"),
    (r"^BM_StoreSalesLocally", "sales_per_second", ">=", 1000, "/s"),
    (r"^BM_StoreSalesAtTheHeadOffice", "sales_per_second", ">=", 500, "/s"),
    (r"^BM_StoreSalesFrom50Terminals", "sales_per_second", ">=", 500, "/s"),
    (r"^BM_StoreSalesFrom50Terminals", "p99_ms", "<", 100, "ms"),
    (r"^MarqueeTick$", "time", "<", 0.0005, "ms"),
    (r"^FormatReceipts$", "bytes_per_receipt", "<=", 2048, "B"),
    (r"^BM_Member", "time", "<", 0.05, "ms"),
    (r"^BM_ManualDownload30Days$", "time", "<", 10, "s"),
    (r"^BM_TillFirstStart$", "time", "<", 1.0, "s"),
    (r"^BM_(SalesList|SalesSettleSummary|WeekTimeSales|ItemOfMonthSummary|SettleDayYear)$", "time", "<", 0.5, "s"),
]

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(run):
    return run["real_time"] * TIME_UNITS.get(run.get("time_unit", "ns"), 1e-9)


def shown(value, unit):
    if unit == "s":
        return "%.3f s" % value
    if unit == "ms":
        return "%.3f ms" % (value * 1000)
    if unit == "MB":
        return "%.1f MB" % (value / MB)
    if unit == "/s":
        return "%.0f/s" % value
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
            if run.get("run_type") == "aggregate" or run.get("error_occurred"):
                continue
            name = re.sub(r"/(real_time|manual_time|iterations:\d+)", "", run["name"])
            for pattern, figure, compare, goal, unit in GOALS:
                if not re.search(pattern, name):
                    continue
                if figure == "time":
                    value, unit_goal = seconds(run), goal
                elif figure in run:
                    value, unit_goal = run[figure], goal
                else:
                    continue
                met = value < unit_goal if compare == "<" else value <= unit_goal if compare == "<=" else value >= unit_goal
                print("%-44s %-18s %14s   goal %s %-12s %s" % (
                    name, figure, shown(value, unit), compare, shown(goal, unit), "met" if met else "NOT MET"))


if __name__ == "__main__":
    main(sys.argv[1:])
