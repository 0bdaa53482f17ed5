#!/usr/bin/python3
"""An assembly of a million atoms in the shipped viewer, timed from outside.

Usage: assembly_bench.py POCKETVIEW DATA_DIR WORK_DIR [REPETITIONS]   (under an X server)

Scenes, made in WORK_DIR from DATA_DIR (bench/data), each opened by POCKETVIEW
-renderAlignment on a one-entry alignment whose surface file is missing, so that the
structure is drawn whole:
  atoms_50000   large_3p3w.pdb on a grid of copies 140 units apart in x and 90 in y (as
                frame_rate_bench.py makes it)
  assembly_1m   100 copies of the first 10,000 atoms of large_3p3w.pdb on a 5 x 5 x 4
                grid 25 units apart, about the origin (1,000,000 atoms)
  start         one atom: start-up and windows, subtracted from the opening figures
Figures per run:
  open_ms, open_cpu_ms, open_MiB  wall time from the start of the process to the first
                frame it draws once its drawing window is shown (an Expose sent then; the
                X server's damage report on the drawing window), the
                process's CPU time then (user + system) and its peak resident set (VmHWM)
  mean_ms, frame_ms, cpu_ms  while the left button drags over the drawing window, one
                pixel back and forth (each step turns the view, as a drag of the Rotation
                ball does): the mean and the median interval between frames over 3 s
                (the mean is 1000 / frames a second), and the CPU per frame of the
                process, llvmpipe's threads included
Anchor, in the same shuffled rounds: gemmi_read.py on assembly_1m's file (the read
alone, timed in-process: wall, CPU, peak resident set less the one before the read).
Prints the table of figures and goals; the medians and every sample go to
WORK_DIR/assembly.json.
"""

import json
import os
import random
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.protocol.event import Expose

from desktop_bench import VIEWER_TITLE, cpu_ticks, wait_idle
from frame_rate_bench import FrameCounter, atom_lines, centroid, find_window, measure_drag, shifted, write_pdb
from load_bench import peak_mib

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = os.sysconf("SC_CLK_TCK")


def make_scenes(data_dir, work):
    os.makedirs(work, exist_ok=True)
    records = atom_lines(data_dir)
    grid = [shifted(records[i % len(records)], i, (i // len(records)) % 5 * 140.0, (i // len(records)) // 5 * 90.0)
            for i in range(50000)]
    protein = records[:10000]
    middle = centroid(protein)
    copies = []
    for copy in range(100):
        shift = [25.0 * (copy % 5 - 2) - middle[0], 25.0 * (copy // 5 % 5 - 2) - middle[1],
                 25.0 * (copy // 25 - 1.5) - middle[2]]
        for i, line in enumerate(protein):
            z = float(line[46:54]) + shift[2]
            moved = shifted(line, 10000 * copy + i, shift[0], shift[1])
            copies.append(f"{moved[:46]}{z:8.3f}{moved[54:]}")
    one_atom = ["ATOM      1  CA  ALA A   1       0.000   0.000   0.000  1.00  0.00\n"]
    made = {}
    for name, lines in (("atoms_50000", grid), ("assembly_1m", copies), ("start", one_atom)):
        pdb = os.path.join(work, name + ".pdb")
        write_pdb(pdb, lines)
        aln = os.path.join(work, name + ".aln")
        with open(aln, "w") as f:
            f.write(f"POCKETPDB {name}.pdb\nPOCKETQELM no_surface.QELM\nPOCKETAA {{{int(lines[0][22:26])}}}\n")
        made[name] = (aln, pdb)
    return made


def run(d, program, aln, work, frames):
    """Opening figures, and with `frames` the frame figures while dragging."""
    start = time.perf_counter()
    process = subprocess.Popen([program, "-renderAlignment", os.path.basename(aln)], cwd=work,
                               stdout=subprocess.DEVNULL)
    try:
        window = find_window(d, process, VIEWER_TITLE)
        geometry = window.get_geometry()
        exposure = Expose(window=window, x=0, y=0, width=geometry.width, height=geometry.height, count=0)

        def expose():
            window.send_event(exposure, event_mask=X.ExposureMask)
            d.flush()

        FrameCounter(d, window).wait_frame(expose, timeout=300.0)
        result = {"open_ms": 1000.0 * (time.perf_counter() - start),
                  "open_cpu_ms": 1000.0 * cpu_ticks(process.pid) / TICKS, "open_MiB": peak_mib(process.pid)}
        if not frames:
            return result
        wait_idle(process.pid, timeout=300)
        result.update(measure_drag(d, window, process.pid))
        return result
    finally:
        process.kill()
        process.wait()


def gemmi_read(path):
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "gemmi_read.py"), path], capture_output=True,
                         text=True, check=True).stdout.split()
    return {"read_ms": 1000.0 * float(out[0]), "read_cpu_ms": 1000.0 * float(out[1]),
            "read_MiB": (int(out[3]) - int(out[2])) / 2**20, "peak_MiB": int(out[3]) / 2**20}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    program, data_dir, work = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    scenes = make_scenes(data_dir, work)
    d = xdisplay.Display()
    samples = {job: [] for job in ("atoms_50000", "assembly_1m", "start", "gemmi")}
    subprocess.run(["wc", "-l", scenes["assembly_1m"][1]], stdout=subprocess.DEVNULL, check=True)  # page cache
    for _ in range(repetitions):
        jobs = list(samples)
        random.shuffle(jobs)
        for job in jobs:
            if job == "gemmi":
                result = gemmi_read(scenes["assembly_1m"][1])
            else:
                result = run(d, program, scenes[job][0], work, frames=job != "start")
            samples[job].append(result)
            print(f"# {job}: {result}", file=sys.stderr, flush=True)
    medians = {job: {key: statistics.median(s[key] for s in runs) for key in runs[0]} for job, runs in samples.items()}
    with open(os.path.join(work, "assembly.json"), "w") as f:
        json.dump({"medians": medians, "samples": samples}, f)
    print_table(medians)


def print_table(m):
    big, small, start, gemmi = m["assembly_1m"], m["atoms_50000"], m["start"], m["gemmi"]
    rows = [
        ("1M atoms, mean frame interval while dragging (ms)", big["mean_ms"], "100 (10 frames a second)",
         big["mean_ms"] / 100.0, 1.0),
        ("1M atoms, mean frame interval / 50,000 atoms'", big["mean_ms"], f"{small['mean_ms']:.1f} 50,000 atoms",
         big["mean_ms"] / small["mean_ms"], 2.0),
        ("1M atoms, CPU per frame / 50,000 atoms'", big["cpu_ms"], f"{small['cpu_ms']:.1f} 50,000 atoms",
         big["cpu_ms"] / small["cpu_ms"], 2.0),
        ("open 1M atoms, CPU to the first frame less start-up (ms)", big["open_cpu_ms"] - start["open_cpu_ms"],
         f"{gemmi['read_cpu_ms']:.0f} gemmi read CPU", (big["open_cpu_ms"] - start["open_cpu_ms"]) / gemmi["read_cpu_ms"],
         1.5),
        ("open 1M atoms, wall to the first frame less start-up (ms)", big["open_ms"] - start["open_ms"],
         f"{gemmi['read_ms']:.0f} gemmi read wall", (big["open_ms"] - start["open_ms"]) / gemmi["read_ms"], 1.5),
        ("peak memory at the first frame less start-up (MiB)", big["open_MiB"] - start["open_MiB"],
         f"{gemmi['read_MiB']:.0f} gemmi peak less before", (big["open_MiB"] - start["open_MiB"]) / gemmi["read_MiB"],
         1.0),
        ("peak memory at the first frame, whole process (MiB)", big["open_MiB"],
         f"{gemmi['peak_MiB']:.0f} gemmi process peak", big["open_MiB"] / gemmi["peak_MiB"], 1.0),
    ]
    print(f"{'figure':60} {'pocketview':>10}  {'anchor':32} {'ratio':>6}  goal")
    for name, value, anchor, ratio, goal in rows:
        print(f"{name:60} {value:10.1f}  {anchor:32} {ratio:5.2f}x  <= {goal}x {'met' if ratio <= goal else 'NOT met'}")


if __name__ == "__main__":
    main()
