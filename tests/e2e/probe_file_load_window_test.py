#!/usr/bin/python3
"""-addVolumeProbes FILE.QELM PROBES.PRIMS: the probes of a primitives file are shown
and written back unchanged; a bad file adds none and the editor goes on (needs an X
display).

Usage: probe_file_load_window_test.py POCKETVIEW_WIDGET_REPORT DATA_DIR
"""

import os
import sys

from window_test import (Program, check, click, close_and_wait, exit_status, hide_editor_surface_and_axes,
                         object_pixels, qelm_points, read_report, scratch_with, type_into, wait_picture)

SURFACE = "hiv_A_pocket.QELM"
BANNER = "#" * 70


def start(path, scratch, probes):
    report = os.path.join(scratch, "widgets.tsv")
    if os.path.exists(report):
        os.remove(report)
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report), args=["-addVolumeProbes", SURFACE, probes],
                      cwd=scratch)
    return program, report


def main():
    path, data = sys.argv[1:3]
    scratch = scratch_with(data, SURFACE)
    points = qelm_points(os.path.join(data, SURFACE))
    cx, cy, cz = (sum(p[axis] for p in points) / len(points) for axis in range(3))
    # A sphere on the surface's centroid and a cube beside it, six decimals as the editor writes.
    text = (f"{BANNER}\n\n{BANNER}\nNUM_PRIMATIVES 2\n"
            f"SPHERE {cx:.6f} {cy:.6f} {cz:.6f} 4.123457\n"
            f"CUBE {cx + 12.3456789:.6f} {cy - 0.000001:.6f} {cz:.6f} 3.000001\n")
    with open(os.path.join(scratch, "probes.PRIMS"), "w") as f:
        f.write(text)

    program, report = start(path, scratch, "probes.PRIMS")
    check(program.wait_line("Loaded 1 spheres and 1 cubes from primitives file [probes.PRIMS]\n"),
          "the probes are loaded")
    rects = read_report(report)
    hide_editor_surface_and_axes(rects)
    check(len(object_pixels(wait_picture(program.viewer, lambda p: len(object_pixels(p)) > 200))) > 200,
          "with surface and axes hidden the loaded probes are drawn")
    probes = read_report(report, nth=1)
    check("Sphere 1" in probes and "Cube 1" in probes, "a panel per loaded probe")
    type_into(rects, "output header", "again")
    check(program.wait_line("Output VOL file [again.PRIMS] generated successfully!\n"), "the write is reported")
    check(open(os.path.join(scratch, "again.PRIMS")).read() == text, "the probes are written back unchanged")
    close_and_wait(program)

    with open(os.path.join(scratch, "bad.PRIMS"), "w") as f:
        f.write(f"{BANNER}\n\n{BANNER}\nNUM_PRIMATIVES 3\nSPHERE 1 2 3 4\nCUBE 1 2 3 4\n")
    program, report = start(path, scratch, "bad.PRIMS")
    check(program.wait_line("ERROR: Primitives file [bad.PRIMS]: NUM_PRIMATIVES 3 but 2 primitives; "
                            "no probe loaded from it.\n"), "a file naming more primitives than it holds is refused")
    rects = read_report(report)
    check("Sphere 1" not in rects and "Cube 1" not in rects, "no probe panel")
    click(rects, "Add Sphere")
    check(program.wait_line("Added new sphere at 0,0,0, radius 5\n"), "the editor goes on")
    close_and_wait(program)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
