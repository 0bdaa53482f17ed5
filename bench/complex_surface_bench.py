#!/usr/bin/python3
"""Whole surfaces of complexes: pocketview -makeSurface at 0.5 A against EDTSurf
(-f 2, its 0.5 A grid, which it coarsens where its box grows), wall time and peak
memory of each whole process, interleaved rounds, medians.

  bench/complex_surface_bench.py POCKETVIEW DATA_DIR WORK_DIR [ROUNDS]

The complexes are copies of large_3p3w.pdb (DATA_DIR, about 130 x 82 x 80 A) in
columns of 2 x 2, 140 / 90 / 90 A apart: 1, 4, 9 and 22 copies (11,484 to 252,648
atoms; nine copies span about 270 A, where EDTSurf's grid becomes 0.9 A), and the
9 copies again twice as far apart, a box of eight times the volume around the
same atoms: memory that follows the surface stays; memory that follows the box
grows eightfold. EDTSurf's grid is printed beside its figures.
"""
import json
import os
import statistics
import subprocess
import sys

import make_inputs

CASES = [("1 copy", 1, 1.0), ("4 copies", 4, 1.0), ("9 copies", 9, 1.0), ("9 copies, 2x apart", 9, 2.0),
         ("22 copies", 22, 1.0)]


def write_complex(records, path, copies, scale):
    with open(path, "w") as out:
        for copy in range(copies):
            dx, dy, dz = make_inputs.grid_shift(copy, (2, 2, 1000), (140.0 * scale, 90.0 * scale, 90.0 * scale))
            for i, line in enumerate(records):
                x = float(line[30:38]) + dx
                y = float(line[38:46]) + dy
                z = float(line[46:54]) + dz
                serial = (copy * len(records) + i) % 99999 + 1
                out.write(f"{line[:6]}{serial:5d}{line[11:30]}{x:8.3f}{y:8.3f}{z:8.3f}{line[54:]}\n")
        out.write("END\n")


def timed(command, directory):
    """Wall seconds and peak memory in MB of one whole process, and what it printed."""
    result = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + command, cwd=directory, capture_output=True,
                            text=True, check=True)
    wall, kilobytes = result.stderr.strip().splitlines()[-1].split()
    return float(wall), int(kilobytes) / 1024, result.stdout


def edtsurf_grid(output):
    """The grid spacing EDTSurf took, from its "scale factor" (grid points per angstrom)."""
    for line in output.splitlines():
        if "scale factor" in line:
            return 1 / float(line.split("scale factor")[1].split()[0])
    return float("nan")


def main():
    program, data, work = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(data, "large_3p3w.pdb")) as f:
        records = [line.rstrip("\n") for line in f if line.startswith("ATOM")]
    names = []
    for label, copies, scale in CASES:
        name = f"complex_{copies}_{scale:g}x"
        path = os.path.join(work, name + ".pdb")
        if not os.path.exists(path):
            write_complex(records, path, copies, scale)
        names.append(name)
    figures = {label: {"ours": [], "edtsurf": []} for label, _, _ in CASES}
    for _ in range(rounds):
        for (label, _, _), name in zip(CASES, names):
            figures[label]["ours"].append(timed([os.path.abspath(program), "-makeSurface", name + ".pdb",
                                                 name + ".QELM"], work))
            figures[label]["edtsurf"].append(timed(["EDTSurf", "-i", name + ".pdb", "-o", name, "-s", "3", "-t", "2",
                                                    "-p", "1.4", "-h", "2", "-f", "2"], work))
            for leftover in os.listdir(work):
                if leftover.startswith(name) and not leftover.endswith(".pdb") or leftover.endswith("-cav.pdb"):
                    os.remove(os.path.join(work, leftover))
    print(f"{'complex':<20} {'atoms':>7} | {'pocketview 0.5 A':>18} | {'EDTSurf':>25} | time ratio | memory ratio")
    table = {}
    for label, copies, _ in CASES:
        ours = figures[label]["ours"]
        theirs = figures[label]["edtsurf"]
        row = {"atoms": copies * len(records),
               "ours_s": statistics.median(t for t, _, _ in ours),
               "ours_mb": statistics.median(m for _, m, _ in ours),
               "edtsurf_s": statistics.median(t for t, _, _ in theirs),
               "edtsurf_mb": statistics.median(m for _, m, _ in theirs),
               "edtsurf_grid": edtsurf_grid(theirs[0][2])}
        table[label] = row
        print(f"{label:<20} {row['atoms']:>7} | {row['ours_s']:7.2f} s {row['ours_mb']:6.0f} MB | "
              f"{row['edtsurf_grid']:4.2f} A {row['edtsurf_s']:5.2f} s {row['edtsurf_mb']:5.0f} MB | "
              f"{row['ours_s'] / row['edtsurf_s']:10.2f} | "
              f"{row['ours_mb'] / row['edtsurf_mb']:12.2f}")
    print("goals: time at most 0.5 of EDTSurf's, memory at most 1.0 of its, at every size")
    json.dump(table, open(os.path.join(work, "complex-surfaces.json"), "w"), indent=1)


if __name__ == "__main__":
    main()
