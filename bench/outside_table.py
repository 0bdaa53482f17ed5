#!/usr/bin/python3
"""The table of what a user meets, measured from outside the shipped program.

Usage: outside_table.py LOADS.json DESKTOP.json
LOADS is the object printed by load_bench.py, DESKTOP the one printed by desktop_bench.py.
"""

import json
import sys

from bench_table import print_table


def main():
    with open(sys.argv[1]) as f:
        loads = json.load(f)
    with open(sys.argv[2]) as f:
        desktop = json.load(f)
    rows = []

    def row(figure, ours, anchor, ratio, goal, met):
        rows.append((figure, ours, anchor, ratio, goal, "" if met is None else "yes" if met else "NO"))

    how = "pocketview -renderAlignment, start to import message, less start-up; CPU"
    r = loads["pdb_ms"] / loads["gemmi_ms"]
    row(f"open 1M-atom PDB ({how} ms)", f"{loads['pdb_ms']:.0f}",
        f"{loads['gemmi_ms']:.0f} gemmi read_structure in-process", f"{r:.2f}x", "<= 0.5x", r <= 0.5)
    r = loads["pdb_MiB"] / loads["gemmi_MiB"]
    row("peak memory for it (VmHWM at the import message less start-up; MiB)", f"{loads['pdb_MiB']:.0f}",
        f"{loads['gemmi_MiB']:.0f} gemmi peak less before", f"{r:.2f}x", "<= 0.75x", r <= 0.75)
    r = loads["qelm_ms"] / loads["wc_ms"]
    row(f"open 1M-point QELM ({how} ms)", f"{loads['qelm_ms']:.0f}",
        f"{loads['wc_ms']:.0f} wc -l child less wc -l /dev/null", f"{r:.1f}x", "none: two cores, see wall", None)
    # The read uses both cores: the goal holds for the time waited, the wall time.
    r = loads["qelm_wall_ms"] / loads["wc_wall_ms"]
    samples = loads["samples"]
    rounds = sorted((q - s) / (w - e) for q, s, w, e in zip(samples["qelm_wall_ms"], samples["start_wall_ms"],
                                                          samples["wc_wall_ms"], samples["wc_empty_wall_ms"]))
    row(f"open 1M-point QELM (the same, wall ms; rounds {rounds[0]:.1f}-{rounds[-1]:.1f}x)",
        f"{loads['qelm_wall_ms']:.0f}", f"{loads['wc_wall_ms']:.0f} wc -l child less wc -l /dev/null, wall",
        f"{r:.1f}x", "<= 6x", r <= 6)
    cpu, rate = desktop["motion_cpu_percent"], desktop["motion_events_per_second"]
    row(f"pointer moving over Controls, {rate:.0f} XTest events/s, no button (% of a core, /proc ticks)",
        f"{cpu:.1f}", "100 a core", f"{cpu / 100:.3f}x", "<= 0.1x", cpu <= 10)
    drawn = desktop["motion_drawing_frames"]
    row("drawing frames during that motion (frame lines printed)", f"{drawn}", "0 (nothing shown changes)", "",
        "<= 1 per event + 1", drawn <= rate * 5 + 1)

    drawn, events = desktop["drag_drawing_frames"], desktop["drag_events"]
    row(f"trackball drag, {events} XTest events at 25/s (drawing frames until quiet, frame lines printed)",
        f"{drawn}", f"{events} events", f"{drawn / events:.2f} per event", "<= 1 per event + 1",
        drawn <= events + 1)

    header = ("figure (from outside the program)", "ours", "anchor", "ratio", "goal", "met")
    print_table(header, rows)


if __name__ == "__main__":
    main()
