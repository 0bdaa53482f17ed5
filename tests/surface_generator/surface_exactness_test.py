#!/usr/bin/python3
"""-makeSurface -exact at the default 0.5 A grid against the exact solvent-excluded surface.

Usage: surface_exactness_test.py POCKETVIEW DATA_DIR BENCH_DIR

The structure is the first 40 residues of hiv_A.pdb (chain A of the HIV protease
in the bundled alignment). bench/surface_exactness.py computes each mesh point's
distance to the exact surface in numpy from the atoms alone. The fine surface (0.25
A grid), whose points that computation puts on the exact surface, gives the area
and volume that the default grid must come within 1 % of (on hiv_A the 0.25 A
surface's area and volume lie within 0.2 % of the 1/8 A one's).
"""

import os
import subprocess
import sys
import tempfile

from window_test import check, exit_status

program, data, bench = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, bench)
import surface_exactness  # noqa: E402

RESIDUES = 40

with tempfile.TemporaryDirectory() as work:
    fragment = os.path.join(work, "fragment.pdb")
    with open(os.path.join(data, "hiv_A.pdb")) as f, open(fragment, "w") as out:
        out.writelines(line for line in f if line.startswith("ATOM  ") and int(line[22:26]) <= RESIDUES)
    figures = {}
    for spacing in ("0.5", "0.25"):
        surface = os.path.join(work, f"fragment_{spacing}.QELM")
        run = subprocess.run([program, "-makeSurface", fragment, surface, "-gridSpacing", spacing, "-exact"],
                             capture_output=True, text=True)
        check(run.returncode == 0, f"-makeSurface at {spacing} A succeeds ({run.stdout.strip()[-200:]})")
        figures[spacing] = surface_exactness.measure(surface, fragment)
        print(spacing, figures[spacing], flush=True)

coarse, fine = figures["0.5"], figures["0.25"]
check(fine["within"] >= 0.999, f"0.25 A: {100 * fine['within']:.2f} % of points within 0.25 A of the exact surface")
check(coarse["within"] >= 0.99, f"0.5 A: {100 * coarse['within']:.2f} % of points within 0.25 A of the exact surface")
check(coarse["mean error"] <= 0.05, f"0.5 A: mean distance {coarse['mean error']:.3f} A to the exact surface")
for what in ("area", "volume"):
    share = coarse[what] / fine[what] - 1
    check(abs(share) <= 0.01, f"0.5 A {what} {coarse[what]:.1f} within 1 % of the 0.25 A {fine[what]:.1f} ({100 * share:+.2f} %)")
sys.exit(exit_status())
